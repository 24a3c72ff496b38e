// The quality probe in the real GL backend: it draws and times its own small lot off-screen,
// stays within its budget, and leaves the scene being played alone; a headless engine has
// nothing to measure.
#include "platform/render/QualityProbe.h"

#include <gtest/gtest.h>

#include "platform/app/Run.h"
#include "platform/app/Window.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "support/NeedsWindow.h"
#include "support/World.h"

using namespace platform;

TEST(QualityProbe, AHeadlessEngineHasNothingToMeasure) {
  testsupport::World world;
  EXPECT_EQ(measureProbeFrame(world.engine()), std::nullopt);
  installHeadless(world.engine());
  EXPECT_EQ(measureProbeFrame(world.engine()), std::nullopt);
}

TEST(QualityProbe, TimesItsOwnDrawsWithinTheBudgetAndLeavesTheSceneAlone) {
  testsupport::World world;
  try {
    Window::open(world.engine(), WindowConfig{160, 90});
  } catch (const std::exception& e) {
    CARPARK_NO_WINDOW(e.what());
  }
  world.create("Player").addComponent<Camera>();
  world.frames(1);
  const size_t objects = world.scene().objects().size();
  const int targets = RenderTexture::liveCount();

  QualityProbeOptions options;
  options.width = 160;
  options.height = 90;
  options.frames = 3;
  options.budgetSeconds = 30.0;
  const auto result = measureProbeFrame(world.engine(), options);
  ASSERT_TRUE(result);
  EXPECT_GT(result->milliseconds, 0.0);
  EXPECT_EQ(result->frames, 3);
  EXPECT_EQ(world.scene().objects().size(), objects);
  EXPECT_EQ(RenderTexture::liveCount(), targets);

  // No budget at all: the first draw stands in, and nothing more is drawn.
  options.budgetSeconds = 0.0;
  const auto quick = measureProbeFrame(world.engine(), options);
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->frames, 1);
  EXPECT_GT(quick->milliseconds, 0.0);
  world.frames(1);  // the game's own frame still draws
}

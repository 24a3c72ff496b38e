// The menus stay usable on other screens than the 1280x720 they were laid out for: on wide,
// square-ish and small screens every button and switch of the menu scenes lies wholly on the
// screen, is big enough to hit and has a label drawn large enough to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameSetup.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"
#include "support/World.h"

namespace {

struct ScreenSize {
  int width, height;
};

class MenuLayout : public ::testing::TestWithParam<ScreenSize> {
 protected:
  MenuLayout() {
    carpark::GameConfig config;
    carpark::setupSceneData(world_.engine(), config);
    world_.engine().provide(platform::PreferenceStore::inMemory());
  }

  /// Checks every button and switch under `root` (or the whole scene when empty).
  void check(const std::string& scene, const std::string& root) {
    const ScreenSize size = GetParam();
    auto& screen = platform::Screen::of(world_.engine());
    screen.width = size.width;
    screen.height = size.height;
    ASSERT_TRUE(world_.engine().loadSceneNow(scene));
    const std::string where =
        scene + " at " + std::to_string(size.width) + "x" + std::to_string(size.height) + ": ";
    int checked = 0;
    for (platform::Component* c : world_.scene().components()) {
      if (!c || !(dynamic_cast<platform::Button*>(c) || dynamic_cast<platform::Toggle*>(c)))
        continue;
      const platform::SceneObject& o = c->object();
      if (!root.empty() && o.path().rfind("/" + root + "/", 0) != 0) continue;
      const auto* rect = o.getComponent<platform::UiRect>();
      ASSERT_NE(rect, nullptr) << o.path();
      platform::Vec3 corners[4];
      rect->getWorldCorners(corners);
      const float x0 = std::min(corners[0].x, corners[2].x),
                  x1 = std::max(corners[0].x, corners[2].x);
      const float y0 = std::min(corners[0].y, corners[2].y),
                  y1 = std::max(corners[0].y, corners[2].y);
      EXPECT_GE(x0, -1.0f) << where << o.path();
      EXPECT_GE(y0, -1.0f) << where << o.path();
      EXPECT_LE(x1, size.width + 1.0f) << where << o.path();
      EXPECT_LE(y1, size.height + 1.0f) << where << o.path();
      // About 6 mm on a phone held sideways: still a fair target for a thumb.
      EXPECT_GE(y1 - y0, 30.0f) << where << o.path();
      const float scale = o.getComponentInParent<platform::Canvas>()->currentScale();
      for (const platform::Text* label : o.getComponentsInChildren<platform::Text>(true))
        EXPECT_GE(label->fontSize * scale, 13.0f) << where << label->object().path();
      ++checked;
    }
    EXPECT_GT(checked, 10) << where;
  }

  testsupport::World world_;
};

TEST_P(MenuLayout, GarageMenu) {
  check("Garage", "GarageMenu");
}

TEST_P(MenuLayout, ModeMenu) {
  check("ModeMenu", "");
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080},
                                           ScreenSize{800, 480}, ScreenSize{1024, 768},
                                           ScreenSize{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace

// The garage camera keeps the car whole and in the middle of the screen the open panels
// leave free, on small and wide phones, and glides back when a panel closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "camera/GarageCamera.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/World.h"

namespace {

using carpark::CarSpan;
using carpark::ScreenArea;
using platform::Vec3;

TEST(GarageFraming, TheFreeAreaIsTheLargestRoomForTheCarThatNoCoverTouches) {
  const CarSpan car{2.0f, 1.0f};
  // Areas are shares of the screen with y counted upward, so a bar at the bottom starts at y = 0.
  // The usable part ends at 0.9, which leaves the top tenth to the banner.
  const ScreenArea screen{0, 0, 1, 0.9f};
  struct Case {
    const char* what;
    std::vector<ScreenArea> covers;
    ScreenArea left;
  } cases[] = {
      {"nothing shown", {}, screen},
      {"a column on the left", {{0, 0.1f, 0.4f, 0.9f}}, {0.4f, 0, 1, 0.9f}},
      {"a bar of buttons at the bottom", {{0.3f, 0, 0.9f, 0.12f}}, {0, 0.12f, 1, 0.9f}},
      {"a badge under the banner", {{0.4f, 0.8f, 0.6f, 0.9f}}, {0, 0, 1, 0.8f}},
      // A column of separate buttons is one column, however the gaps fall between them.
      {"a title block and a column of buttons",
       {{0, 0, 0.35f, 0.9f},
        {0.7f, 0.7f, 0.95f, 0.8f},
        {0.7f, 0.5f, 0.95f, 0.6f},
        {0.7f, 0.3f, 0.95f, 0.4f},
        {0.7f, 0.1f, 0.95f, 0.2f}},
       {0.35f, 0, 0.7f, 0.9f}},
      {"off the free part", {{0, 0.92f, 1, 1}}, screen},
      {"over everything", {{0, 0, 1, 1}}, screen},
  };
  // With the bottom bar, the choice is the full width above it, 1 by 0.78, and not the strip 0.3
  // wide to its left. A cover that starts at 0.92 lies above the usable part and takes nothing.
  // When covers leave no room at all, the result is the whole usable screen and not an empty area.
  for (const Case& c : cases) {
    const ScreenArea a = carpark::largestFreeArea(screen, c.covers, car, 16.0f / 9.0f, 50);
    EXPECT_NEAR(a.x0, c.left.x0, 1e-5f) << c.what;
    EXPECT_NEAR(a.x1, c.left.x1, 1e-5f) << c.what;
    EXPECT_NEAR(a.y0, c.left.y0, 1e-5f) << c.what;
    EXPECT_NEAR(a.y1, c.left.y1, 1e-5f) << c.what;
  }
}

TEST(GarageFraming, AnAreaTooSmallForTheCarGrowsRoundItAndStaysOnTheScreen) {
  const ScreenArea screen{0, 0, 1, 0.9f};
  struct Case {
    const char* what;
    ScreenArea area;
    // The least size the area must have, in the same shares of the screen.
    float width, height;
    ScreenArea grown;
  } cases[] = {
      {"large enough", {0.4f, 0, 1, 0.9f}, 0.5f, 0.5f, {0.4f, 0, 1, 0.9f}},
      {"grows about its middle", {0.4f, 0.2f, 0.6f, 0.6f}, 0.4f, 0.6f, {0.3f, 0.1f, 0.7f, 0.7f}},
      {"pushed back from the edge", {0.8f, 0, 1, 0.4f}, 0.4f, 0.6f, {0.6f, 0, 1, 0.6f}},
      {"never beyond the screen", {0.4f, 0.2f, 0.6f, 0.6f}, 2, 2, screen},
  };
  // The second row has its middle at (0.5, 0.4), so a size of 0.4 by 0.6 gives 0.3 to 0.7 and 0.1
  // to 0.7. In the third, growing about the middle gives x from 0.7 to 1.1 and y from -0.1 to 0.5;
  // both are shifted by 0.1 to fit, which keeps the size. Only a size larger than the screen is
  // cut down.
  for (const Case& c : cases) {
    const ScreenArea a = carpark::keepOnScreen(c.area, c.width, c.height, screen);
    EXPECT_NEAR(a.x0, c.grown.x0, 1e-5f) << c.what;
    EXPECT_NEAR(a.x1, c.grown.x1, 1e-5f) << c.what;
    EXPECT_NEAR(a.y0, c.grown.y0, 1e-5f) << c.what;
    EXPECT_NEAR(a.y1, c.grown.y1, 1e-5f) << c.what;
  }
}

// A 4.2 x 1.4 x 1.8 m car on a stage, the garage camera over it from a three-quarter
// viewpoint, and a panel down the left 45 % of the screen.
struct Garage {
  // Must stay the first member: the references below are initialised from it in the order of
  // declaration, and the panel also needs the canvas before it.
  testsupport::World world;
  platform::SceneObject& car = world.create("Car");
  platform::SceneObject& look = world.create("Look");
  platform::SceneObject& view = world.create("View");
  platform::SceneObject& eye = world.create("Camera");
  platform::SceneObject& canvas = world.create("Canvas");
  platform::SceneObject& panel = world.create("Panel", &canvas);
  platform::Camera* lens = nullptr;
  carpark::GarageCamera* cam = nullptr;

  Garage(int width, int height) {
    // The size is set before any frame runs, so the camera frames for this shape of screen from
    // the start.
    auto& screen = platform::Screen::of(world.engine());
    screen.width = width;
    screen.height = height;
    car.setTag("Player");
    // Half the box's height of 1.4, so the car stands on y = 0.
    car.transform().setPosition({0, 0.7f, 0});
    car.transform().setRotation(platform::Quat::euler(0, 30, 0));
    auto& body = car.addComponent<platform::MeshRenderer>();
    body.mesh = std::make_shared<platform::Mesh>(platform::makeBox({1.8f, 1.4f, 4.2f}));
    look.transform().setPosition({0, 0.7f, 0});
    view.transform().setPosition({4.2f, 2.3f, -6.2f});
    // The camera starts on its viewpoint, so any later movement comes from the framing and not
    // from the way there.
    eye.transform().setPosition(view.transform().position());
    lens = &eye.addComponent<platform::Camera>();
    lens->fieldOfView = 50;
    cam = &eye.addComponent<carpark::GarageCamera>();
    // The camera looks at a separate object placed at the car's middle, not at the car itself.
    cam->target = &look;
    cam->points = {&view};
    cam->smoothTime = 2.5f;
    cam->frameCar = true;
    cam->covers = {&panel};
    cam->maxDistance = 30;
    canvas.addComponent<platform::Canvas>();
    auto& r = panel.addComponent<platform::UiRect>();
    // The anchors span 0 to 0.45 and 0 to 0.9 of the canvas, and a zero sizeDelta adds nothing to
    // them. The panel therefore covers the same share on every screen size, and the tests can
    // expect 0.45 directly.
    r.anchorMin = {0, 0};
    r.anchorMax = {0.45f, 0.9f};
    r.sizeDelta = {0, 0};
  }

  // Where the car's box lands on the screen, 0..1.
  ScreenArea carOnScreen() const {
    // The area starts inside out, so the first corner replaces all four limits.
    ScreenArea a{1e9f, 1e9f, -1e9f, -1e9f};
    // The three bits of k pick the sign on each axis: k = 5 has bits 1 and 4 set and gives (0.9,
    // -0.7, 2.1). The numbers are half the box's sides, so a change to the mesh must be made here
    // too.
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner{(k & 1) ? 0.9f : -0.9f, (k & 2) ? 0.7f : -0.7f, (k & 4) ? 2.1f : -2.1f};
      // The corner goes from the car's own space to the world, which applies its 30 degree turn,
      // and then to the screen.
      const Vec3 p = lens->worldToViewportPoint(car.transform().transformPoint(corner));
      a.x0 = std::min(a.x0, p.x), a.x1 = std::max(a.x1, p.x);
      a.y0 = std::min(a.y0, p.y), a.y1 = std::max(a.y1, p.y);
    }
    return a;
  }
};

TEST(GarageFraming, TheCarIsWholeAndCentredInWhatThePanelLeavesAndGoesBackWhenItCloses) {
  struct Size {
    int width, height;
  } sizes[] = {{800, 480}, {2340, 1080}};
  for (const Size& size : sizes) {
    Garage g(size.width, size.height);
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    // Long enough for the glide to settle; the checks below are on the resting position.
    g.world.seconds(6);
    const ScreenArea free = g.cam->freeArea();
    EXPECT_NEAR(free.x0, 0.45f, 1e-3f) << at;
    EXPECT_NEAR(free.y1, 0.9f, 1e-3f) << at << ": the banner's strip stays clear";
    const ScreenArea seen = g.carOnScreen();
    EXPECT_GE(seen.x0, free.x0) << at << ": the car is clear of the panel";
    EXPECT_LE(seen.x1, free.x1) << at;
    EXPECT_GE(seen.y0, free.y0) << at;
    EXPECT_LE(seen.y1, free.y1) << at;
    // The car's own centre is projected here. The middle of its outline would be slightly off,
    // since perspective enlarges the near end.
    const Vec3 middle = g.lens->worldToViewportPoint(g.car.transform().position());
    // For the free part from 0.45 to 1 the middle is 0.725.
    EXPECT_NEAR(middle.x, (free.x0 + free.x1) / 2, 0.01f) << at;
    EXPECT_NEAR(middle.y, (free.y0 + free.y1) / 2, 0.01f) << at;
    // Neither lost in the room: it fills a good part of what is free.
    EXPECT_GT(seen.x1 - seen.x0, 0.5f * free.width()) << at;

    // The panel closes: the camera glides (not jumps) back to the middle of the screen.
    g.panel.setActive(false);
    const Vec3 before = g.eye.transform().position();
    g.world.frames(1);
    // The first frame's step is compared with the whole way, both measured from the same starting
    // point. A jump would cover nearly all of it at once; a glide must stay under a tenth.
    const float step = (g.eye.transform().position() - before).length();
    g.world.seconds(6);
    const float way = (g.eye.transform().position() - before).length();
    EXPECT_GT(way, 0.5f) << at;
    EXPECT_GT(step, 0.0f) << at;
    EXPECT_LT(step, 0.1f * way) << at;
    const Vec3 back = g.lens->worldToViewportPoint(g.car.transform().position());
    EXPECT_NEAR(back.x, 0.5f, 0.01f) << at;
    // The middle of 0 to 0.9 and not 0.5, because the banner's strip stays reserved even with no
    // panel open.
    EXPECT_NEAR(back.y, 0.45f, 0.01f) << at;
  }
}

TEST(GarageFraming, NearWallsTheCarOverlapsThePanelButStaysWholeOnTheScreen) {
  Garage g(800, 480);
  g.world.seconds(6);
  // The distance without walls, taken once the camera has settled, as the measure for the second
  // half of the test.
  const float free = (g.eye.transform().position() - g.car.transform().position()).length();
  // A front wall nearer than the camera would stand.
  g.cam->roomMin = {-20, 0.4f, -5};
  // The viewpoint at z = -6.2 lies outside this box, so the camera cannot stay there and has to
  // stop at z = -5. The small margin in the check below allows for rounding.
  g.cam->roomMax = {20, 6, 20};
  g.world.seconds(6);
  const Vec3 at = g.eye.transform().position();
  EXPECT_GE(at.z, -5.01f);
  EXPECT_LT((at - g.car.transform().position()).length(), free - 0.5f) << "it came nearer";
  const ScreenArea seen = g.carOnScreen();
  EXPECT_GE(seen.x0, 0.0f);
  EXPECT_LE(seen.x1, 1.0f);
  EXPECT_GE(seen.y0, 0.0f);
  EXPECT_LE(seen.y1, 0.9f);
  // From nearer, the car looks too large for the free part. Its left edge then passes under the
  // panel, while the limits of the usable screen checked above still hold.
  EXPECT_LT(seen.x0, g.cam->freeArea().x0) << "larger than what the panel leaves";
}

}  // namespace

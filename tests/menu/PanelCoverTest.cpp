// A panel that takes over the screen hides a menu's own buttons while it is shown and
// gives them back when it closes.
#include <gtest/gtest.h>

#include "menu/PanelCover.h"
#include "platform/core/SceneObject.h"
#include "support/World.h"

TEST(PanelCover, ChildrenHideWhileTheCoverIsShownAndReturnAfter) {
  testsupport::World w;
  platform::SceneObject& cover = w.create("Customize");
  cover.setActive(false);
  platform::SceneObject& bar = w.create("CarSelection");
  platform::SceneObject& back = w.create("Back", &bar);
  platform::SceneObject& play = w.create("Play", &bar);
  bar.addComponent<carpark::PanelCover>().cover = &cover;
  w.frames(1);
  EXPECT_TRUE(back.activeSelf());
  cover.setActive(true);
  w.frames(1);
  EXPECT_FALSE(back.activeSelf());
  EXPECT_FALSE(play.activeSelf());
  cover.setActive(false);
  w.frames(1);
  EXPECT_TRUE(back.activeSelf());
  EXPECT_TRUE(play.activeSelf());
  // A cover that is gone covers nothing.
  cover.setActive(true);
  w.frames(1);
  w.scene().destroy(cover);
  w.frames(2);
  EXPECT_TRUE(back.activeSelf());
}

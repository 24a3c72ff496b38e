/*
 * Runs the start-up scene against two build lists: with a second entry it must hand over to index
 * 1, and without one it must stay where it is and log the reason.
 */
#include "menu/StartUp.h"

#include "MenuFixture.h"
#include "platform/core/SceneObject.h"

using namespace menutest;

TEST_F(MenuTest, TheStartUpSceneHandsOverToBuildIndexOneAtOnce) {
  engine().setBuildList({"StartUp", "Garage"});
  engine().registerScene("Garage", [](platform::Scene& s) { s.createObject("Stage"); });
  loadScene("StartUp",
            [](platform::Scene& s) { s.createObject("StartUp").addComponent<carpark::StartUp>(); });
  frames(2);
  EXPECT_EQ(scene().name(), "Garage");
  EXPECT_EQ(scene().buildIndex(), 1);
}

TEST_F(MenuTest, AStartUpPointingOutsideTheBuildStaysAndSaysSo) {
  engine().setBuildList({"StartUp"});
  loadScene("StartUp",
            [](platform::Scene& s) { s.createObject("StartUp").addComponent<carpark::StartUp>(); });
  // The failed load must leave the current scene running.
  frames(2);
  EXPECT_EQ(scene().name(), "StartUp");
  EXPECT_TRUE(log().contains("Cannot load scene 1: not in the build list"));
}

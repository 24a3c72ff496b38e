/*
 * Plays a whole level scene on a simulated clock and checks which panels, texts, ad requests and
 * saved values follow a pass, a failure, a pause or a button press. Each test gets a rig from
 * loadLevel, drives it with setParked, seconds, frames or direct calls on its components, and then
 * reads the scene, the store and the ad log back. The order matters: store values go in before the
 * level loads, and a pause only works once the start fade is over.
 */
#include "LevelFixture.h"
#include "level/CollisionItem.h"
#include "level/FailReason.h"
#include "platform/physics/Contact.h"
#include "level/LevelLoader.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

using namespace leveltest;
using carpark::ParkingManager;
namespace keys = carpark::keys;

// Walks one pass along its time line, counted from parking: the sign is filling at 1 s, full and
// replaced by the particles at 2.6 s, the pass is scored by 4.2 s, and the complete panel with its
// ads is up by 9.6 s.
TEST_F(LevelTest, TheSignFillsThenTheCompletePanelFollowsAScoredPass) {
  LevelRig rig = loadLevel();
  auto* image = rig.sign->getComponent<platform::Image>();
  setParked(*rig.manager, true);
  seconds(1);
  EXPECT_TRUE(rig.sign->activeSelf());
  // A fill of 0.4 after 1 s means a full sign after 2.5 s, which is why the next look, at 2.6 s,
  // finds it complete.
  EXPECT_NEAR(image->fillAmount(), 0.4f, 0.02f);
  EXPECT_FALSE(rig.controls->activeSelf());  // the on-screen controls hide while frozen
  seconds(1.6);
  EXPECT_TRUE(rig.success->isFilled());
  EXPECT_FALSE(rig.sign->activeSelf());
  EXPECT_TRUE(rig.particle->activeSelf());
  seconds(1.6);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
  // Scoring and showing the panel are separate steps, so at 4.2 s the outcome is set while the
  // panel and its banner are still to come.
  EXPECT_FALSE(rig.completePanel->activeSelf());
  EXPECT_EQ(adCalls("rect banner"), 0);
  seconds(5.4);  // 9.6 s after parking
  EXPECT_TRUE(rig.completePanel->activeSelf());
  EXPECT_EQ(adCalls("offer"), 1);
  EXPECT_EQ(adCalls("rect banner"), 1);
}

TEST_F(LevelTest, AFailureAfterTheSignFilledShowsOnlyTheFailedPanel) {
  // Time runs out 3 s after parking: the sign is full, the check has not come yet.
  LevelRig rig = loadLevel({.timeLimit = true, .minutes = 0, .seconds = 3});
  setParked(*rig.manager, true);
  // Long enough for the success check at 4 s and for the complete panel, which a pass would have
  // brought up by 9.6 s.
  seconds(15);
  EXPECT_TRUE(rig.success->isFilled());
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Failed);
  EXPECT_TRUE(rig.failedMenu->activeSelf());
  EXPECT_FALSE(rig.completePanel->activeSelf());
  EXPECT_EQ(adCalls("rect banner"), 1);  // the failure's, not the panel's
  EXPECT_EQ(store().getInt(keys::kTotalPassed), 0);
}

TEST_F(LevelTest, PauseIsIgnoredDuringTheStartFade) {
  LevelRig rig = loadLevel();
  // The fade is still up at 2.5 s and gone at 3.1 s, so the two Pause calls fall on either side of
  // its end.
  seconds(2.5);
  rig.pause->Pause();
  EXPECT_FALSE(rig.pauseMenu->activeSelf());
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_TRUE(rig.fade->activeSelf());
  seconds(0.6);
  EXPECT_FALSE(rig.fade->activeSelf());
  rig.pause->Pause();
  EXPECT_TRUE(rig.pauseMenu->activeSelf());
  EXPECT_EQ(engine().time().timeScale(), 0.0f);
  EXPECT_TRUE(platform::AudioListener::paused());
  EXPECT_EQ(adCalls("rect banner"), 1);

  // Paused: the countdown and the success check stand still, and waiting checks do not
  // pile up frame after frame.
  setParked(*rig.manager, true);
  // More than twice the 4 s a check needs, so an outcome that is still Running shows that the wait
  // follows the scaled time.
  seconds(10);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Running);
  EXPECT_LE(rig.manager->routineCount(), 2);
  rig.pause->Resume();
  EXPECT_FALSE(rig.pauseMenu->activeSelf());
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(platform::AudioListener::paused());
  EXPECT_EQ(adCalls("hide rect banner"), 1);
  seconds(4.1);
  EXPECT_EQ(rig.manager->outcome(), ParkingManager::Outcome::Scored);
}

TEST_F(LevelTest, LeavingAPausedLevelRestoresTimeAndSoundAndActsOnce) {
  engine().registerScene("Garage", [](platform::Scene& s) { s.createObject("GarageMarker"); });
  struct Case {
    const char* name;
    std::function<void(LevelRig&)> press;
    const char* scene;
  };
  const Case cases[] = {
      {"pause Retry", [](LevelRig& r) { r.pause->Retry(); }, "Level"},
      {"pause Exit", [](LevelRig& r) { r.pause->Exit(); }, "Garage"},
      {"Retry", [](LevelRig& r) { r.success->Retry(); }, "Level"},
      {"Exit", [](LevelRig& r) { r.success->Exit(); }, "Garage"},
      {"Next", [](LevelRig& r) { r.success->Continue(); }, "Level"},
  };
  for (const Case& c : cases) {
    // Next raises the stored level from 3 to 4, so each case has to start from 3 again.
    store().setInt(keys::kLevelId, 3);
    // The hide request is expected exactly once per case, so requests logged by earlier cases must
    // not be counted.
    log().clear();
    LevelRig rig = loadLevel();
    seconds(3.1);
    rig.pause->Pause();
    // Without a real pause the later checks on time and sound would pass for nothing, so the test
    // stops here.
    ASSERT_EQ(engine().time().timeScale(), 0.0f) << c.name;
    c.press(rig);
    // If the second press acted as well, Next would store level 5 and the banner would be hidden
    // twice.
    c.press(rig);  // a second press before the new scene is in
    EXPECT_EQ(engine().time().timeScale(), 1.0f) << c.name;
    EXPECT_FALSE(platform::AudioListener::paused()) << c.name;
    // Time and sound are back before this frame, while the scene changes during it. Afterwards the
    // checks use scene() and store(), not the rig of the level that was left.
    frames(1);
    EXPECT_EQ(scene().name(), c.scene) << c.name;
    EXPECT_EQ(store().getInt(keys::kLevelId), std::string(c.name) == "Next" ? 4 : 3) << c.name;
    EXPECT_EQ(adCalls("hide rect banner"), 1) << c.name;
  }
}

// Without a loader level 10 is the last, so 9 shows Next while 10 and 12 do not. With three
// layouts the last index is 2, so 1 shows it while 2 and 7 do not.
TEST_F(LevelTest, NextIsHiddenOnTheLastLevel) {
  struct Case {
    int levelId;
    int layouts;  // 0: no LevelLoader in the scene
    bool nextShown;
  };
  for (const Case& c : {Case{9, 0, true}, Case{10, 0, false}, Case{12, 0, false}, Case{1, 3, true},
                        Case{2, 3, false}, Case{7, 3, false}}) {
    store().setInt(keys::kLevelId, c.levelId);
    const int layouts = c.layouts;
    LevelRig rig = loadLevel({}, [layouts](platform::Scene& s) {
      if (layouts == 0) return;
      platform::SceneObject& root = s.createObject("Levels");
      auto& loader = s.createObject("Loader").addComponent<carpark::LevelLoader>();
      for (int i = 0; i < layouts; ++i)
        loader.Levels.emplace_back(&s.createObject("Level" + std::to_string(i), &root));
    });
    frames(1);
    EXPECT_EQ(rig.nextButton->activeSelf(), c.nextShown) << c.levelId << "/" << c.layouts;
  }
}

TEST_F(LevelTest, HelperButtonTogglesTheHelper) {
  LevelRig rig = loadLevel();
  rig.success->ActiveHelper();
  EXPECT_TRUE(rig.helper->activeSelf());
  rig.success->ActiveHelper();
  EXPECT_FALSE(rig.helper->activeSelf());
}

TEST_F(LevelTest, TheFailedPanelSaysWhetherTheTimeOrTheFourthCollisionEndedIt) {
  struct Case {
    bool byCollisions;
    const char* expected;
  };
  for (const Case& c : {Case{false, "The time ran out before the car was parked."},
                        Case{true, "Four collisions ended the attempt."}}) {
    // Each case leaves one way to fail: the collision case has no time limit, and the time case
    // gets no contacts.
    LevelRig rig = loadLevel({.timeLimit = !c.byCollisions, .minutes = 0, .seconds = 2},
                             [](platform::Scene& s) {
                               for (int i = 0; i < 4; ++i)
                                 s.createObject("Cone" + std::to_string(i))
                                     .addComponent<carpark::CollisionItem>();
                             });
    auto& reason = rig.failedMenu->addComponent<carpark::FailReason>();
    auto& text = rig.failedMenu->addComponent<platform::Text>();
    // Differs from both expected sentences, so a text that was never updated fails the comparison.
    text.text = "Too many collisions or the time ran out.";
    reason.reasonText = &text;
    if (c.byCollisions)
      for (int i = 0; i < 4; ++i) {
        // Each cone is hit once, because a second contact with the same cone within three seconds
        // would not count.
        platform::Contact contact;
        contact.otherObject = rig.car;
        scene().find("Cone" + std::to_string(i))->getComponent<carpark::CollisionItem>()->onContact(
            contact);
      }
    // Outlasts the 2 s limit of the time case.
    seconds(3);
    ASSERT_TRUE(rig.failedMenu->activeSelf()) << c.expected;
    EXPECT_EQ(text.text, c.expected);
  }
}

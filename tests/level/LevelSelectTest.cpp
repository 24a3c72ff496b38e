/*
 * Tests the level-selection panel, the layout loader and the statistics, timer and fill components
 * against scenes built in code. The tests write the stored progress first and load the scene
 * afterwards, because the components take their state from the preference store. Panel tests go
 * through open(), which builds a new "Menu" scene on each call, then check the buttons, the stored
 * level id and the name of the active scene. Scene changes show up only after further frames, so
 * the order of calls and frames matters.
 */
#include <algorithm>

#include "LevelFixture.h"
#include "level/Filling.h"
#include "level/LevelLoader.h"
#include "level/LevelSelect.h"
#include "level/Statistics.h"
#include "level/Timer.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

using namespace leveltest;
using carpark::LevelSelect;
using platform::SceneObject;
namespace keys = carpark::keys;

namespace {

constexpr int kLevels = 4;

// A level-selection panel of four levels, under a pause component when not in the garage.
void buildPanel(platform::Scene& s, bool inGarage) {
  SceneObject& root = s.createObject("Pause");
  // The pause component is added in both modes; only the panel's inGarage flag differs.
  auto& pause = root.addComponent<carpark::PauseMen>();
  pause.fadeTime = 0;
  SceneObject& menu = s.createObject("PauseMenu", &root);
  pause.PauseMenu = &menu;
  SceneObject& panelObject = s.createObject("Panel", &menu);
  // Placed beside the menu and not inside it, so hiding the menu does not hide the loading object.
  SceneObject& loading = s.createObject("Loading", &root);
  loading.setActive(false);
  auto& panel = panelObject.addComponent<LevelSelect>();
  panel.inGarage = inGarage;
  panel.loading = &loading;
  for (int i = 0; i < kLevels; ++i) {
    const std::string n = std::to_string(i);
    SceneObject& button = s.createObject("Button" + n, &panelObject);
    auto& b = button.addComponent<platform::Button>();
    // Buttons start disabled while locks and stars start active, so an enabled button or a hidden
    // lock or star must be the panel's doing.
    b.interactable = false;
    panel.buttons.emplace_back(&b);
    // The lists run in parallel: index i in each of them belongs to the same level.
    panel.Locks.emplace_back(&s.createObject("Lock" + n, &button));
    panel.star1Level.emplace_back(&s.createObject("StarA" + n, &button));
    panel.star2Level.emplace_back(&s.createObject("StarB" + n, &button));
    panel.star3Level.emplace_back(&s.createObject("StarC" + n, &button));
    panel.bestTime.emplace_back(
        &s.createObject("Best" + n, &button).addComponent<platform::Text>());
  }
}

}  // namespace

class LevelSelectTest : public LevelTest {
 protected:
  // The returned reference belongs to the scene just loaded, so it must not be used after another
  // open() or scene change.
  LevelSelect& open(bool inGarage = true) {
    loadScene("Menu", [inGarage](platform::Scene& s) { buildPanel(s, inGarage); });
    frames(1);
    return *scene().find("/Pause/PauseMenu/Panel")->getComponent<LevelSelect>();
  }
  // Builds paths such as "/Pause/PauseMenu/Panel/Button2/StarB2". The true argument is needed
  // because a star that was not earned is inactive.
  SceneObject* part(const std::string& name, int i) {
    return scene().find(
        "/Pause/PauseMenu/Panel/Button" + std::to_string(i) + "/" + name + std::to_string(i), true);
  }
};

TEST_F(LevelSelectTest, UnlocksStarsAndBestTimes) {
  struct Case {
    int levelNum, unlocked;
  };
  // A stored 0 still unlocks the first level, and 9 unlocks just the four that have buttons.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{9, 4}}) {
    store().setInt(keys::kLevelNum, c.levelNum);
    store().setInt(keys::star(0), 3);
    store().setInt(keys::star(1), 2);
    store().setInt(keys::star(2), 1);
    store().setInt(keys::star(3), 7);  // not a star count: left as placed
    store().setFloat(keys::minutes(1), 1);
    store().setFloat(keys::seconds(1), 23.6f);
    LevelSelect& panel = open();
    // temp() has the lower limit of 1 but is not cut to the number of buttons: a stored 9 stays 9.
    EXPECT_EQ(panel.temp(), std::max(c.levelNum, 1));
    for (int i = 0; i < kLevels; ++i) {
      EXPECT_EQ(panel.buttons[i]->interactable, i < c.unlocked) << c.levelNum << " " << i;
      EXPECT_EQ(panel.Locks[i]->activeSelf(), i >= c.unlocked) << c.levelNum << " " << i;
    }
    // One row per level. The last row is all true because a star value of 7 leaves the three
    // images as they were built, which is active.
    const bool shown[kLevels][3] = {{1, 1, 1}, {1, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    for (int i = 0; i < kLevels; ++i) {
      EXPECT_EQ(part("StarA", i)->activeSelf(), shown[i][0]) << i;
      EXPECT_EQ(part("StarB", i)->activeSelf(), shown[i][1]) << i;
      EXPECT_EQ(part("StarC", i)->activeSelf(), shown[i][2]) << i;
    }
    // No time was stored for level 0, so it shows zeros. Level 1 has 1 min 23.6 s, and the
    // fraction is dropped rather than rounded up to 24.
    EXPECT_EQ(panel.bestTime[0]->text, "00:00");
    EXPECT_EQ(panel.bestTime[1]->text, "01:23");
  }
}

TEST_F(LevelSelectTest, ALockedLevelCannotBeChosen) {
  engine().registerScene("Day_Car", [](platform::Scene& s) { s.createObject("Gameplay"); });
  // Only index 0 is unlocked, so index 3 is refused as locked and -1 as out of range; both leave
  // the choice at 0.
  store().setInt(keys::kLevelNum, 1);
  LevelSelect& panel = open();
  panel.SelectLevel(3);
  EXPECT_EQ(panel.tempID(), 0);
  panel.SelectLevel(-1);
  EXPECT_EQ(panel.tempID(), 0);
  panel.SelectLevelNow();
  // The scene change takes effect in the next frame, not inside SelectLevelNow.
  frames(1);
  EXPECT_EQ(scene().name(), "Day_Car");
  EXPECT_EQ(store().getInt(keys::kLevelId), 0);
}

TEST_F(LevelSelectTest, TheInLevelPanelResumesAndReloadsTheScene) {
  store().setInt(keys::kLevelNum, 4);
  LevelSelect& panel = open(/*inGarage=*/false);
  auto* pause = scene().find("Pause")->getComponent<carpark::PauseMen>();
  frames(2);
  pause->Pause();
  ASSERT_EQ(engine().time().timeScale(), 0.0f);
  panel.SelectLevel(2);
  panel.SelectLevelNow();
  // These two checks must come before the next frame: the reload builds the scene anew, with its
  // PauseMenu active again.
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(scene().find("/Pause/PauseMenu", true)->activeSelf());
  frames(1);
  EXPECT_EQ(scene().name(), "Menu");
  EXPECT_EQ(store().getInt(keys::kLevelId), 2);
}

TEST_F(LevelSelectTest, PlayLevelLoadsAfterFiveSecondsOfRealTimeEvenWhilePaused) {
  engine().registerScene("Day_Car", [](platform::Scene& s) { s.createObject("Gameplay"); });
  store().setInt(keys::kLevelNum, 4);
  LevelSelect& panel = open(/*inGarage=*/false);
  frames(2);
  scene().find("Pause")->getComponent<carpark::PauseMen>()->Pause();
  panel.SelectLevel(1);
  panel.PlayLevel();
  // A repeated press must not disturb the load already under way.
  panel.PlayLevel();
  // The chosen level is stored at once, before the wait begins.
  EXPECT_EQ(store().getInt(keys::kLevelId), 1);
  EXPECT_TRUE(scene().find("/Pause/Loading")->activeSelf());
  // 4.9 s is 294 frames, just short of the five seconds; the 12 frames that follow reach 5.1 s.
  // The time scale is 0 throughout, so a wait counted in scaled game time would never end.
  seconds(4.9);
  EXPECT_EQ(scene().name(), "Menu");
  seconds(0.2);
  EXPECT_EQ(scene().name(), "Day_Car");
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

TEST_F(LevelTest, LevelLoaderShowsTheStoredLayoutAndClampsOnce) {
  struct Case {
    int stored, shown;
    bool rewritten;
  };
  // There are three layouts, 0 to 2. Stored 3 and 99 become 2, and -4 becomes 0; these are also
  // written back to the store, while values in range are left alone.
  for (const Case& c : {Case{0, 0, false}, Case{2, 2, false}, Case{3, 2, true}, Case{99, 2, true},
                        Case{-4, 0, true}}) {
    store().setInt(keys::kLevelId, c.stored);
    // Cleared for each case, or the message from an earlier clamped value would count for a later
    // one.
    log().clear();
    loadScene("Layouts", [](platform::Scene& s) {
      auto& loader = s.createObject("Loader").addComponent<carpark::LevelLoader>();
      SceneObject& root = s.createObject("Levels");
      for (int i = 0; i < 3; ++i)
        loader.Levels.emplace_back(&s.createObject("Level" + std::to_string(i), &root));
    });
    // No frame is run first, so the layout must already be chosen when the load returns.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(scene().find("/Levels/Level" + std::to_string(i), true)->activeSelf(), i == c.shown)
          << c.stored << " " << i;
    EXPECT_EQ(store().getInt(keys::kLevelId), c.shown) << c.stored;
    EXPECT_EQ(log().contains("has no layout"), c.rewritten) << c.stored;
  }
}

TEST_F(LevelTest, StatisticsTimerAndFilling) {
  store().setInt(keys::kTotalPassed, 5);
  store().setInt(keys::kTotalFailed, 2);
  store().setInt(keys::kPassedLevels, 3);
  store().setInt(keys::kTotalCollisions, 9);
  store().setInt(keys::kLevelXp, 250);
  loadScene("Stats", [](platform::Scene& s) {
    auto& st = s.createObject("Stats").addComponent<carpark::Statistics>();
    auto text = [&s](const char* n) { return &s.createObject(n).addComponent<platform::Text>(); };
    st.TotalPassed = text("P");
    st.TotalFailed = text("F");
    st.PassedLevels = text("L");
    st.TotalCollisions = text("C");
    st.TotalScores = text("S");
    st.levelXpTXT = text("X");
    auto& slider = s.createObject("XP").addComponent<platform::Slider>();
    // The stored 250 XP exceeds this maximum, which is what makes the label read 100.
    slider.maxValue = 100;
    st.levelXP = &slider;
    auto& timer = s.createObject("Timer").addComponent<carpark::Timer>();
    timer.timerLabel = text("T");
    SceneObject& bar = s.createObject("Bar");
    bar.addComponent<platform::Image>().setFillAmount(0);
    // Starts inactive so that the later check proves the fill component switched it on.
    bar.setActive(false);
    auto& fill = s.createObject("Fill").addComponent<carpark::Filling>();
    fill.loadingfill = &bar;
    fill.Fillvalue = 0.5f;
  });
  frames(1);
  auto text = [this](const char* n) {
    return scene().find(n)->getComponent<platform::Text>()->text;
  };
  EXPECT_EQ(text("P"), "5");
  EXPECT_EQ(text("F"), "2");
  EXPECT_EQ(text("L"), "3");
  EXPECT_EQ(text("C"), "9");
  // No score was stored, so this shows the default.
  EXPECT_EQ(text("S"), "0 $");
  EXPECT_EQ(text("X"), "100");  // clamped to the slider's maximum
  EXPECT_TRUE(scene().find("Bar")->activeSelf());
  seconds(1);
  EXPECT_NEAR(scene().find("Bar")->getComponent<platform::Image>()->fillAmount(), 0.5f, 0.02f);
  seconds(124.5);
  // The timer has run 1 + 60 + 7470 frames, about 125.5 s, or 2 min 5 s. Only the first seven
  // characters are compared, since the hundredths depend on how the frame times add up.
  EXPECT_EQ(text("T").substr(0, 7), "02 : 05");
}

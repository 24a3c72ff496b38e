/*
 * Drives the mode menu that leads to the night lot: the one-time notice, the timed loading screen,
 * level unlocking, coin rewards, music, the exit panel's banner and the delayed start of a chosen
 * level. The fixture builds the panels, buttons, locks and sound sources, binds them to the
 * component and runs one frame so that it has started. The store decides which path the start
 * takes, so tests fill it before calling open(). Delays are checked by looking at the scene
 * shortly before and after the expected moment.
 */
#include "menu/Mainmenu1.h"

#include "MenuFixture.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/BannerAd.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

using namespace menutest;
using carpark::Mainmenu1;
namespace keys = carpark::keys;

class Mainmenu1Test : public MenuTest {
 protected:
  Mainmenu1Test() {
    // Scene2 is where a chosen level leads; Elsewhere lets a test leave the menu before that
    // happens.
    engine().registerScene("Scene2", [](platform::Scene& s) { s.createObject("NightLot"); });
    engine().registerScene("Elsewhere", [](platform::Scene& s) { s.createObject("Other"); });
  }

  /// The mode menu with `buttons` level buttons (all locked but the first) and `locks`
  /// lock images, started.
  Mainmenu1& open(int buttons = 5, int locks = 4) {
    loadScene("ModeMenu", [buttons, locks](platform::Scene& s) {
      auto& menu = s.createObject("Menu").addComponent<Mainmenu1>();
      // Creates a named object that is shown or hidden from the outset and returns a pointer to it
      // for binding.
      auto panel = [&](const char* name, bool shown) {
        platform::SceneObject& o = s.createObject(name);
        o.setActive(shown);
        return &o;
      };
      // Notice and main menu both start visible, so the component itself has to hide whichever
      // does not belong to the path it takes.
      menu.noticepanel = panel("Notice", true);
      menu.mainmenu = panel("Main", true);
      menu.ExitPanel = panel("ExitPanel", false);
      menu.Modeselectionpanel = panel("Modes", false);
      menu.Level_Selection = panel("Levels", false);
      menu.Loadingpanel = panel("Loading", false);
      menu.CarSelection = panel("Cars", false);
      menu.CarSelection_panel = panel("CarControls", false);
      platform::SceneObject* bar = panel("Bar", true);
      bar->addComponent<platform::Image>().type = platform::ImageType::Filled;
      menu.LoadingFillimage = bar;
      menu.Cointext = &panel("Coins", true)->addComponent<platform::Text>();
      for (const char* name : {"CarMusic", "Music", "Tap"}) {
        auto& source = panel(name, true)->addComponent<platform::AudioSource>();
        // With automatic start off, a source that plays was started by the menu.
        source.playOnAwake = false;
        source.clip = platform::makeMenuMusic();
      }
      menu.CarSelectionsound = s.find("CarMusic")->getComponent<platform::AudioSource>();
      menu.BG_Music = s.find("Music")->getComponent<platform::AudioSource>();
      menu.Tapsound = s.find("Tap")->getComponent<platform::AudioSource>();
      for (int i = 0; i < buttons; ++i) {
        auto& b =
            panel(("Level" + std::to_string(i)).c_str(), true)->addComponent<platform::Button>();
        // Only the first level is open to begin with, so any other pressable button was unlocked
        // by the menu.
        b.interactable = i == 0;
        menu.LevelButton.emplace_back(&b);
      }
      for (int i = 0; i < locks; ++i)
        menu.Lockimg.emplace_back(panel(("Lock" + std::to_string(i)).c_str(), true));
    });
    // The checks expect a menu that has started, and this frame makes sure of it.
    frames(1);
    // A test may call open() several times; this returns the menu of the latest scene, and
    // references from earlier calls must no longer be used.
    return *Mainmenu1::instance;
  }
  bool shown(const std::string& name) { return scene().find(name, true)->activeSelf(); }
  bool pressable(int i) {
    return scene()
        .find("Level" + std::to_string(i))
        ->getComponent<platform::Button>()
        ->interactable;
  }
};

TEST_F(Mainmenu1Test, TheNoticeShowsUntilAcceptedOnce) {
  open();
  EXPECT_TRUE(store().hasKey(keys::kNoticePanel));
  EXPECT_EQ(store().getInt(keys::kNoticePanel), 0);
  // Longer than the five-second loading screen, which shows that the notice waits for the player
  // and not for a timer.
  seconds(6);
  EXPECT_TRUE(shown("Notice"));

  Mainmenu1::instance->SetInt();
  EXPECT_EQ(store().getInt(keys::kNoticePanel), 1);
  EXPECT_FALSE(shown("Notice"));
  EXPECT_TRUE(shown("Loading"));
  Mainmenu1::instance->SetInt();  // a second press: nothing more is scheduled
  // Together with the next step this brackets the loading time between 4.9 s and 5.1 s.
  seconds(4.9);
  EXPECT_TRUE(shown("Loading"));
  seconds(0.2);
  EXPECT_FALSE(shown("Loading"));
  EXPECT_TRUE(shown("Main"));
}

TEST_F(Mainmenu1Test, ALaterStartGoesThroughTheLoadingScreen) {
  store().setInt(keys::kNoticePanel, 1);
  open();
  EXPECT_FALSE(shown("Notice"));
  EXPECT_FALSE(shown("Main"));
  EXPECT_TRUE(shown("Loading"));
  seconds(5.1);
  EXPECT_TRUE(shown("Main"));
  EXPECT_FALSE(shown("Loading"));
}

// Each reward is 100 and goes to the Coin balance, so two of them make 200 there and leave the 700
// under Coins alone.
TEST_F(Mainmenu1Test, CoinRewardsGoUnderCoinOnly) {
  store().setInt(keys::kCoins, 700);
  Mainmenu1& menu = open();
  menu.GiveCoins();
  menu.GiveCoins();
  frames(1);
  EXPECT_EQ(store().getInt(keys::kCoin), 200);
  EXPECT_EQ(store().getInt(keys::kCoins), 700);
  EXPECT_EQ(scene().find("Coins")->getComponent<platform::Text>()->text, "200");
  // Only 47 below the largest int, so a reward of 100 must stop at the limit instead of
  // overflowing.
  store().setInt(keys::kCoin, 2147483600);
  Mainmenu1& again = open();
  again.GiveCoins();
  EXPECT_EQ(store().getInt(keys::kCoin), 2147483647);
}

TEST_F(Mainmenu1Test, LevelButtonsReadTheNightLotsOwnUnlocks) {
  // Two night levels passed ("NightLevelNum" 3) on a save without "LevelComplate", and a
  // day lot far ahead ("LevelNum" 9), which must not open night levels.
  store().setInt(keys::night(keys::kLevelNum), 3);
  store().setInt(keys::kLevelNum, 9);
  open(5, 4);
  // A stored 3 opens the levels 0 to 2; reading the day lot's 9 would open all five.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pressable(i), i <= 2) << i;
}

// With n levels completed the buttons 0 to n are open, so 2 opens three of them. Larger numbers
// stop at the last button or at the last lock image, whichever comes first.
TEST_F(Mainmenu1Test, LevelButtonsUnlockWithinButtonsAndLocks) {
  struct Row {
    int completed, buttons, locks;
    std::vector<bool> pressable;
  };
  for (const Row& r : {Row{0, 5, 4, {true, false, false, false, false}},
                       Row{2, 5, 4, {true, true, true, false, false}},
                       Row{7, 5, 4, {true, true, true, true, true}},
                       // Fewer lock images than buttons: the loop stops at the last image.
                       Row{7, 5, 2, {true, true, true, false, false}}}) {
    // Zero is tested with the key absent. That works because this row comes first; after another
    // row the store would still hold its number.
    if (r.completed) store().setInt(keys::kLevelComplete, r.completed);
    open(r.buttons, r.locks);
    for (int i = 0; i < r.buttons; ++i)
      EXPECT_EQ(pressable(i), r.pressable[static_cast<size_t>(i)]) << r.completed << " " << i;
    // Lock i belongs to button i + 1, since the first level has no lock, and it disappears exactly
    // when that button opens.
    for (int i = 0; i < r.locks; ++i)
      EXPECT_EQ(shown("Lock" + std::to_string(i)), !r.pressable[static_cast<size_t>(i) + 1])
          << r.completed << " lock " << i;
  }
}

TEST_F(Mainmenu1Test, ChosenLevelReachesTheNightLotThroughLevelId) {
  Mainmenu1& menu = open();
  menu.Enablegameplay(3);
  EXPECT_EQ(menu.LevelNo, 3);
  EXPECT_TRUE(shown("Loading"));
  EXPECT_FALSE(shown("Levels"));
  // The night lot is loaded between 2.7 s and 2.9 s after the choice, and until then the loading
  // screen stays in the mode menu's scene.
  seconds(2.7);
  EXPECT_EQ(scene().name(), "ModeMenu");
  seconds(0.2);
  EXPECT_EQ(scene().name(), "Scene2");
  EXPECT_EQ(store().getInt(keys::kLevelId), 3);
}

TEST_F(Mainmenu1Test, LeavingBeforeTheDelayLoadsNothing) {
  // An older choice that must survive: the new one, 4, is stored only when the delay is over, not
  // when the button is pressed.
  store().setInt(keys::kLevelId, 1);
  Mainmenu1& menu = open();
  menu.Enablegameplay(4);
  seconds(1.0);
  engine().loadScene("Elsewhere");
  // Reaches 4 s after the choice, well past the delay, so a load left over from the closed menu
  // would have replaced the scene.
  seconds(3.0);
  EXPECT_EQ(scene().name(), "Elsewhere");
  EXPECT_EQ(store().getInt(keys::kLevelId), 1);
}

TEST_F(Mainmenu1Test, TheLoadingBarFillsOverTwentySeconds) {
  open();
  auto* bar = scene().find("Bar")->getComponent<platform::Image>();
  seconds(10);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);
  // At 21 s the fill has to stay at 1 rather than run on to 1.05.
  seconds(11);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(Mainmenu1Test, CancellingTheExitPanelHidesItsBanner) {
  Mainmenu1& menu = open();
  carpark::BannerAd& rect = addRectBanner().rect;
  menu.Exitpanel();
  EXPECT_TRUE(shown("ExitPanel"));
  EXPECT_EQ(rect.BannerPos, platform::ads::AdPosition::BottomRight);
  EXPECT_EQ(rect.BannerSize.kind, platform::ads::AdSizeKind::MediumRectangle);
  EXPECT_FALSE(rect.AdHideCalled);
  menu.ExitpanelOff();
  EXPECT_FALSE(shown("ExitPanel"));
  EXPECT_TRUE(rect.AdHideCalled);
}

TEST_F(Mainmenu1Test, CarSelectionHasItsOwnMusic) {
  Mainmenu1& menu = open();
  auto playing = [&](const char* name) {
    return scene().find(name)->getComponent<platform::AudioSource>()->isPlaying();
  };
  EXPECT_FALSE(playing("Music"));  // a first start: the notice path starts no music
  // The two handlers swap the tracks: entering car selection silences the background music, and
  // leaving starts it, even if it had not played before.
  menu.CarselectionMusicON();
  EXPECT_TRUE(playing("CarMusic"));
  EXPECT_FALSE(playing("Music"));
  menu.CarselectionMusicOff();
  EXPECT_FALSE(playing("CarMusic"));
  EXPECT_TRUE(playing("Music"));
  menu.buttonsound();
  EXPECT_TRUE(playing("Tap"));
}

TEST_F(Mainmenu1Test, ALaterStartPlaysTheBackgroundMusic) {
  store().setInt(keys::kNoticePanel, 1);
  open();
  EXPECT_TRUE(scene().find("Music")->getComponent<platform::AudioSource>()->isPlaying());
}

TEST_F(Mainmenu1Test, WorksWithoutAnAdFacade) {
  // Makes sure that no facade is left over from another test, or the calls below would not take
  // the path without ads.
  ASSERT_EQ(carpark::AdsManagerWrapper::Instance, nullptr);
  Mainmenu1& menu = open();
  menu.Playbutton();
  EXPECT_TRUE(shown("Modes"));
  EXPECT_FALSE(shown("Main"));
  // These handlers reach for ads and must return quietly without them, leaving the rest of the
  // menu usable.
  menu.RewardedAd();
  menu.Exitpanel();
  menu.ExitpanelOff();
  menu.carSelections();
  EXPECT_TRUE(shown("Cars"));
  menu.Backmodeelection();
  EXPECT_FALSE(shown("Cars"));
  EXPECT_TRUE(shown("Modes"));
  menu.Exitgame();
  // Quitting is only requested, so the test can carry on and read the log.
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_TRUE(log().contains("Game EXIT"));
}

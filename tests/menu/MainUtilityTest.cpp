/*
 * Drives the garage's main menu component: the state written at the first start, the switching of
 * panels, the rectangle banner beside some of them, the change to another scene and the developer
 * keys. The fixture builds a small scene with one empty object per panel, and the tests call the
 * button handlers directly and look at which objects are active. Whether a new player's state is
 * written is decided when the menu starts, so anything in the store that should influence it has
 * to be there before open().
 */
#include "menu/MainUtility.h"

#include "MenuFixture.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/BannerAd.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "state/Developer.h"
#include "state/Keys.h"
#include "support/KeyTap.h"

using namespace menutest;
using carpark::MainUtility;
namespace keys = carpark::keys;

// Adds to the menu fixture a scene that holds just the menu and the panels it switches, with only
// MainMenu visible, as a player would find it.
class MainUtilityTest : public MenuTest {
 protected:
  MainUtility& open(int startingScore = 1400) {
    loadScene("Garage", [startingScore](platform::Scene& s) {
      auto& menu = s.createObject("Menu").addComponent<MainUtility>();
      // Has to be set while the scene is being built, because the starting coins are written as
      // soon as the menu starts.
      menu.startingScore = startingScore;
      for (const char* name :
           {"MainMenu", "CarSelection", "LevelSelection", "Controls", "Exit", "Loading"})
        s.createObject(name);
      // The panels are bound while they are all still active and hidden afterwards, so a plain
      // search by name finds each of them.
      menu.main_menu = s.find("MainMenu");
      menu.Car_Selection = s.find("CarSelection");
      menu.Level_Selection = s.find("LevelSelection");
      menu.Control_panel = s.find("Controls");
      menu.exitMenu = s.find("Exit");
      menu.Loading = s.find("Loading");
      for (const char* name : {"CarSelection", "LevelSelection", "Controls", "Exit", "Loading"})
        s.find(name)->setActive(false);
    });
    return *scene().find("Menu")->getComponent<MainUtility>();
  }
  // Searches inactive objects too; a hidden panel could not be asked for its state otherwise.
  bool shown(const char* name) { return scene().find(name, true)->activeSelf(); }
};

TEST_F(MainUtilityTest, FirstStartWritesTheNewPlayersStateOnce) {
  open(2000);
  EXPECT_EQ(store().getInt(keys::kFirstRun), 3);
  EXPECT_EQ(store().getInt(keys::kLevelNum), 1);
  EXPECT_EQ(store().getInt(keys::kCoins), 2000);
  EXPECT_EQ(store().getInt(keys::car(0)), 3);
  EXPECT_EQ(store().getInt(keys::ring(9, 0)), 3);
  // The total catches a key that was added to or dropped from the initial state but is not checked
  // by name above.
  EXPECT_EQ(store().entries().size(), 49u);

  // Second start: the mark is there, nothing is written, even with keys missing.
  store().setInt(keys::kCoins, 5);
  // Counting writes shows that the store was left alone, which comparing a few values could not.
  const auto writes = store().writeCount();
  open();
  EXPECT_EQ(store().writeCount(), writes);
  EXPECT_EQ(store().getInt(keys::kCoins), 5);
}

TEST_F(MainUtilityTest, AMarkedStoreWithMissingKeysGetsNothing) {
  store().setInt(keys::kFirstRun, 3);
  const auto writes = store().writeCount();
  open();
  // Gives the menu a few updates as well, in case something is written after the start.
  frames(3);
  EXPECT_EQ(store().writeCount(), writes);
  EXPECT_FALSE(store().hasKey(keys::kLevelNum));
}

TEST_F(MainUtilityTest, PanelsFollowTheButtons) {
  MainUtility& menu = open();
  menu.playButton();
  EXPECT_TRUE(shown("CarSelection"));
  EXPECT_FALSE(shown("MainMenu"));
  menu.BackMainmenu();
  EXPECT_FALSE(shown("CarSelection"));
  EXPECT_TRUE(shown("MainMenu"));
  menu.playButton();
  menu.LevelSelection();  // no ad facade in this scene: the offer is skipped
  EXPECT_FALSE(shown("CarSelection"));
  EXPECT_TRUE(shown("LevelSelection"));
  menu.Controls_panel();
  EXPECT_TRUE(shown("Controls"));
  menu.OffControls_panel();
  EXPECT_FALSE(shown("Controls"));
  menu.Exit_panel();
  EXPECT_TRUE(shown("Exit"));
  menu.ExitNO();
  EXPECT_FALSE(shown("Exit"));
  // The panel was just hidden, so toggling has to show it.
  menu.ToggleObject(scene().find("Exit", true));
  EXPECT_TRUE(shown("Exit"));
  menu.SetFalse(scene().find("Exit", true));
  EXPECT_FALSE(shown("Exit"));
  menu.SetTrue(nullptr);  // an empty binding does nothing
  // Opening and cancelling the exit panel must not quit; only the confirmation below does.
  EXPECT_FALSE(engine().quitRequested());
  menu.Exit();
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MainUtilityTest, ExitAndControlsPanelsShowAndHideTheRectangleBanner) {
  MainUtility& menu = open();
  auto [facade, rect] = addRectBanner();
  // The menu finds the ad facade through this global instance, so the test is meaningless unless
  // the new one is registered there.
  ASSERT_EQ(carpark::AdsManagerWrapper::Instance, &facade);
  for (auto [show, hide] : {std::pair{&MainUtility::Exit_panel, &MainUtility::ExitNO},
                            {&MainUtility::Controls_panel, &MainUtility::OffControls_panel}}) {
    (menu.*show)();
    EXPECT_EQ(rect.BannerPos, platform::ads::AdPosition::BottomRight);
    EXPECT_EQ(rect.BannerSize.kind, platform::ads::AdSizeKind::MediumRectangle);
    // In the second round the flag is still set from the first hide, so showing the banner has to
    // clear it.
    EXPECT_FALSE(rect.AdHideCalled);
    (menu.*hide)();
    EXPECT_TRUE(rect.AdHideCalled);
  }
}

TEST_F(MainUtilityTest, LoadLevelShowsLoadingAndSwitchesScene) {
  engine().registerScene("Shop", [](platform::Scene& s) { s.createObject("Counter"); });
  MainUtility& menu = open();
  menu.LoadLevel("Shop");
  EXPECT_TRUE(shown("Loading"));
  EXPECT_EQ(scene().name(), "Garage");  // the menu runs on while the next scene is read
  ASSERT_NE(menu.loadOperation(), nullptr);
  // Waits for the background read to finish, so the result does not depend on its speed. The
  // switch itself then happens in the next frame.
  menu.loadOperation()->waitUntilRead();
  frames(1);
  EXPECT_EQ(scene().name(), "Shop");
}

TEST_F(MainUtilityTest, DeveloperKeysOnlyWhenTheRunAllowsThem) {
  auto& input = engine().provide(std::make_unique<platform::Input>());
  open();
  store().setInt(keys::kCoins, 100);
  auto press = [&](platform::Key key) { testsupport::tapKey(world_, input, key); };
  press(platform::Key::E);
  EXPECT_EQ(store().getInt(keys::kCoins), 100);  // a player's run: dead keys

  // Provided after the menu has started, and the next key press already obeys it: the permission
  // is looked up when a key is pressed, not once at the start.
  engine().provide(std::make_unique<carpark::DeveloperSettings>(carpark::DeveloperSettings{true}));
  press(platform::Key::E);
  EXPECT_EQ(store().getInt(keys::kCoins), 100 + 14000);
  // This key wipes the whole store, so it comes last.
  press(platform::Key::H);
  EXPECT_TRUE(store().entries().empty());
  EXPECT_TRUE(log().contains("All saved data deleted"));
}

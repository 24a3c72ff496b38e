// What the garage's screens tell a player, through the real Garage and Shop scenes and
// their buttons: the chosen colour and parts ringed, an owned car marked as such, the buy
// window naming the part and its price, the customise cards and steppers wired, and a
// number plate that looks like one.
#include "GarageFixture.h"
#include "garage/ColorLoader.h"
#include "garage/ColorPicker.h"
#include "garage/NeonColorPicker.h"
#include "garage/T_RingSelection.h"
#include "garage/T_RoofSelection.h"
#include "garage/T_Shop.h"
#include "garage/VehicleSelect.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "state/FirstRun.h"

namespace garagetest {
namespace {

// Works the screens by object path: open() stores a save and loads the scene, press() clicks as a
// player would, and showing(), ringedTile() and text() read back what is visible.
class GarageScreensTest : public GarageTest {
 protected:
  // Writes the save of a returning player, with rim 0 and roof 0 owned, before the scene starts
  // and reads it. The keys are set by hand because initialiseFirstRun is not called here.
  void open(const std::string& sceneName, int car = 0, int coins = 0) {
    store().setInt("FirstRun", 3);
    store().setInt("Car0", 3);
    store().setInt("CarID", car);
    store().setInt("Car" + std::to_string(car), 3);
    store().setInt("Coins", coins);
    store().setInt(std::to_string(car) + "Ring0", 3);
    store().setInt(std::to_string(car) + "Roof0", 3);
    loadAssetScene(sceneName);
  }
  // Hidden objects are found too, so a closed panel can be told from a wrong path, which fails the
  // test.
  platform::SceneObject* at(const std::string& path) {
    platform::SceneObject* o = scene().find(path, /*includeInactive=*/true);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Asks for the whole chain of parents: an active child of a closed panel is not showing.
  bool showing(const std::string& path) {
    platform::SceneObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  // Refuses a hidden button, which no player could touch. A failed ASSERT leaves only this helper,
  // so the calling test goes on with its next line. The frame after the click lets the screen
  // catch up.
  void press(const std::string& path) {
    platform::SceneObject* o = at(path);
    auto* b = o ? o->getComponent<platform::Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on the screen";
    b->click();
    frames(1);
  }
  // The tile a ring stands behind, or "" when it is hidden.
  std::string ringedTile(const std::string& ring, const std::string& row, int count) {
    // The row is a path without its number: with ".../Items/Rim" and i = 6 the tile is "Rim6". A
    // ring belongs to the tile whose anchored position equals its own exactly, so ring and tiles
    // must be laid out from the same anchor.
    platform::SceneObject* r = at(ring);
    if (!r || !r->activeInHierarchy()) return "";
    const auto* rr = r->getComponent<platform::UiRect>();
    for (int i = 0; i < count; ++i) {
      const auto* t = at(row + std::to_string(i))->getComponent<platform::UiRect>();
      if (t->anchoredPosition.x == rr->anchoredPosition.x &&
          t->anchoredPosition.y == rr->anchoredPosition.y)
        return row.substr(row.rfind('/') + 1) + std::to_string(i);
    }
    // The ring is visible but on no tile, which must not be mistaken for a hidden one.
    return "?";
  }
  std::string text(const std::string& path) {
    return at(path)->getComponent<platform::Text>()->text;
  }
};

// The badge and the price exclude each other: car 0 shows the first, car 1 the second until it is
// bought.
TEST_F(GarageScreensTest, AnOwnedCarShowsOwnedWhereALockedOneShowsItsPrice) {
  open("Garage", 0, 5000);
  EXPECT_TRUE(showing("/Canvas/CarSelection/MainMenu/Owned"));
  EXPECT_FALSE(showing("/Canvas/CarSelection/Price"));
  press("/Canvas/CarSelection/SelectButtons/Next");
  EXPECT_FALSE(showing("/Canvas/CarSelection/MainMenu/Owned"));
  EXPECT_TRUE(showing("/Canvas/CarSelection/Price"));
  EXPECT_EQ(text("/Canvas/CarSelection/Price/Amount"), "1000 $");
  press("/Canvas/CarSelection/MainMenu/Buy");
  EXPECT_EQ(store().getInt("Car1"), 3);
  EXPECT_TRUE(showing("/Canvas/CarSelection/MainMenu/Owned"))
      << "bought: the badge replaces the price";
  EXPECT_FALSE(showing("/Canvas/CarSelection/Price"));
}

TEST_F(GarageScreensTest, TheChosenPaintAndNeonAreRingedAndFollowEveryWayOfChoosing) {
  open("Garage", 0);
  press("/Canvas/CarSelection/MainMenu/Customize");
  const std::string paint = "/Canvas/Customize/Colours/PaintRing";
  const std::string paints = "/Canvas/Customize/Colours/Paint";
  const std::string neon = "/Canvas/Customize/Colours/NeonRing";
  const std::string neons = "/Canvas/Customize/Colours/Neon";
  EXPECT_EQ(ringedTile(neon, neons, 8), "Neon0") << "no neon stored: the first one is lit";
  press(paints + "3");
  EXPECT_EQ(ringedTile(paint, paints, 8), "Paint3");
  press(neons + "5");
  EXPECT_EQ(ringedTile(neon, neons, 8), "Neon5");
  // The panel's steppers walk the car's paint; the ring goes along, and the car keeps it.
  press("/Canvas/Customize/Colours/PaintNext");
  // The steppers start from the paint picked by button: 3 goes up to 4, then two steps back end at
  // 2.
  EXPECT_EQ(ringedTile(paint, paints, 8), "Paint4");
  press("/Canvas/Customize/Colours/PaintPrevious");
  press("/Canvas/Customize/Colours/PaintPrevious");
  EXPECT_EQ(ringedTile(paint, paints, 8), "Paint2");
  // The steppers write the shared index and the car's own key; with only the first, the car would
  // come back in its old colour.
  EXPECT_EQ(store().getInt("CarColor"), 2);
  EXPECT_EQ(store().getInt("CarColor0"), 2) << "the car is placed in this colour next time";
  // Another car brings its own choice.
  store().setInt("Car1", 3);
  // Car 0 has neon 5 ringed at this point. A panel that kept its old ring instead of reading the
  // new car's key would still show Neon5.
  store().setInt("NeonColor1", 2);
  press("/Canvas/Customize/Back");
  press("/Canvas/CarSelection/SelectButtons/Next");
  press("/Canvas/CarSelection/MainMenu/Customize");
  EXPECT_EQ(ringedTile(neon, neons, 8), "Neon2");
}

TEST_F(GarageScreensTest, TheCustomisePanelShowsOneCardAtATimeAndTheTabsSwitchThem) {
  open("Garage", 0);
  // Stored after the scene has started, so the level text below proves that the value is read when
  // the panel opens, not at load.
  store().setInt("Engine0", 3);
  press("/Canvas/CarSelection/MainMenu/Customize");
  EXPECT_TRUE(showing("/Canvas/Customize/Colours"));
  EXPECT_FALSE(showing("/Canvas/Customize/Upgrades"));
  press("/Canvas/Customize/Colours/UpgradesTab");
  EXPECT_TRUE(showing("/Canvas/Customize/Upgrades"));
  EXPECT_FALSE(showing("/Canvas/Customize/Colours"));
  EXPECT_EQ(text("/Canvas/Customize/Upgrades/EngineLevel"), "3 /10") << "loaded as it opens";
  press("/Canvas/Customize/Upgrades/PaintTab");
  EXPECT_TRUE(showing("/Canvas/Customize/Colours"));
  EXPECT_FALSE(showing("/Canvas/Customize/Upgrades"));
}

// Selecting a locked part only fills the window; the ring stays on the fitted part until BuyItem.
TEST_F(GarageScreensTest, TheFittedPartIsRingedAndTheBuyWindowNamesThePartAndItsPrice) {
  open("Shop", 3, 5000);
  const std::string rims = "/Canvas/Shop/Items/Rim";
  EXPECT_EQ(ringedTile("/Canvas/Shop/Items/RimRing", rims, 11), "Rim0");
  EXPECT_EQ(ringedTile("/Canvas/Shop/Items/RoofRing", "/Canvas/Shop/Items/Roof", 5), "Roof0");
  press(rims + "6");
  EXPECT_TRUE(showing("/Canvas/Shop/BuyWindow"));
  EXPECT_EQ(text("/Canvas/Shop/BuyWindow/Title"), "Buy Turbine rims for");
  EXPECT_EQ(text("/Canvas/Shop/BuyWindow/Price"), "400 $");
  EXPECT_EQ(ringedTile("/Canvas/Shop/Items/RimRing", rims, 11), "Rim0") << "not bought yet";
  // Another locked part while the window is open: the window follows it.
  press("/Canvas/Shop/Items/Roof2");
  EXPECT_EQ(text("/Canvas/Shop/BuyWindow/Title"), "Buy Box roof for");
  EXPECT_EQ(text("/Canvas/Shop/BuyWindow/Price"), "400 $");
  press("/Canvas/Shop/Items/Spoiler3");
  EXPECT_EQ(text("/Canvas/Shop/BuyWindow/Title"), "Buy Ducktail spoiler for");
  // Buys the part named last. Only the spoiler's 600 is taken, so 4400 coins remain, and neither
  // the rim nor the roof looked at before is charged.
  press("/Canvas/Shop/BuyWindow/BuyItem");
  EXPECT_EQ(ringedTile("/Canvas/Shop/Items/SpoilerRing", "/Canvas/Shop/Items/Spoiler", 5),
            "Spoiler3");
  EXPECT_EQ(store().getInt("Coins"), 5000 - 600);
}

// The free bare roof carries no padlock, neither for a new player nor for a save made before
// it came owned; touching it just takes the roof off.
TEST_F(GarageScreensTest, TheBareRoofTileHasNoPadlock) {
  for (const bool oldSave : {false, true}) {
    SCOPED_TRACE(oldSave ? "old save" : "new player");
    // Clears what the first round stored, or the second would start with its owned parts.
    store().deleteAll();
    store().setInt("CarID", 3);
    store().setInt("Car3", 3);
    // Another roof is fitted at first, so the 0 expected at the end has to come from the press.
    store().setInt("3RoofID", 1);
    if (oldSave) {
      store().setInt("FirstRun", 3);
      // A save with FirstRun already set gets its bare roof from this call; a new player gets it
      // from initialiseFirstRun.
      carpark::fillStockRoofs(store());
    } else {
      carpark::initialiseFirstRun(store());
    }
    loadAssetScene("Shop");
    EXPECT_FALSE(showing("/Canvas/Shop/Items/Roof0/Lock"));
    EXPECT_TRUE(showing("/Canvas/Shop/Items/Roof1/Lock"));
    press("/Canvas/Shop/Items/Roof0");
    EXPECT_FALSE(showing("/Canvas/Shop/BuyWindow"));
    EXPECT_EQ(store().getInt("3RoofID"), 0);
  }
}

TEST_F(GarageScreensTest, ThePlateReadsAsAPlateAndItsPreviewIsTheChooser) {
  auto plate = engine().find<platform::Assets>()->get<platform::Texture>("PlateDefault");
  ASSERT_NE(plate, nullptr);
  // The lookups below use the fixed size, so a picture of another size must stop the test here
  // rather than be read out of bounds.
  ASSERT_EQ(plate->width(), 260);
  ASSERT_EQ(plate->height(), 60);
  const std::vector<uint8_t>& px = plate->pixels();
  // Four bytes a pixel, row after row: (12, 30) starts at byte (30 * 260 + 12) * 4 = 31248. Index
  // 0 is red and 2 is blue.
  auto pixel = [&](int x, int y) { return &px[static_cast<size_t>((y * 260 + x) * 4)]; };
  EXPECT_LT(pixel(0, 30)[0], 60) << "a dark rim";
  // Compares two channels of one pixel, so the test holds for any clear blue, not just one shade.
  EXPECT_GT(pixel(12, 30)[2], 2 * pixel(12, 30)[0]) << "a blue band at the left";
  // Across the middle: white plate and dark letters, in runs of both.
  int ink = 0, white = 0, changes = 0;
  bool wasInk = false;
  for (int x = 30; x < 256; ++x) {
    const bool dark = pixel(x, 30)[0] < 100;
    // Red from 100 to 220 counts as neither ink nor white, which leaves room for the soft edges of
    // letters.
    ink += dark, white += pixel(x, 30)[0] > 220;
    // The first column has no neighbour to compare with, so it never counts as a change.
    changes += x > 30 && dark != wasInk;
    wasInk = dark;
  }
  EXPECT_GT(ink, 20);
  EXPECT_GT(white, 100);
  // Each dark run between white gives two changes, so ten stand for about five strokes; a single
  // block would give two.
  EXPECT_GE(changes, 10) << "several letters, not one block";

  open("Garage", 0);
  press("/Canvas/CarSelection/MainMenu/Customize");
  // Without a picker on this system the tap does nothing and says so nowhere.
  press("/Canvas/Customize/PlatePreview/Picture");
  // Read after the tap, so a message put in place of the hint would fail here.
  EXPECT_EQ(text("/Canvas/Customize/PlatePreview/Hint"), "Drop PNG/JPEG files in the Plate folder");
}

}  // namespace
}  // namespace garagetest

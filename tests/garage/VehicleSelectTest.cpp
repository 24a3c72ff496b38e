/*
 * Checks browsing, buying, choosing and customising cars in the garage. Browsing stores the car on
 * show in CarID at once, locked or not, so the earlier choice has to be put back when the garage
 * is left or the selection hidden. A car is owned when its key holds 3. Changing the car also
 * replaces the one in the scene, so the tests step a frame before they look there.
 */
#include "GarageFixture.h"
#include "garage/T_Money.h"
#include "garage/VehicleSelect.h"
#include "platform/ui/Text.h"

namespace garagetest {
namespace {

using carpark::VehicleSelect;

class VehicleSelectTest : public GarageTest {
 protected:
  // CarID is left alone, so a test can store one of its own before calling this.
  void open(int coins = 0) {
    store().setInt("FirstRun", 3);
    store().setInt("Car0", 3);
    store().setInt("Coins", coins);
    loadAssetScene("Garage");
  }
  VehicleSelect& select() { return the<VehicleSelect>(); }
  // Goes by the Player tag, so it names the car really standing in the scene and not the one the
  // selection's ID claims. Empty when there is none.
  std::string carName() {
    auto* car = scene().findWithTag("Player");
    return car ? car->name() : "";
  }
};

TEST_F(VehicleSelectTest, AFreshStartShowsTheFreeCarZeroUnlocked) {
  // Loaded without open(), so that the garage itself has to write the first-run values checked
  // below.
  loadAssetScene("Garage");
  EXPECT_EQ(store().getInt("Car0"), 3);
  EXPECT_EQ(store().getInt("FirstRun"), 3);
  EXPECT_EQ(carName(), "Car0");
  EXPECT_FALSE(select().Lock->activeSelf());
  EXPECT_EQ(select().vehiclePriceText->text, "0 $");
}

TEST_F(VehicleSelectTest, NextAndPreviousStopAtTheEndsAndPlaceTheCarAgain) {
  open();
  select().PrevCar();
  frames(1);
  EXPECT_EQ(select().ID, 0);
  EXPECT_EQ(store().getInt("CarID"), 0);
  // More than one tagged car would mean that placing the car again left the old one behind.
  EXPECT_EQ(scene().findAllWithTag("Player").size(), 1u);
  const int last = static_cast<int>(select().vehicles.size()) - 1;
  // From car 0 this is three steps more than it takes to reach the last car, so the extra ones
  // must be held at the end.
  for (int i = 0; i < last + 3; ++i) {
    select().NextCar();
    frames(1);
  }
  EXPECT_EQ(select().ID, last);
  EXPECT_EQ(store().getInt("CarID"), last) << "CarID follows the car on show";
  EXPECT_EQ(carName(), "Car" + std::to_string(last));
  EXPECT_EQ(scene().findAllWithTag("Player").size(), 1u) << "the old car is removed";
  EXPECT_TRUE(select().Lock->activeSelf());
  EXPECT_TRUE(select().Buy->activeSelf());
}

TEST_F(VehicleSelectTest, BuyingAtTheExactPriceLeavesZero) {
  open(1000);
  select().NextCar();  // car 1, 1000 coins
  frames(1);
  ASSERT_EQ(select().Values[1], 1000);
  // A balance equal to the price is enough for a car, unlike an upgrade step, which needs one coin
  // more.
  select().BuyCar();
  EXPECT_EQ(store().getInt("Car1"), 3);
  EXPECT_EQ(store().getInt("Coins"), 0);
  EXPECT_EQ(select().tMoney->totalMoneyText->text, "0 $");
  EXPECT_FALSE(select().Lock->activeSelf());
  EXPECT_FALSE(select().Buy->activeSelf());
  EXPECT_FALSE(select().Shop->activeSelf());
}

TEST_F(VehicleSelectTest, OneCoinShortOnlyOpensTheShopWindow) {
  open(999);
  select().NextCar();
  frames(1);
  select().BuyCar();
  EXPECT_EQ(store().getInt("Car1"), 0);
  EXPECT_EQ(store().getInt("Coins"), 999);
  EXPECT_TRUE(select().Shop->activeSelf());
  EXPECT_TRUE(select().Lock->activeSelf());
}

TEST_F(VehicleSelectTest, ALockedCarIsNeverLeftChosen) {
  open();
  // Stored after the garage has loaded, so ownership must be read from the store later than that
  // for car 2 to count as owned.
  store().setInt("Car2", 3);
  select().NextCar();
  select().NextCar();
  frames(1);
  select().SelectCar();  // car 2, owned
  select().NextCar();    // car 3, locked
  frames(1);
  select().SelectCar();
  EXPECT_EQ(store().getInt("CarID"), 3) << "browsing stores the car on show";
  // Loading another scene takes the selection down. The refused SelectCar() on car 3 must not have
  // replaced car 2 as the choice to go back to.
  loadScene("Elsewhere", [](platform::Scene&) {});
  EXPECT_EQ(store().getInt("CarID"), 2) << "leaving puts back the car chosen before";
}

TEST_F(VehicleSelectTest, HidingTheSelectionWithALockedCarOnShowPutsTheChoiceBack) {
  open();
  select().NextCar();  // car 1, locked
  frames(1);
  EXPECT_EQ(store().getInt("CarID"), 1);
  select().object().setActive(false);  // the menu's BACK or NEXT
  // Checked before a frame has run: the key must be right as soon as the object goes inactive,
  // while the car on the stage is given a frame to follow.
  EXPECT_EQ(store().getInt("CarID"), 0);
  frames(1);
  EXPECT_EQ(carName(), "Car0") << "the stage shows the car the game keeps, not the locked one";
  EXPECT_EQ(scene().findAllWithTag("Player").size(), 1u);
  select().object().setActive(true);
  select().SelectCar();
  EXPECT_EQ(store().getInt("CarID"), 0) << "a locked car is never chosen";
}

TEST_F(VehicleSelectTest, ABadStoredCarShowsCarZero) {
  // No car has this number, so using it as an index would read past the vehicle list.
  store().setInt("CarID", 42);
  open();
  EXPECT_EQ(select().ID, 0);
  EXPECT_EQ(carName(), "Car0");
}

TEST_F(VehicleSelectTest, CustomiseOpensOnlyForOwnedCars) {
  // Only car 0 is owned here, so the first try, with car 1 on show, must be refused and the
  // second, back on car 0, must open the menu.
  open();
  select().NextCar();
  frames(1);
  select().OpenCustomizeMenu();
  EXPECT_FALSE(select().customizeMenu->activeSelf());
  select().PrevCar();
  frames(1);
  select().OpenCustomizeMenu();
  EXPECT_TRUE(select().customizeMenu->activeSelf());
  EXPECT_FALSE(select().mainMenu->activeSelf());
  EXPECT_FALSE(select().selectButtons->activeSelf());
  select().CloseCustomizeMenu();
  EXPECT_TRUE(select().mainMenu->activeSelf());
}

}  // namespace
}  // namespace garagetest

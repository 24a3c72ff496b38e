/*
 * Checks how rims, roofs and spoilers are chosen, bought and fitted, mostly in the real Shop
 * scene. A test fills the preference store, loads the scene and calls the selection components and
 * the shop directly, without going through buttons. It then compares the stored keys with the
 * parts, padlocks and windows that are active. Keys start with the car number, so "3Ring3" is rim
 * 3 of car 3, and the value 3 marks an item as owned.
 */
#include "GarageFixture.h"
#include "garage/T_Money.h"
#include "garage/T_RingSelection.h"
#include "garage/T_Rings.h"
#include "garage/T_Roof.h"
#include "garage/T_RoofSelection.h"
#include "garage/T_Shop.h"
#include "garage/T_Spoiler.h"
#include "state/FirstRun.h"
#include "garage/T_SpoilerSelection.h"
#include "platform/ui/Text.h"

namespace garagetest {
namespace {

// One hidden object is enough to fail, and a rim without objects counts as not shown.
bool shown(const carpark::T_Rings::Objects& rim) {
  for (auto& o : rim)
    if (!o->activeSelf()) return false;
  return !rim.empty();
}
// True for an empty rim too, unlike shown().
bool hidden(const carpark::T_Rings::Objects& rim) {
  for (auto& o : rim)
    if (o->activeSelf()) return false;
  return true;
}

class AccessoryTest : public GarageTest {
 protected:
  // Everything is stored before the load, because loadAssetScene runs the first frame and the
  // start steps with it. A value stored after this call reaches only code that reads the store
  // later.
  void openShop(int car, int coins) {
    store().setInt("CarID", car);
    store().setInt("Car" + std::to_string(car), 3);
    store().setInt("Coins", coins);
    carpark::initialiseFirstRun(store());  // the stock parts of every car, around the above
    loadAssetScene("Shop");
  }
  carpark::T_Rings& rings() {
    return *scene().findWithTag("Player")->getComponent<carpark::T_Rings>();
  }
  carpark::T_Shop& shop() { return the<carpark::T_Shop>(); }
};

// Nothing is bought here, so selecting alone puts the rim on the car. Going from 7 to 2 makes the
// loop prove that the earlier choice is taken off again.
TEST_F(AccessoryTest, ChoosingARimHidesEveryOtherRim) {
  openShop(3, 5000);
  auto& sel = the<carpark::T_RingSelection>();
  sel.SelectRing(7);
  EXPECT_TRUE(shown(*rings().ring(7)));
  sel.SelectRing(2);
  EXPECT_TRUE(shown(*rings().ring(2)));
  for (int k = 0; k <= 10; ++k)
    if (k != 2) {
      EXPECT_TRUE(hidden(*rings().ring(k))) << "rim " << k;
    }
}

// The ids 11 and -1 lie just past either end of 0 to 10; rim 0 must stay on for both.
TEST_F(AccessoryTest, SetRingOutsideTheRimsChangesNothing) {
  openShop(0, 0);
  for (int id : {11, -1}) {
    rings().SetRing(id, true);
    EXPECT_TRUE(shown(*rings().ring(0)));
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(hidden(*rings().ring(k)));
  }
}

TEST_F(AccessoryTest, BuyingARimAtItsExactPrice) {
  openShop(3, 300);
  // Stops the test if the price list changes, since 300 coins would then no longer be the exact
  // price.
  ASSERT_EQ(shop().ringPrice[3], 300);
  the<carpark::T_RingSelection>().SelectRing(3);
  EXPECT_TRUE(shop().shopWindow->activeSelf());
  EXPECT_EQ(shop().carID, 3);
  shop().BuyItem();
  EXPECT_EQ(store().getInt("Coins"), 0);
  EXPECT_EQ(store().getInt("3Ring3"), 3);
  EXPECT_EQ(store().getInt("3RingID"), 3);
  EXPECT_FALSE(shop().ringLocks[3]->activeSelf());
  EXPECT_FALSE(shop().shopWindow->activeSelf());
  EXPECT_EQ(store().getInt("0Ring3"), 0) << "the same rim on another car stays locked";
}

// With 299 coins for a 300 coin rim, BuyItem must leave the coins and the fitted rim alone and
// swap the buy window for the offer.
TEST_F(AccessoryTest, OneCoinShortOpensTheOfferWindow) {
  openShop(3, 299);
  the<carpark::T_RingSelection>().SelectRing(3);
  shop().BuyItem();
  EXPECT_EQ(store().getInt("Coins"), 299);
  EXPECT_EQ(store().getInt("3Ring3"), 0);
  EXPECT_EQ(store().getInt("3RingID"), 0);
  EXPECT_TRUE(shop().tMoney->showOfferWindow->activeSelf());
  EXPECT_FALSE(shop().shopWindow->activeSelf());
  EXPECT_TRUE(shop().ringLocks[3]->activeSelf());
}

TEST_F(AccessoryTest, OwnershipIsTheCarOnShows) {
  openShop(1, 0);
  store().setInt("0Ring4", 3);  // owned by car 0 only
  auto& stale = scene().createObject("OldCar").addComponent<carpark::T_Rings>();
  stale.carID = 0;
  auto& sel = the<carpark::T_RingSelection>();
  // Points the selection at a component of car 0, which owns rim 4. If it were used as it stands,
  // the rim would count as owned; SelectRing has to look up the car on show again.
  sel.rings = &stale;
  sel.SelectRing(4);
  EXPECT_EQ(sel.rings.get(), &rings());
  EXPECT_EQ(store().getInt("1RingID"), 0) << "car 1 does not own rim 4";
  EXPECT_TRUE(shop().shopWindow->activeSelf());
}

TEST_F(AccessoryTest, AnOwnedSpoilerIsFittedAtOnceAndTheWindowCloses) {
  openShop(2, 0);
  store().setInt("2Spoiler3", 3);
  // Opened by hand so that its closing can be seen.
  shop().ShowWindow(true);
  the<carpark::T_SpoilerSelection>().SelectSpoiler(3);
  EXPECT_EQ(store().getInt("2SpoilerID"), 3);
  EXPECT_FALSE(shop().shopWindow->activeSelf());
  auto& sp = *scene().findWithTag("Player")->getComponent<carpark::T_Spoiler>();
  for (size_t k = 0; k < sp.Spoilers.size(); ++k)
    EXPECT_EQ(sp.Spoilers[k]->activeSelf(), k == 3) << k;
}

TEST_F(AccessoryTest, RoofZeroIsFittedAndOwnedFromTheStart) {
  openShop(0, 0);
  // A missing key also reads as 0, so another roof is stored first; only a real write by
  // SelectRoof(0) can bring the 0 back.
  store().setInt("0RoofID", 2);  // another roof chosen before
  auto& roof = *scene().findWithTag("Player")->getComponent<carpark::T_Roof>();
  EXPECT_TRUE(roof.Roofs[0]->activeSelf());
  EXPECT_FALSE(shop().roofLocks[0]->activeSelf()) << "the bare roof is bought on the first run";
  EXPECT_TRUE(shop().roofLocks[1]->activeSelf());
  the<carpark::T_RoofSelection>().SelectRoof(0);
  EXPECT_FALSE(shop().shopWindow->activeSelf()) << "nothing to buy";
  EXPECT_EQ(store().getInt("0RoofID"), 0);
}

TEST_F(AccessoryTest, LocksAndLabelsFollowTheCarOnShow) {
  openShop(4, 0);
  store().setInt("4Ring5", 3);
  // Rim 5 was stored after the scene started, so its padlock opens only once the locks are read
  // again.
  the<carpark::T_RingSelection>().UpdateLocks();
  EXPECT_FALSE(shop().ringLocks[0]->activeSelf());
  EXPECT_FALSE(shop().ringLocks[5]->activeSelf());
  EXPECT_TRUE(shop().ringLocks[6]->activeSelf());
  EXPECT_EQ(shop().ringPriceTexts[3]->text, "300");
}

// No shop takes part: the car's own components read the keys of car 3 as they start and fit the
// parts.
TEST_F(AccessoryTest, AStartedCarShowsWhatIsFittedWherever) {
  store().setInt("3RingID", 7);
  store().setInt("3SpoilerID", 2);
  store().setInt("3RoofID", 4);
  loadScene("Day_Car", [](platform::Scene&) {});
  auto* car = spawnCar(3);
  frames(1);
  auto& r = *car->getComponent<carpark::T_Rings>();
  EXPECT_TRUE(shown(*r.ring(7)));
  for (int k = 0; k <= 10; ++k)
    if (k != 7) {
      EXPECT_TRUE(hidden(*r.ring(k))) << k;
    }
  EXPECT_TRUE(car->getComponent<carpark::T_Spoiler>()->Spoilers[2]->activeSelf());
  EXPECT_TRUE(car->getComponent<carpark::T_Roof>()->Roofs[4]->activeSelf());
  EXPECT_FALSE(car->getComponent<carpark::T_Roof>()->Roofs[0]->activeSelf());
}

}  // namespace
}  // namespace garagetest

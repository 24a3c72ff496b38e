// Each purchase path (car, upgrade, accessory) checks and spends the stored balance, so a
// reward given after the wallet loaded is counted and never written over.
#include <string>

#include "GarageFixture.h"
#include "garage/T_Money.h"
#include "garage/T_Shop.h"
#include "garage/UpgradeSystem.h"
#include "garage/VehicleSelect.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "state/Developer.h"
#include "state/Keys.h"
#include "support/KeyTap.h"

namespace garagetest {
namespace {

using carpark::T_Money;

// Each test begins with the garage loaded and 1000 coins stored, so the wallet already holds 1000
// in memory when a test changes the store behind it.
class WalletTest : public GarageTest {
 protected:
  void SetUp() override {
    store().setInt("FirstRun", 3);
    store().setInt("Car0", 3);
    store().setInt("Coins", 1000);
    loadAssetScene("Garage");
  }
  // Looked up on each call, so it follows a change of scene to the wallet of the new one.
  T_Money& wallet() { return the<T_Money>(); }
};

TEST_F(WalletTest, ShowsTheStoredBalanceAtStart) {
  EXPECT_EQ(wallet().totalMoney, 1000);
  EXPECT_EQ(wallet().totalMoneyKey, "Coins");
  EXPECT_EQ(wallet().totalMoneyText->text, "1,000 $");
}

TEST_F(WalletTest, ChangeAndSetMoneyBothAdd) {
  // The wallet still remembers 1000. The sum has to start from the store, so 100 + 250 gives 350
  // and not 1250.
  store().setInt("Coins", 100);
  wallet().ChangeMoney(250);
  EXPECT_EQ(wallet().totalMoney, 350);
  EXPECT_EQ(store().getInt("Coins"), 350);
  // Despite its name this adds to the balance: 350 + 250 gives 600.
  wallet().SetMoney(250);
  EXPECT_EQ(store().getInt("Coins"), 600);
  EXPECT_EQ(wallet().totalMoneyText->text, "600 $");
}

TEST_F(WalletTest, DeveloperKeysOnlyWithTheDeveloperSetting) {
  // The wallet alone (the garage scene's menu has developer keys of its own).
  loadScene("WalletOnly",
            [](platform::Scene& s) { s.createObject("Wallet").addComponent<T_Money>(); });
  // The engine takes ownership and hands back a reference, which is used to tap the keys.
  auto& input = engine().provide(std::make_unique<platform::Input>());
  auto press = [&](platform::Key key) { testsupport::tapKey(world_, input, key); };
  press(platform::Key::E);
  EXPECT_EQ(store().getInt("Coins"), 1000) << "a player's E is only a key";
  auto& dev = engine().provide(std::make_unique<carpark::DeveloperSettings>());
  dev.enabled = true;
  press(platform::Key::E);
  EXPECT_EQ(store().getInt("Coins"), 1001000);
  EXPECT_EQ(wallet().totalMoney, 1001000) << "and the wallet shows it";
  press(platform::Key::H);
  // A missing key reads as 0, so only hasKey() can tell a removed balance from one set to zero.
  EXPECT_FALSE(store().hasKey("Coins"));
}

// (balance the wallet loaded, stored balance after a reward, price, paid?) for each path.
struct Case {
  // Forced into the wallet's field to put it out of step with the store. It must have no effect on
  // the outcome.
  int inMemory;
  int stored;
  int price;
  // True when stored >= price.
  bool paysAtLeast;  // cars and accessories
  // True when stored > price, so it differs from paysAtLeast only where the two are equal, as with
  // 1100 for 1100.
  bool paysExceeds;  // upgrades
};
// In the first two rows the remembered 1000 would not cover the price but the stored 1100 does. In
// the last, the remembered 5000 would cover 300 but the stored 200 does not.
constexpr Case kCases[] = {
    {1000, 1100, 1100, true, false},  // the reward makes it exactly enough
    {1000, 1100, 1099, true, true},
    {1000, 1100, 1101, false, false},
    {5000, 200, 300, false, false},  // spent elsewhere: the memory must not pay
};

TEST_F(WalletTest, CarPurchaseUsesTheStoredBalance) {
  auto& select = the<carpark::VehicleSelect>();
  for (const Case& c : kCases) {
    wallet().totalMoney = c.inMemory;
    store().setInt("Coins", c.stored);
    // Locked again for each case; otherwise the car bought in the first two would still count as
    // owned in the third.
    store().setInt("Car1", 0);
    select.ID = 1;
    select.Values[1] = c.price;
    select.BuyCar();
    EXPECT_EQ(store().getInt("Car1") == 3, c.paysAtLeast) << c.stored << " for " << c.price;
    EXPECT_EQ(store().getInt("Coins"), c.paysAtLeast ? c.stored - c.price : c.stored);
    EXPECT_GE(store().getInt("Coins"), 0);
  }
}

TEST_F(WalletTest, UpgradeStepUsesTheStoredBalance) {
  auto& up = the<carpark::UpgradeSystem>();
  for (const Case& c : kCases) {
    wallet().totalMoney = c.inMemory;
    store().setInt("Coins", c.stored);
    store().setInt("Engine0", 0);
    // Takes in the level just set back to 0, which the paid second case had raised to 1. The price
    // is set afterwards, so that nothing in the load can undo it.
    up.LoadUpgrade();
    up.enginePrice[0] = c.price;
    up.EngineUpgrade();
    EXPECT_EQ(store().getInt("Engine0"), c.paysExceeds ? 1 : 0) << c.stored << " for " << c.price;
    EXPECT_EQ(store().getInt("Coins"), c.paysExceeds ? c.stored - c.price : c.stored);
  }
}

TEST_F(WalletTest, AccessoryPurchaseUsesTheStoredBalance) {
  // This shop is built by hand, so its wallet and prices must be filled in before anything is
  // bought.
  auto& holder = scene().createObject("ShopHolder");
  auto& shop = holder.addComponent<carpark::T_Shop>();
  shop.tMoney = &wallet();
  shop.ringPrice = {0, 0, 0};
  for (const Case& c : kCases) {
    wallet().totalMoney = c.inMemory;
    store().setInt("Coins", c.stored);
    // The key joins the 0 and 2 given to choose() around the item type's name; 3 in it marks the
    // item as owned.
    store().setInt("0Ring2", 0);
    shop.ringPrice[2] = c.price;
    // BuyItem() takes no arguments and buys what was chosen last, so this must come first.
    shop.choose(carpark::ItemType::Ring, 0, 2);
    shop.BuyItem();
    EXPECT_EQ(store().getInt("0Ring2") == 3, c.paysAtLeast) << c.stored << " for " << c.price;
    EXPECT_EQ(store().getInt("Coins"), c.paysAtLeast ? c.stored - c.price : c.stored);
  }
}

}  // namespace
}  // namespace garagetest

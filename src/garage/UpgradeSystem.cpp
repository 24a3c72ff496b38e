/*
 * Runs three upgrade tracks through one set of code: track() gathers the level, prices, labels,
 * bar and save key of one track, and buyStep and showTrack work on that bundle. LoadUpgrade reads
 * the chosen car's levels into the fields that buyStep later checks and raises, so it must run
 * again after the chosen car changes, or a purchase would store a level counted from another car.
 * OpenUpgrade reloads them each time it toggles the menu.
 */
#include "garage/UpgradeSystem.h"

#include "garage/GarageRules.h"
#include "garage/GarageStore.h"
#include "garage/T_Money.h"
#include "garage/VehicleSelect.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"
#include "state/SaveTogether.h"

namespace carpark {

// Points into the component's own fields and widgets, so a bundle is made for each call and not
// kept; changing *level changes the component.
struct UpgradeSystem::Track {
  int* level;
  const std::vector<int>* prices;
  platform::Text* levelText;
  platform::Text* priceText;
  platform::Image* bar;
  std::string (*key)(int car);
};

UpgradeSystem::Track UpgradeSystem::track(int which) {
  switch (which) {
    case 0:
      return {&tEngine,        &enginePrice, EngineTXT.get(), enginePriceText.get(),
              engineBar.get(), &keys::engine};
    case 1:
      return {&tSpeed,        &speedPrice, SpeedTXT.get(), speedPriceText.get(),
              speedBar.get(), &keys::speed};
    default:
      return {&tBrake,        &brakePrice, BrakeTXT.get(), brakePriceText.get(),
              brakeBar.get(), &keys::brake};
  }
}

void UpgradeSystem::onStart() {
  if (!tMoney) tMoney = scene().findComponent<T_Money>();
  LoadUpgrade();
}

void UpgradeSystem::showTrack(const Track& t) {
  if (t.levelText) t.levelText->text = levelText(*t.level, maxUpgradeLevel);
  if (t.priceText)
    t.priceText->text =
        upgradePriceText(*t.level, t.prices->data(), static_cast<int>(t.prices->size()));
  // Level 3 of 10 fills 0.3 of the bar; the check on maxUpgradeLevel keeps the division from
  // having a zero divisor.
  if (t.bar && maxUpgradeLevel > 0)
    t.bar->setFillAmount(static_cast<float>(*t.level) / static_cast<float>(maxUpgradeLevel));
}

void UpgradeSystem::LoadUpgrade() {
  for (int i = 0; i < 3; ++i) {
    Track t = track(i);
    *t.level = clampUpgradeLevel(readInt(*this, t.key(chosenCar(*this))), maxUpgradeLevel);
  }
  if (auto* m = tMoney.get()) {
    m->refresh();
    m->UpdateDisplay();
  }
  for (int i = 0; i < 3; ++i) showTrack(track(i));
}

void UpgradeSystem::buyStep(const Track& t) {
  if (*t.level >= maxUpgradeLevel) return;
  if (*t.level < 0 || static_cast<size_t>(*t.level) >= t.prices->size()) return;
  // The price paid and the thing bought: one transaction.
  const SaveTogether purchase(prefsOf(*this));
  // The current level is the index of the next step's price: at level 3, entry 3 pays for the step
  // to 4.
  const int price = (*t.prices)[static_cast<size_t>(*t.level)];
  bool paid = false;
  // The panel may be used before its own start step ran (opened straight from a button).
  if (!tMoney) tMoney = scene().findComponent<T_Money>(/*includeInactive=*/true);
  if (T_Money* m = tMoney.get()) {
    paid = m->spend(price, PriceRule::Exceeds);
  } else if (auto left = afterSpend(readInt(*this, keys::kCoins), price, PriceRule::Exceeds)) {
    // With no wallet in the scene, the stored balance is charged directly under the same price
    // rule.
    writeInt(*this, keys::kCoins, *left);
    paid = true;
  }
  // Leaves before the level is raised or stored, so a refused payment changes no upgrade.
  if (!paid) {
    if (auto* shop = Shop.get()) shop->setActive(true);
    return;
  }
  *t.level += 1;
  writeInt(*this, t.key(chosenCar(*this)), *t.level);
  if (auto* m = tMoney.get()) m->UpdateDisplay();
  showTrack(t);
  if (auto* s = boxSound.get()) s->play();
}

void UpgradeSystem::EngineUpgrade() {
  buyStep(track(0));
}

void UpgradeSystem::SpeedUpgrade() {
  buyStep(track(1));
}

void UpgradeSystem::BrakeUpgrade() {
  buyStep(track(2));
}

void UpgradeSystem::ToggleUpgradeMenu(platform::SceneObject* target) {
  if (!target || readInt(*this, keys::car(chosenCar(*this))) != kYes) return;
  target->setActive(!target->activeSelf());
}

void UpgradeSystem::OpenUpgrade() {
  auto* select = scene().findComponent<VehicleSelect>();
  if (!select || !select->owned(select->ID)) return;
  if (auto* m = upgradeMenu.get()) m->setActive(!m->activeSelf());
  // Both objects are flipped, not set, so the menu and the controls alternate only if they start
  // in opposite states.
  if (auto* c = controlls.get()) c->setActive(!c->activeSelf());
  LoadUpgrade();
}

}  // namespace carpark

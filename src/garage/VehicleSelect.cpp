#include "garage/VehicleSelect.h"

#include <string>

#include "garage/GarageStore.h"
#include "garage/PlateFolder.h"
#include "garage/T_Money.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Instantiate.h"
#include "platform/ui/Text.h"
#include "state/FirstRun.h"
#include "state/Keys.h"
#include "state/SaveTogether.h"

namespace carpark {

namespace {
void show(const platform::Ref<platform::SceneObject>& o, bool visible) {
  if (auto* p = o.get()) p->setActive(visible);
}
}  // namespace

bool VehicleSelect::owned(int id) const {
  return id >= 0 && readInt(*this, keys::car(id)) == kYes;
}

int VehicleSelect::validCar(int id) const {
  if (id >= 0 && static_cast<size_t>(id) < vehicles.size()) return id;
  platform::logWarning("VehicleSelect: CarID " + std::to_string(id) + " has no car on '" +
                       object().path() + "', showing car 0");
  return 0;
}

void VehicleSelect::onStart() {
  if (!tMoney) tMoney = scene().findComponent<T_Money>();
  if (auto* store = prefsOf(*this)) applyGarageFallback(*store);
  // The plate preview that makes the folder sits on a panel the player may never open; the
  // folder is there for them as soon as the garage is.
  ensurePlateFolder(*this);
  ID = validCar(readInt(*this, keys::kCarId));
  selectedAtOpen_ = owned(ID) ? ID : 0;
  // The stage may already show a car (the menu's view); the selection places its own.
  if (platform::SceneObject* car = scene().findWithTag("Player")) scene().destroy(*car);
  place();
  if (auto* m = tMoney.get()) {
    m->refresh();
    m->UpdateDisplay();
  }
  refreshPrice();
  refreshLock();
  started_ = true;
}

void VehicleSelect::onEnable() {
  // Reopening the selection (a menu panel shown again) remembers the choice anew.
  if (!started_) return;
  const int id = readInt(*this, keys::kCarId);
  selectedAtOpen_ = owned(id) ? id : selectedAtOpen_;
}

void VehicleSelect::onDisable() {
  // The selection closes but the stage stays: the car on it must be the one the game keeps.
  // Not while it is being destroyed: nothing may be made during that.
  const bool going = destroyPending() || object().destroyPending();
  if (restoreChoice() && !going) showStoredCar();
}

void VehicleSelect::onDestroy() {
  restoreChoice();
}

bool VehicleSelect::restoreChoice() {
  if (!started_ || !prefsOf(*this)) return false;
  if (owned(readInt(*this, keys::kCarId))) return false;
  writeInt(*this, keys::kCarId, owned(selectedAtOpen_) ? selectedAtOpen_ : 0);
  return true;
}

void VehicleSelect::showStoredCar() {
  if (platform::SceneObject* car = scene().findWithTag("Player")) scene().destroy(*car);
  if (auto* car = shown_.get(); car && !car->destroyPending()) scene().destroy(*car);
  ID = validCar(readInt(*this, keys::kCarId));
  place();
  refreshLock();
  refreshPrice();
}

void VehicleSelect::place() {
  if (vehicles.empty()) {
    platform::logError("VehicleSelect: no car templates on '" + object().path() + "'");
    return;
  }
  platform::SceneObject* at = point.get();
  const platform::Vec3 pos = at ? at->transform().position() : transform().position();
  const platform::Quat rot = at ? at->transform().rotation() : transform().rotation();
  shown_ =
      platform::instantiateTemplate(scene(), vehicles[static_cast<size_t>(ID)], nullptr, pos, rot);
}

void VehicleSelect::refreshLock() {
  const bool locked = !owned(ID);
  show(Lock, locked);
  show(Buy, locked);
}

void VehicleSelect::refreshPrice() {
  auto* t = vehiclePriceText.get();
  if (!t) return;
  t->text = static_cast<size_t>(ID) < Values.size()
                ? std::to_string(Values[static_cast<size_t>(ID)]) + " $"
                : std::string("-");
}

void VehicleSelect::step(int delta) {
  if (delta > 0 && ID < static_cast<int>(vehicles.size()) - 1) ++ID;
  if (delta < 0 && ID > 0) --ID;
  writeInt(*this, keys::kCarId, ID);
  if (platform::SceneObject* car = scene().findWithTag("Player")) scene().destroy(*car);
  if (auto* car = shown_.get(); car && !car->destroyPending()) scene().destroy(*car);
  if (prefsOf(*this)) ID = validCar(readInt(*this, keys::kCarId));
  place();
  refreshLock();
  refreshPrice();
}

void VehicleSelect::NextCar() {
  step(+1);
}

void VehicleSelect::PrevCar() {
  step(-1);
}

void VehicleSelect::SelectCar() {
  if (!owned(ID)) return;
  writeInt(*this, keys::kCarId, ID);
  selectedAtOpen_ = ID;
}

void VehicleSelect::BuyCar() {
  if (static_cast<size_t>(ID) >= Values.size()) return;
  const int price = Values[static_cast<size_t>(ID)];
  // The price paid and the thing bought: one transaction.
  const SaveTogether purchase(prefsOf(*this));
  T_Money* money = tMoney.get();
  if (!money || !money->spend(price, PriceRule::AtLeast)) {
    show(Shop, true);
    return;
  }
  writeInt(*this, keys::car(ID), kYes);
  money->PlayAudio(0);
  refreshLock();
  money->UpdateDisplay();
}

void VehicleSelect::buyFromShop() {
  show(Loading, true);
  engine().loadSceneAsync(shopScene);
}

void VehicleSelect::OpenCustomizeMenu() {
  if (!owned(ID)) return;
  show(mainMenu, false);
  show(customizeMenu, true);
  show(selectButtons, false);
}

void VehicleSelect::CloseCustomizeMenu() {
  show(customizeMenu, false);
  show(mainMenu, true);
  show(selectButtons, true);
}

void VehicleSelect::GoToCustomize(platform::SceneObject* target) {
  if (!owned(ID) || !target) return;
  target->setActive(false);
}

}  // namespace carpark

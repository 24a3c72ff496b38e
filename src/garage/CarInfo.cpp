/*
 * Refreshes the car panel each late frame from the selected number and the car in the scene, so
 * nothing has to notify it of a change.
 */
#include "garage/CarInfo.h"

#include <algorithm>

#include "garage/VehicleSelect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

float barShare(float value, float full) {
  // Written as a negation so that a NaN full mark also gives 0. With a full mark of 2400, 1200
  // gives 0.5 and 3000 is held at 1.
  if (!(full > 0)) return 0;
  return std::clamp(value / full, 0.0f, 1.0f);
}

void CarInfo::onLateFrame() {
  if (!select) return;
  const int id = select->ID;
  if (nameText)
    nameText->text = id >= 0 && static_cast<size_t>(id) < names.size()
                         ? names[static_cast<size_t>(id)]
                         : std::string();
  const bool owned = select->owned(id);
  if (auto* p = pricePanel.get(); p && p->activeSelf() == owned) p->setActive(!owned);
  if (auto* b = ownedBadge.get(); b && b->activeSelf() != owned) b->setActive(owned);
  // The garage shows one car: the one on the stand.
  const auto* car = scene().findComponent<VehicleController2017>();
  // With no car in the scene the bars keep their last fill.
  if (!car) return;
  if (engineBar) engineBar->setFillAmount(barShare(car->enginePower, enginePowerFull));
  if (speedBar) speedBar->setFillAmount(barShare(car->maxSpeed, maxSpeedFull));
  if (brakeBar) brakeBar->setFillAmount(barShare(car->brakePower, brakePowerFull));
}

}  // namespace carpark

/*
 * Looks for the car each frame until one is found, then keeps the reference.
 */
#include "vehicle/FreeDrive.h"

#include "platform/core/Scene.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

void FreeDrive::onFrame() {
  if (!car_) car_ = scene().findComponent<VehicleController2017>();
  if (car_) car_->canControll = true;
}

}  // namespace carpark

// What the car on show in the car selection is: its name, and its engine, top speed and
// brakes as bars against the strongest car's, read from the car's own controller so the
// bars always match what it drives like. A car already bought shows a badge instead of
// its price (a price of 0 for the free car reads like a bug).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class SceneObject;
class Text;
}  // namespace platform

namespace carpark {

class VehicleSelect;

class CarInfo : public platform::Component {
 public:
  platform::Ref<VehicleSelect> select;
  /// The cars' names, by car number.
  std::vector<std::string> names;
  platform::Ref<platform::Text> nameText;
  platform::Ref<platform::Image> engineBar, speedBar, brakeBar;
  /// Shown while the car on show is not owned (its price), and while it is (the badge).
  platform::Ref<platform::SceneObject> pricePanel, ownedBadge;
  /// What a full bar stands for: engine power, top speed (mph) and brake power.
  float enginePowerFull = 2400;
  float maxSpeedFull = 100;
  float brakePowerFull = 2000;

  void onLateFrame() override;
};

/// The share of a full bar `value` fills: 0..1, and 0 for a full mark of 0 or less.
float barShare(float value, float full);

}  // namespace carpark

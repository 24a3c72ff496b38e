// On every car template: when the car starts in a gameplay scene, turns the chosen car's
// stored engine, speed and brake levels into its controller's engine power, top speed and
// brake power. Garage and menu scenes (names containing "Garage" or "Menu") show the car
// as it comes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class VehicleController2017;

class UpgradeLoader : public platform::Component {
 public:
  /// The controller's enginePower at engine level i (11 entries, levels 0 to 10).
  std::vector<float> enginePower;
  /// The controller's maxSpeed, miles per hour, at speed level i.
  std::vector<float> maxSpeed;
  /// The controller's brakePower at brake level i.
  std::vector<float> brakeUpgrade;
  platform::Ref<VehicleController2017> car;

  /// Whether a scene of this name shows cars without upgrades.
  static bool skipsUpgrades(std::string_view sceneName);

  void onStart() override;
};

}  // namespace carpark

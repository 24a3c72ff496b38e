// A driver that follows the shown layout's route and parks, working the same controls a
// player does: the gas and brake pedals and the drive/reverse selector of the input
// component, and the on-screen wheel held and turned as a hand would (in Keyboard mode the
// "Vertical" and "Horizontal" axes instead). It never moves the car itself. It drives only
// when the run asked for it (an AutopilotSettings service with `enabled`); as a demo it
// also presses Next on the level-complete panel (and Retry after a failure), and starts
// again from the first level after the last.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace carpark {

class AutopilotRoute;
class InputSystem;
class VehicleController2017;

/// Installed in the engine by the executable's --autopilot (engine.provide).
struct AutopilotSettings {
  bool enabled = false;
  /// Move on from level to level by the panels' buttons (windowed demo).
  bool demo = false;
};

class Autopilot : public platform::Component {
 public:
  /// The controls worked.
  platform::Ref<InputSystem> inputSystem;
  /// The route driven; the first active one in the scene (the shown layout's) when empty.
  platform::Ref<AutopilotRoute> route;
  /// How far ahead along the route the car aims, metres.
  float lookAhead = 2.6f;
  /// How fast the hand turns the on-screen wheel, degrees per second.
  float wheelTurnSpeed = 900;
  /// Distance from a leg's end at which it counts as reached, metres.
  float arriveDistance = 0.1f;
  /// Demo buttons: Next and Retry of the level-complete panel, Retry of the failed panel.
  platform::Ref<platform::Button> nextButton;
  platform::Ref<platform::Button> retryButton;
  platform::Ref<platform::Button> failedRetryButton;
  /// Seconds a demo lets a result panel stand before pressing on.
  float demoPause = 2.5f;

  /// Index of the leg being driven; the number of legs once parked.
  int leg() const { return leg_; }
  /// The route has been driven to its end.
  bool arrived() const { return arrived_; }

  void onFrame() override;

 private:
  struct Leg {
    std::vector<platform::Vec3> points;
    std::vector<float> speeds;
    bool reverse = false;
  };
  void buildLegs();
  void drive(VehicleController2017& car, InputSystem& sys);
  void setControls(InputSystem& sys, bool reverse, int pedal, float steer);
  void runDemo();

  std::vector<Leg> legs_;
  bool built_ = false;
  int leg_ = 0;
  int segment_ = 0;
  bool arrived_ = false;
  bool stopping_ = false;
  float demoWait_ = 0;
  float gasPhase_ = 0;
};

}  // namespace carpark

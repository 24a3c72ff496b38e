#include "vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "state/Keys.h"
#include "vehicle/AutopilotRoute.h"
#include "vehicle/AutopilotRules.h"
#include "vehicle/DriverInput.h"
#include "vehicle/InputSystem.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/TrailerAutopilot.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

using platform::Vec3;
namespace ap = autopilot;

namespace {

bool shown(const platform::Ref<platform::Button>& b) {
  return b && b->object().activeInHierarchy();
}

// Rear-axle midpoint and wheelbase from the car's wheels (front pair 0, 1; rear pair 2, 3);
// a car without four wheels gets a typical saloon's.
void axles(VehicleController2017& car, Vec3& rear, float& wheelbase) {
  const platform::Transform& t = car.transform();
  rear = t.position() - t.forward() * 1.3f;
  wheelbase = 2.6f;
  if (car.Wheel_Colliders.size() < 4) return;
  Vec3 w[4];
  for (int i = 0; i < 4; ++i) {
    platform::WheelCollider* c = car.Wheel_Colliders[i].get();
    if (!c) return;
    w[i] = c->transform().position();
  }
  rear = (w[2] + w[3]) * 0.5f;
  wheelbase = std::max(Vec3::distance((w[0] + w[1]) * 0.5f, rear), 1.0f);
}

}  // namespace

void Autopilot::buildLegs() {
  legs_.clear();
  AutopilotRoute* r = route.get();
  VehicleController2017* car = VehicleController2017::instance.get();
  if (!r || !car) return;
  Vec3 from = car->transform().position();
  for (size_t i = 0; i < r->points.size(); ++i) {
    const bool rev = r->reverseAt(i);
    if (legs_.empty() || legs_.back().reverse != rev) {
      Leg leg;
      leg.reverse = rev;
      leg.points.push_back(from);
      leg.speeds.push_back(r->speedAt(i));
      legs_.push_back(std::move(leg));
    }
    from = r->worldPoint(i);
    legs_.back().points.push_back(from);
    legs_.back().speeds.push_back(r->speedAt(i));
  }
  built_ = true;
}

void Autopilot::onFrame() {
  const AutopilotSettings* settings = engine().find<AutopilotSettings>();
  if (!settings || !settings->enabled) return;
  // A replay drives the car and the panels run as they ran; the autopilot keeps its hands off.
  if (const DriverInputTap* tap = engine().find<DriverInputTap>(); tap && tap->replaying()) return;
  if (settings->demo) runDemo();

  if (!inputSystem) inputSystem = scene().findComponent<InputSystem>();
  if (!route) route = scene().findComponent<AutopilotRoute>();
  VehicleController2017* car = VehicleController2017::instance.get();
  InputSystem* sys = inputSystem.get();
  // The car appears during the first frame and the input component finds it at that
  // frame's end; start once both exist.
  if (!car || !sys || !sys->controller) return;
  if (!built_) buildLegs();
  drive(*car, *sys);
}

void Autopilot::drive(VehicleController2017& car, InputSystem& sys) {
  if (arrived_ || leg_ >= static_cast<int>(legs_.size())) {
    arrived_ = true;
    setControls(sys, sys.reversing, static_cast<int>(ap::Pedal::Brake), 0.0f);
    return;
  }
  const Leg& leg = legs_[static_cast<size_t>(leg_)];
  const platform::Transform& t = car.transform();
  const Vec3 centre = t.position();
  const Vec3 forward = t.forward();
  const Vec3 velocity = car.rigid ? car.rigid->velocity() : Vec3{};
  const float speed = Vec3::dot(velocity, forward);

  Vec3 rear;
  float wheelbase = 2.6f;
  axles(car, rear, wheelbase);
  const float axleOffset = Vec3::distance(Vec3{centre.x, 0, centre.z}, Vec3{rear.x, 0, rear.z});

  const ap::PathPosition at = ap::locate(leg.points, centre, segment_);
  segment_ = at.segment;
  if (at.remaining < arriveDistance) stopping_ = true;

  float steer = 0;
  int pedal;
  if (stopping_) {
    pedal = static_cast<int>(ap::pedalFor(speed, 0.0f, leg.reverse));
    if (std::fabs(speed) < 0.05f) {
      // Stopped at the leg's end: on to the next leg (and the other gear).
      ++leg_;
      segment_ = 0;
      stopping_ = false;
      if (leg_ >= static_cast<int>(legs_.size())) arrived_ = true;
    }
    // Hold the wheel where it is while stopping, so the last metre is not spoiled.
    if (SteeringWheel* w = sys.steeringWheel.get(); w && sys.sWheelControl)
      steer = w->GetClampedValue();
    else
      steer = sys.steerInput;
  } else {
    const size_t next = std::min(static_cast<size_t>(segment_) + 1, leg.speeds.size() - 1);
    const float target = ap::approachSpeed(leg.speeds[next], at.remaining);
    pedal = static_cast<int>(ap::pedalFor(speed, target, leg.reverse));
    // The pedal is all or nothing: near the target speed it is tapped rather than held, so a
    // strong engine does not surge (or spin its wheels) on each press.
    if (pedal == static_cast<int>(ap::Pedal::Gas)) {
      gasPhase_ += ap::gasDuty(speed, target, leg.reverse);
      if (gasPhase_ >= 1.0f)
        gasPhase_ -= 1.0f;
      else
        pedal = static_cast<int>(ap::Pedal::Coast);
    }
    // The pursuit distance counts from the rear axle, which trails the centre by
    // axleOffset going forwards and leads it backing up; measured from the centre, a long
    // car would look further ahead going forwards and cut the corners wide open.
    const float aimAt =
        at.along + (leg.reverse ? lookAhead + axleOffset : std::max(lookAhead - axleOffset, 1.0f));
    const Vec3 aim = ap::pointAlong(leg.points, aimAt);
    steer = ap::pursuitSteer(rear, forward, aim, wheelbase, car.maxSteer, leg.reverse);
    // With a trailer hitched, backing up steers the trailer onto the route instead.
    if (leg.reverse) trailerReverseSteer(car, leg.points, steer);
  }
  setControls(sys, leg.reverse, pedal, steer);
}

void Autopilot::setControls(InputSystem& sys, bool reverse, int pedal, float steer) {
  const bool gas = pedal == static_cast<int>(ap::Pedal::Gas);
  const bool brake = pedal == static_cast<int>(ap::Pedal::Brake);
  if (sys.reversing != reverse) sys.ToggleReversing();

  platform::Input* input = engine().find<platform::Input>();
  if (sys.controllType == InputType::Keyboard) {
    // The keyboard branch reads these axes every frame; the selector is its R key.
    if (input) {
      input->setAxisOverride("Vertical", gas ? 1.0f : (brake ? -1.0f : 0.0f));
      input->setAxisOverride("Horizontal", steer);
    }
    return;
  }
  if (gas)
    sys.Throttle();
  else
    sys.ThrottleRelease();
  sys.Brake(brake);

  SteeringWheel* wheel = sys.steeringWheel.get();
  if (sys.sWheelControl && wheel) {
    // A hand on the wheel: held, and turned no faster than a hand turns it.
    wheel->wheelBeingHeld = true;
    wheel->wheelAngle =
        platform::MoveTowards(wheel->wheelAngle, steer * wheel->maximumSteeringAngle,
                              wheelTurnSpeed * time().deltaTime());
  } else {
    // Arrows or tilt: the analogue value a tilted phone would give.
    sys.steerInput = steer;
  }
}

void Autopilot::runDemo() {
  platform::Button* press = nullptr;
  if (shown(retryButton))
    press = shown(nextButton) ? nextButton.get() : retryButton.get();
  else if (shown(failedRetryButton))
    press = failedRetryButton.get();
  if (!press) {
    demoWait_ = 0;
    return;
  }
  // Real time: a result panel may stand over a paused game.
  demoWait_ += static_cast<float>(time().unscaledDeltaTime());
  if (demoWait_ < demoPause) return;
  demoWait_ = 0;
  if (press == retryButton.get() && !shown(nextButton)) {
    // The last layout has no Next: the demo starts over from the first level.
    if (auto* store = engine().find<platform::PreferenceStore>()) store->setInt(keys::kLevelId, 0);
  }
  press->click();
}

}  // namespace carpark

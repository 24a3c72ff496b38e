// The trailer's hitch trigger: when the car's hitch point (a collider named
// "Connect_Trigger") reaches it, the trailer is coupled to the car by its joint and hung
// below the car, the level's checkpoints move on, the chase camera comes back, and the
// car's brake, reverse and indicator logic takes over the trailer's lamps. It happens
// once: the hitch object then removes itself.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Light;
class RigidBody;
class SceneObject;
}  // namespace platform

namespace carpark {

class TrailerConnection : public platform::Component {
 public:
  /// The trailer body, carrying the joint and the Trailer component.
  platform::Ref<platform::SceneObject> cJoint;
  /// Hitch sound; the one on this object when unset.
  platform::Ref<platform::AudioSource> connectionSound;
  /// The body to couple to: the "Player" car's, at start.
  platform::Ref<platform::RigidBody> player;
  /// The trailer's lamps, two of each: rear brake, reversing, and indicators (left, right).
  std::vector<platform::Ref<platform::Light>> brakeLights;
  std::vector<platform::Ref<platform::Light>> reverseLights;
  std::vector<platform::Ref<platform::Light>> flashLights;

  /// Whether the hitch has fired (this object is going).
  bool hitched() const { return hitched_; }

  void onStart() override;
  void onEnter(platform::Collider& other) override;

 private:
  void findPlayer();
  bool hitched_ = false;
};

}  // namespace carpark

// One physics world per scene (a scene service, made on first use): steps the bodies at
// the fixed 0.02 s, runs the wheels, reports triggers and contacts to the components, and
// answers ray casts. Components join it themselves when enabled; game code rarely needs
// it directly (Physics.h has the queries).
//
// Reports after each step, to the components of each side's collider object and of its
// rigid body's object: onLeave, then onEnter, then onInside (each step after the enter
// step while overlapping, asleep or not), then onContact for solid pairs that started
// touching; each group in a fixed order, so runs repeat. A collider disabled or destroyed
// inside a trigger volume reports onLeave at once.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/Contact.h"

namespace platform {

class CharacterController;
class Collider;
class ConfigurableJoint;
class RigidBody;
class WheelCollider;

class PhysicsWorld : public SceneService {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world of the scene, created on first use.
  static PhysicsWorld& of(Scene& scene) { return scene.service<PhysicsWorld>(); }
  /// The most recently made world that still exists (the active scene's), or nullptr.
  static PhysicsWorld* current();

  Scene& scene() const { return scene_; }

  /// m/s², default (0, -9.81, 0).
  Vec3 gravity() const;
  void setGravity(Vec3 g);
  /// Whether objects on layers a and b collide (default: all do). Layers 0..31.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  /// Nearest hit along a ray of `maxDistance` metres (direction need not be unit length),
  /// on objects whose layer is in `layerMask`. Triggers only when `hitTriggers`.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  /// Nearest hit between two points.
  bool linecast(Vec3 from, Vec3 to, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                bool hitTriggers = false);
  /// Nearest hit of a sphere swept along a ray.
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                  uint32_t layerMask = kAllLayers);

  /// Physics steps run so far.
  int64_t stepCount() const;
  /// Microseconds the wheels took in the last step (for measurements).
  double lastWheelMicros() const;

  // --- scene service --------------------------------------------------------------------
  void physicsStep(float dt) override;
  void afterPhysics(float alpha) override;
  void objectDestroyed(SceneObject& object) override;

  // --- components join and leave --------------------------------------------------------
  void add(Collider& c);
  void remove(Collider& c);
  /// Builds a collider's shape again from its fields (its trigger overlaps carry on).
  void refresh(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  void add(ConfigurableJoint& j);
  void remove(ConfigurableJoint& j);
  void add(CharacterController& c);
  void remove(CharacterController& c);
  /// Places colliders that joined or changed since the last step (done before every step
  /// and query; call it to read attachedRigidbody() at once).
  void sync();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Scene& scene_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

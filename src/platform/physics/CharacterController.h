// A character capsule moved by game code (walk-through tools): move() slides it along what
// it touches, climbs steps up to `stepOffset` and slopes up to `slopeLimit`, and reports
// which sides touched. It pushes nothing and is not pushed; ray casts do not see it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Collider;
namespace physics_detail {
struct CharacterState;
}

/// Bit flags of the sides a move touched.
enum CollisionFlags : uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

/// One touch during a move.
struct ControllerHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  /// The direction and length of the move being made.
  Vec3 moveDirection;
  float moveLength = 0.0f;
};

class CharacterController : public Component {
 public:
  ~CharacterController() override;

  /// Capsule around the object's position + center, upright, `height` metres end to end.
  Vec3 center;
  float height = 2.0f;
  float radius = 0.5f;
  /// Degrees from up: ground steeper than this is a wall.
  float slopeLimit = 45.0f;
  float stepOffset = 0.3f;
  /// Gap kept between the capsule and what it touches, metres.
  float skinWidth = 0.08f;

  /// Moves by `motion` (metres, world frame) and returns the CollisionFlags touched. Moves
  /// the object's transform at once.
  uint32_t move(Vec3 motion);
  /// Below was touched by the last move.
  bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
  uint32_t collisionFlags() const { return flags_; }
  /// Distance actually moved by the last move over the step time it was made in.
  Vec3 velocity() const { return velocity_; }
  /// Called for every touch during move().
  std::function<void(const ControllerHit&)> onControllerHit;

  void onEnable() override;
  void onDisable() override;

  /// World internals.
  physics_detail::CharacterState* state() const { return state_; }
  void setState(physics_detail::CharacterState* s) { state_ = s; }

 private:
  physics_detail::CharacterState* state_ = nullptr;
  uint32_t flags_ = kCollidedNone;
  Vec3 velocity_;
};

}  // namespace platform

// Walking through a scene on foot (a level designer's tool): moves the object's character
// capsule with "Horizontal"/"Vertical", runs with "Run", jumps with "Jump" (ten times as
// high with "JumpMultiplier"), slides down slopes steeper than the capsule's limit or on
// ground tagged "Slide" when asked to, and logs falls deeper than
// `fallingDamageThreshold`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Contact.h"

namespace carpark {

class FPSWalkerEnhanced : public platform::Component {
 public:
  float walkSpeed = 6.0f;
  float runSpeed = 11.0f;
  bool limitDiagonalSpeed = true;
  bool toggleRun = false;
  float jumpSpeed = 8.0f;
  float gravity = 20.0f;
  float fallingDamageThreshold = 10.0f;
  bool slideWhenOverSlopeLimit = false;
  bool slideOnTaggedObjects = false;
  float slideSpeed = 12.0f;
  bool airControl = false;
  float antiBumpFactor = 0.75f;
  int antiBunnyHopFactor = 1;

  platform::Vec3 moveDirection;
  bool grounded = false;
  platform::Ref<platform::CharacterController> controller;
  platform::Ref<platform::SceneObject> myTransform;
  float speed = 0.0f;
  platform::RaycastHit hit;
  float fallStartLevel = 0.0f;
  bool falling = false;
  float slideLimit = 0.0f;
  float rayDistance = 0.0f;
  platform::Vec3 contactPoint;
  bool playerControl = false;
  int jumpTimer = 0;

  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;
  /// The controller touched something while moving.
  void OnControllerColliderHit(const platform::ControllerHit& touch);

  /// Whether a grounded step slides: on ground steeper than the limit (when asked), or on
  /// ground tagged "Slide" (when asked). Only a ground hit of this step counts: `ground`
  /// is ignored unless `groundHit`.
  static bool SlidesThisStep(bool groundHit, bool steep, const platform::Collider* ground,
                             bool slideWhenOverSlopeLimit, bool slideOnTaggedObjects);
};

}  // namespace carpark

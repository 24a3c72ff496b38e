/*
 * Turns walk input into one capsule move per physics step. Each step builds on what the one before
 * it left: whether the move touched ground, the last contact point and the velocity kept in
 * moveDirection. On the ground that velocity is set anew from the input or the slope; in the air
 * it carries on, and gravity is added last in both cases. onStart has to run first, since a step
 * without its controller does nothing.
 */
#include "effects/FPSWalkerEnhanced.h"

#include <cmath>
#include <string>

#include "effects/WalkInput.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace carpark {

using namespace platform;

namespace {

std::string number(float v) {
  std::string s = std::to_string(v);
  // The shortest text that reads back the same: "12.5", not "12.500000".
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

bool FPSWalkerEnhanced::SlidesThisStep(bool groundHit, bool steep, const Collider* ground,
                                       bool slideWhenOverSlopeLimit, bool slideOnTaggedObjects) {
  if (!groundHit) return false;
  if (steep && slideWhenOverSlopeLimit) return true;
  return slideOnTaggedObjects && ground && ground->object().compareTag("Slide");
}

void FPSWalkerEnhanced::onStart() {
  CharacterController* c = object().getComponent<CharacterController>();
  controller = Ref<CharacterController>(c);
  myTransform = Ref<SceneObject>(&object());
  speed = walkSpeed;
  if (c) {
    // Measured from the object's position, this reaches one radius past half the height: height 2
    // and radius 0.5 give 1.5.
    rayDistance = c->height * 0.5f + c->radius;
    slideLimit = c->slopeLimit - 0.1f;
    c->onControllerHit = [this](const ControllerHit& touch) { OnControllerColliderHit(touch); };
  }
  // Starting with a full count lets the first jump through at once.
  jumpTimer = antiBunnyHopFactor;
}

void FPSWalkerEnhanced::onPhysicsStep() {
  CharacterController* c = controller.get();
  if (!c) return;
  const Input* input = engine().find<Input>();
  const float inputX = walk::axis(input, "Horizontal");
  const float inputY = walk::axis(input, "Vertical");
  // Both axes at 1 would make a vector 1.414 long; 0.7071 on each brings it back to 1.
  const float inputModifyFactor =
      inputX != 0.0f && inputY != 0.0f && limitDiagonalSpeed ? 0.7071f : 1.0f;
  const float dt = time().fixedDeltaTime();

  if (grounded) {
    bool sliding = false;
    // The ground under us from this step only: a ray that misses both ways must not let
    // last step's ground decide the slide.
    bool groundHit = Physics::raycast(transform().position(), Vec3::down(), rayDistance, hit);
    if (!groundHit)
      groundHit = Physics::raycast(contactPoint + Vec3::up(), Vec3::down(), 1e6f, hit);
    if (groundHit &&
        std::acos(Clamp(Vec3::dot(hit.normal.normalized(), Vec3::up()), -1.0f, 1.0f)) * kRad2Deg >
            slideLimit)
      sliding = true;

    if (falling) {
      falling = false;
      const float height = transform().position().y;
      if (height < fallStartLevel - fallingDamageThreshold)
        logInfo("Ouch! Fell " + number(fallStartLevel - height) + " units!");
    }

    if (!toggleRun) speed = walk::button(input, "Run") ? runSpeed : walkSpeed;

    if (SlidesThisStep(groundHit, sliding, hit.collider, slideWhenOverSlopeLimit,
                       slideOnTaggedObjects)) {
      const Vec3 n = hit.normal.normalized();
      // For the normal (0.6, 0.8, 0) this starts as (0.6, -0.8, 0) and ends as (0.8, -0.6, 0), at
      // right angles to the normal and pointing downhill.
      Vec3 d{n.x, -n.y, n.z};
      // Orthonormal to the normal: down along the slope.
      d = (d - n * Vec3::dot(d, n)).normalized();
      moveDirection = d * slideSpeed;
      // This outlasts the step: a walker who leaves the ground from a slide gets no air control
      // until a grounded step without sliding.
      playerControl = false;
    } else {
      moveDirection = transform().transformDirection({inputX * inputModifyFactor, -antiBumpFactor,
                                                      inputY * inputModifyFactor}) *
                      speed;
      playerControl = true;
    }

    // Only grounded steps with Jump up are counted, so holding the button after a jump does not
    // jump again on landing unless antiBunnyHopFactor is 0 or less.
    if (!walk::button(input, "Jump")) {
      ++jumpTimer;
    } else if (jumpTimer >= antiBunnyHopFactor) {
      moveDirection.y = jumpSpeed * (walk::button(input, "JumpMultiplier") ? 10.0f : 1.0f);
      jumpTimer = 0;
    }
  } else {
    if (!falling) {
      falling = true;
      fallStartLevel = transform().position().y;
    }
    if (airControl && playerControl) {
      moveDirection.x = inputX * speed * inputModifyFactor;
      moveDirection.z = inputY * speed * inputModifyFactor;
      moveDirection = transform().transformDirection(moveDirection);
    }
  }

  moveDirection.y -= gravity * dt;
  const uint32_t flags = c->move(moveDirection * dt);
  grounded = (flags & kCollidedBelow) != 0;
}

void FPSWalkerEnhanced::onFrame() {
  // The press is read per frame because physics steps may run several times in a frame or not at
  // all.
  if (toggleRun && grounded && walk::buttonDown(engine().find<Input>(), "Run"))
    speed = speed == walkSpeed ? runSpeed : walkSpeed;
}

void FPSWalkerEnhanced::OnControllerColliderHit(const ControllerHit& touch) {
  contactPoint = touch.point;
}

}  // namespace carpark

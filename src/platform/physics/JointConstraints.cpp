// Joints: each ConfigurableJoint becomes a six-axis spring constraint between its body and
// the connected body (or the world), built again whenever either side changes.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace physics_detail;

void PhysicsWorld::Impl::dropConstraint(JointState& j) {
  if (!j.constraint) return;
  world.removeConstraint(j.constraint.get());
  // Bodies joined with collision off skip each other in the wheels' casts; no longer.
  if (j.a && j.b) {
    std::erase(j.a->linked, j.b->rb.get());
    std::erase(j.b->linked, j.a->rb.get());
  }
  j.constraint.reset();
}

void PhysicsWorld::Impl::syncJoints() {
  for (auto& jp : joints) {
    JointState& j = *jp;
    ConfigurableJoint& comp = *j.joint;
    RigidBody* own = placedBodyFor(comp.object());
    BodyState* a = own ? own->state() : nullptr;
    RigidBody* other = comp.connectedBody.get();
    BodyState* b = other ? other->state() : nullptr;
    if (other && !b) other = nullptr;  // connected body not in the world (yet)
    const bool same = j.built && j.a == a && j.b == b && j.builtConnected == other &&
                      j.builtCollision == comp.enableCollision && a && a->rb && (!b || b->rb) &&
                      a->inWorld && (!b || b->inWorld);
    if (same) continue;
    dropConstraint(j);
    j.a = a;
    j.b = b;
    j.builtConnected = other;
    j.builtCollision = comp.enableCollision;
    j.built = true;
    if (!a || a == b || a->appliedKinematic) continue;

    // The joint frame: x = axis, y = secondary axis, at the anchor; the same world frame
    // seen from the connected body (or the world).
    Vec3 x = comp.axis.normalized();
    if (x.sqrLength() < 0.5f) x = Vec3::right();
    Vec3 z = Vec3::cross(x, comp.secondaryAxis).normalized();
    if (z.sqrLength() < 0.5f)
      z = Vec3::cross(x, std::fabs(x.y) < 0.9f ? Vec3::up() : Vec3::forward()).normalized();
    Vec3 y = Vec3::cross(z, x);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform bodyA = a->rb->getWorldTransform();
    const btVector3 com = toBt(a->appliedCom);
    btTransform frameA(
        basis, toBt(Vec3::scale(comp.anchor, comp.object().transform().lossyScale())) - com);
    btTransform world0 = bodyA * frameA;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    btTransform frameB = rbB.getWorldTransform().inverse() * world0;
    // Yaw about the secondary axis must reach past ±90°, so it is not the middle axis.
    j.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, rbB, frameA, frameB, RO_XZY);
    auto lin = [&](JointMotion m, float limit, float& lo, float& hi) {
      if (m == JointMotion::Locked)
        lo = hi = 0;
      else if (m == JointMotion::Limited)
        lo = -std::fabs(limit), hi = std::fabs(limit);
      else
        lo = 1, hi = 0;  // free
    };
    float lo[3], hi[3];
    lin(comp.xMotion, comp.linearLimit, lo[0], hi[0]);
    lin(comp.yMotion, comp.linearLimit, lo[1], hi[1]);
    lin(comp.zMotion, comp.linearLimit, lo[2], hi[2]);
    j.constraint->setLinearLowerLimit(btVector3(lo[0], lo[1], lo[2]));
    j.constraint->setLinearUpperLimit(btVector3(hi[0], hi[1], hi[2]));
    auto ang = [&](JointMotion m, float low, float high, float& l, float& h) {
      if (m == JointMotion::Locked)
        l = h = 0;
      else if (m == JointMotion::Limited)
        l = low * kDeg2Rad, h = high * kDeg2Rad;
      else
        l = 1, h = 0;
    };
    float al[3], ah[3];
    ang(comp.angularXMotion, comp.lowAngularXLimit, comp.highAngularXLimit, al[0], ah[0]);
    ang(comp.angularYMotion, -std::fabs(comp.angularYLimit), std::fabs(comp.angularYLimit), al[1],
        ah[1]);
    ang(comp.angularZMotion, -std::fabs(comp.angularZLimit), std::fabs(comp.angularZLimit), al[2],
        ah[2]);
    j.constraint->setAngularLowerLimit(btVector3(al[0], al[1], al[2]));
    j.constraint->setAngularUpperLimit(btVector3(ah[0], ah[1], ah[2]));
    j.constraint->setOverrideNumSolverIterations(40);
    world.addConstraint(j.constraint.get(), !comp.enableCollision);
    if (b && !comp.enableCollision) {
      a->linked.push_back(b->rb.get());
      b->linked.push_back(a->rb.get());
    }
    a->rb->activate(true);
    if (b) b->rb->activate(true);
  }
}

}  // namespace platform

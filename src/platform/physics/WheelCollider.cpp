#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace physics_detail;

namespace {

constexpr int kFrictionPasses = 6;
/// Below this speed (m/s) slip ratios mean nothing and read as 0.
constexpr float kSlipMinSpeed = 0.5f;
/// A spinning wheel in the air never exceeds this (rad/s), so a stuck throttle cannot
/// grow it without bound.
constexpr float kMaxSpin = 600.0f;

float finiteOr(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}

/// Cubic Hermite from (x0, y0) to (x1, y1) with the given end slopes, at x.
float hermite(float x, float x0, float y0, float m0, float x1, float y1, float m1) {
  const float h = x1 - x0;
  if (h <= 1e-6f) return y1;
  const float t = Clamp01((x - x0) / h);
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * y1 +
         (t3 - t2) * h * m1;
}

/// The friction cap at a slip: full extremum grip up to the extremum slip (the solver
/// holds the tyre there rather than letting it creep), the curve's falling part beyond.
float gripAt(const WheelFrictionCurve& c, float slip) {
  slip = std::fabs(slip);
  const float stiffness = std::max(0.0f, finiteOr(c.stiffness, 1.0f));
  if (!(slip > c.extremumSlip)) return std::max(0.0f, c.extremumValue) * stiffness;
  return std::max(0.0f, c.evaluate(slip));
}

/// 1 / (how much the velocity along d at point r changes per unit impulse).
float effectiveMass(const btRigidBody& rb, const btVector3& r, const btVector3& d) {
  btVector3 rxd = r.cross(d);
  btScalar k = rb.getInvMass() * (rb.getLinearFactor() * d).dot(d) +
               rxd.dot((rb.getInvInertiaTensorWorld() * rxd) * rb.getAngularFactor());
  return k > 1e-12f ? 1.0f / k : 0.0f;
}

/// Ray from a wheel's mount: skips its own car (body and followers), bodies jointed to it,
/// trigger volumes, character capsules and ground steeper than the wheel allows.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& a, const btVector3& b, const BodyState& own, btVector3 up,
           float minUpDot)
      : ClosestRayResultCallback(a, b), self(own), up(up), minUp(minUpDot) {
    // The default ray-versus-convex cast is only good to about a centimetre, which makes
    // a resting car's springs buzz; this one is exact.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  const BodyState& self;
  btVector3 up;
  float minUp;
  int child = -1;
  // Plain boxes (most ground and walls) are hit exactly here, in closed form, which is
  // both cheaper and more precise than the general convex cast.
  mutable float boxFraction = 1.0f;
  mutable const btCollisionObject* boxObject = nullptr;
  mutable btVector3 boxNormal{0, 1, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    const Owner kind = static_cast<Owner>(o->getUserIndex());
    if (kind == Owner::Character || kind == Owner::None) return false;
    if (bodyOf(o) == &self) return false;
    if (std::find(self.linked.begin(), self.linked.end(), o) != self.linked.end()) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    hitBox(*o);
    return false;
  }

  void hitBox(const btCollisionObject& o) const {
    const auto* box = static_cast<const btBoxShape*>(o.getCollisionShape());
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform inv = o.getWorldTransform().inverse();
    const btVector3 a = inv * m_rayFromWorld;
    const btVector3 d = inv.getBasis() * (m_rayToWorld - m_rayFromWorld);
    float enter = -1e30f, leave = 1e30f;
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
      float s = -1.0f;  // entering through the low face
      if (t0 > t1) std::swap(t0, t1), s = 1.0f;
      if (t0 > enter) enter = t0, axis = i, sign = s;
      leave = std::min(leave, t1);
    }
    if (axis < 0 || enter > leave || enter < 0.0f || enter >= boxFraction) return;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    const btVector3 n = o.getWorldTransform().getBasis() * local;
    if (n.dot(up) < minUp) return;
    boxFraction = enter;
    boxObject = &o;
    boxNormal = n;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(up) < minUp) return m_closestHitFraction;  // a wall, not ground
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
  }
};

/// The wheel's mount point in its body object's frame (scale included), through the
/// local transforms between them.
btVector3 mountInBodyFrame(const WheelCollider& w, const SceneObject& bodyObject) {
  Vec3 p = w.center;
  for (const SceneObject* o = &w.object(); o && o != &bodyObject; o = o->parent()) {
    const Transform& t = o->transform();
    p = t.localRotation() * Vec3::scale(t.localScale(), p) + t.localPosition();
  }
  return toBt(p);
}

}  // namespace

float WheelFrictionCurve::evaluate(float slip) const {
  slip = std::fabs(finiteOr(slip, 0.0f));
  const float es = std::max(1e-4f, finiteOr(extremumSlip, 0.4f));
  const float ev = finiteOr(extremumValue, 1.0f);
  const float as = std::max(es, finiteOr(asymptoteSlip, 0.8f));
  const float av = finiteOr(asymptoteValue, 0.5f);
  const float k = std::max(0.0f, finiteOr(stiffness, 1.0f));
  float v;
  if (slip <= es)
    v = hermite(slip, 0.0f, 0.0f, 2.0f * ev / es, es, ev, 0.0f);  // concave rise
  else if (slip < as)
    v = hermite(slip, es, ev, 0.0f, as, av, 0.0f);
  else
    v = av;
  return v * k;
}

void physics_detail::stepWheels(btDiscreteDynamicsWorld& world, BodyState& body,
                                const btVector3& gravity, float dt) {
  btRigidBody& rb = *body.rb;
  if (!rb.isActive()) return;
  const btTransform objPose =
      rb.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -toBt(body.appliedCom));
  const btVector3 up = objPose.getBasis().getColumn(1);
  const btVector3 bodyForward = objPose.getBasis().getColumn(2);
  const btVector3 com = rb.getCenterOfMassPosition();
  const float sprungMass =
      rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() / static_cast<float>(body.wheels.size()) : 0;
  const float weight = body.body->useGravity ? std::max(0.0f, -gravity.dot(up)) * sprungMass : 0.0f;

  struct Solve {
    WheelState* w;
    btVector3 point, fwd, side, rel;
    btRigidBody* ground;
    float radius, mFwd, mSide, mComb, inertia, capLon, capLat, accLon, accLat, brake;
    bool locked;
  };
  // The contact point's velocity over the ground under it, in the contact frame.
  auto contactVelocity = [&rb](const Solve& s, float& vLon, float& vLat) {
    btVector3 v = rb.getVelocityInLocalPoint(s.rel);
    if (s.ground)
      v -= s.ground->getVelocityInLocalPoint(s.point - s.ground->getCenterOfMassPosition());
    vLon = v.dot(s.fwd);
    vLat = v.dot(s.side);
  };
  thread_local std::vector<Solve> solves;
  solves.resize(body.wheels.size());
  int count = 0;

  for (WheelState* ws : body.wheels) {
    WheelCollider& wc = *ws->wheel;
    const float radius = std::max(0.01f, finiteOr(wc.radius, 0.5f));
    const float travel = std::max(0.0f, finiteOr(wc.suspensionDistance, 0.3f));
    const float inertia =
        std::max(1e-3f, 0.5f * std::max(0.01f, finiteOr(wc.mass, 20.0f)) * radius * radius);
    const float motor = finiteOr(wc.motorTorque, 0.0f);
    const float brake = std::max(0.0f, finiteOr(wc.brakeTorque, 0.0f)) * dt;

    // Spin from the motor, then the brake (a brake that can stop it this step locks it).
    float omega = ws->omega + motor * dt / inertia;
    bool locked = false;
    if (std::fabs(omega) * inertia <= brake) {
      omega = 0.0f;
      locked = brake > 0.0f;
    } else {
      omega -= std::copysign(brake / inertia, omega);
    }
    ws->omega = Clamp(omega, -kMaxSpin, kMaxSpin);

    const btVector3 mount = objPose * mountInBodyFrame(wc, body.body->object());
    const float length = travel + radius;
    const btVector3 end = mount - up * length;
    WheelRay ray(mount, end, body, up,
                 std::cos(Clamp(finiteOr(wc.maxGroundAngle, 80.0f), 0.0f, 90.0f) * kDeg2Rad));
    world.rayTest(mount, end, ray);
    if (ray.boxObject && (!ray.hasHit() || ray.boxFraction < ray.m_closestHitFraction)) {
      ray.m_collisionObject = ray.boxObject;
      ray.m_closestHitFraction = ray.boxFraction;
      ray.m_hitNormalWorld = ray.boxNormal;
      ray.m_hitPointWorld = mount.lerp(end, ray.boxFraction);
      ray.child = -1;
    }
    if (!ray.hasHit()) {
      ws->grounded = false;
      ws->compression = 0.0f;
      ws->hit = WheelHit{};
      ws->groundObject = nullptr;
      ws->lastForwardSlip = ws->lastSidewaysSlip = 0.0f;
      ws->spinDegrees = std::fmod(ws->spinDegrees + ws->omega * dt * kRad2Deg, 360.0f);
      continue;
    }
    const float dist = ray.m_closestHitFraction * length;
    const float compression = Clamp(length - dist, 0.0f, travel);
    const btVector3 n = ray.m_hitNormalWorld.fuzzyZero() ? up : ray.m_hitNormalWorld.normalized();
    const btVector3 p = ray.m_hitPointWorld;
    const btVector3 rel = p - com;
    btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    if (ground && (ground->isStaticOrKinematicObject() || ground->getInvMass() == 0))
      ground = nullptr;
    auto groundVelocity = [&](const btVector3& at) {
      if (const btRigidBody* g = btRigidBody::upcast(ray.m_collisionObject))
        return g->getVelocityInLocalPoint(at - g->getCenterOfMassPosition());
      return btVector3(0, 0, 0);
    };

    // Suspension: spring about the rest point (carrying its share of the weight) and a
    // damper on the compression rate before this step's gravity, never pulling down.
    const btVector3 preV = body.preVelocity + body.preAngular.cross(rel) - groundVelocity(p);
    const float rate = -preV.dot(up);
    const float mN = effectiveMass(rb, rel, n);
    const float rest = Clamp01(finiteOr(wc.targetPosition, 0.5f)) * travel;
    // A spring too stiff for the mass it carries would overshoot further every step at
    // this step length; it is softened to what the step can follow.
    const float spring =
        std::min(std::max(0.0f, finiteOr(wc.suspensionSpring, 0.0f)), 0.5f * mN / (dt * dt));
    float impulse = (weight + spring * (compression - rest)) * dt;
    float damp = finiteOr(wc.suspensionDamper, 0.0f) * rate * dt;
    damp = Clamp(damp, -mN * std::fabs(rate), mN * std::fabs(rate));
    impulse += damp;
    const btVector3 vNow = rb.getVelocityInLocalPoint(rel) - groundVelocity(p);
    if (length - dist >= travel && vNow.dot(n) < 0)  // bottomed out: a hard stop
      impulse = std::max(impulse, -vNow.dot(n) * mN);
    impulse = std::max(0.0f, impulse);
    rb.applyImpulse(n * impulse, rel);
    if (ground) ground->applyImpulse(-n * impulse, p - ground->getCenterOfMassPosition());

    // Contact frame: the steered heading laid on the ground, and its right.
    const btVector3 steered = bodyForward.rotate(up, finiteOr(wc.steerAngle, 0.0f) * kDeg2Rad);
    btVector3 fwd = steered - n * steered.dot(n);
    if (fwd.fuzzyZero()) fwd = n.cross(objPose.getBasis().getColumn(0)).cross(n);
    fwd.normalize();
    const btVector3 side = n.cross(fwd);

    const float load = impulse / dt;
    ws->grounded = true;
    ws->compression = compression;
    ws->groundObject = ray.m_collisionObject;
    ws->hit.point = toVec(p);
    ws->hit.normal = toVec(n);
    ws->hit.forwardDir = toVec(fwd);
    ws->hit.sidewaysDir = toVec(side);
    ws->hit.force = load;
    ColliderState* gc = colliderOf(ray.m_collisionObject, ray.child);
    ws->hit.collider = gc ? gc->collider : nullptr;

    Solve& s = solves[count++];
    s.w = ws;
    s.radius = radius;
    s.point = p;
    s.fwd = fwd;
    s.side = side;
    s.rel = rel;
    s.ground = ground;
    s.mFwd = effectiveMass(rb, rel, fwd);
    s.mSide = effectiveMass(rb, rel, side);
    const float wheelK = radius * radius / inertia;
    s.mComb = 1.0f / (1.0f / std::max(s.mFwd, 1e-6f) + wheelK);
    s.inertia = inertia;
    // A rolling wheel drives and brakes with its peak grip: with the falling part of the
    // curve, any torque above the sliding grip spins the wheel up without end (no engine
    // model limits it here) and the car barely moves. A locked wheel slides on the curve.
    const WheelFrictionCurve forward = wc.forwardFriction();
    s.capLon = impulse * (locked ? gripAt(forward, ws->lastForwardSlip) : gripAt(forward, 0.0f));
    s.capLat = impulse * gripAt(wc.sidewaysFriction(), ws->lastSidewaysSlip);
    s.brake = brake;
    s.locked = locked;
    if (locked) s.capLon = std::min(s.capLon, brake / radius);
    s.accLon = s.accLat = 0.0f;
  }

  // Tyre friction: clamped impulses, a few passes so the wheels settle together.
  for (int pass = 0; pass < kFrictionPasses; ++pass) {
    for (int i = 0; i < count; ++i) {
      Solve& s = solves[i];
      WheelState& ws = *s.w;
      const float radius = s.radius;
      float vLon = 0, vLat = 0;
      contactVelocity(s, vLon, vLat);
      const float dLon = s.locked ? -vLon * s.mFwd : (ws.omega * radius - vLon) * s.mComb;
      const float dLat = -vLat * s.mSide;
      float lon = s.accLon + dLon, lat = s.accLat + dLat;
      // The tyre's grip is shared between the two directions (friction ellipse). A locked
      // wheel slides along its motion, so both shrink together and the tail steps out; a
      // rolling wheel keeps its cornering grip first and drives or brakes with the rest,
      // so wheelspin alone does not throw the car sideways.
      if (!(s.capLon > 0)) lon = 0;
      if (!(s.capLat > 0)) lat = 0;
      if (s.locked) {
        float e = 0.0f;
        if (s.capLon > 0) e += (lon / s.capLon) * (lon / s.capLon);
        if (s.capLat > 0) e += (lat / s.capLat) * (lat / s.capLat);
        if (e > 1.0f) {
          const float k = 1.0f / std::sqrt(e);
          lon *= k;
          lat *= k;
        }
      } else {
        lat = Clamp(lat, -s.capLat, s.capLat);
        const float used = s.capLat > 0 ? lat / s.capLat : 0.0f;
        const float room = s.capLon * std::sqrt(std::max(0.0f, 1.0f - used * used));
        lon = Clamp(lon, -room, room);
      }
      const float dl = lon - s.accLon, ds = lat - s.accLat;
      s.accLon = lon;
      s.accLat = lat;
      const btVector3 j = s.fwd * dl + s.side * ds;
      rb.applyImpulse(j, s.rel);
      if (s.ground) s.ground->applyImpulse(-j, s.point - s.ground->getCenterOfMassPosition());
      if (!s.locked) ws.omega -= dl * radius / s.inertia;
    }
  }

  // What the driver and the skid marks read: slips of the velocities just solved.
  for (int i = 0; i < count; ++i) {
    Solve& s = solves[i];
    WheelState& ws = *s.w;
    const float radius = s.radius;
    float vLon = 0, vLat = 0;
    contactVelocity(s, vLon, vLat);
    const float spin = ws.omega * radius;
    float forward = 0.0f, sideways = 0.0f;
    if (std::max(std::fabs(spin), std::fabs(vLon)) >= kSlipMinSpeed)
      forward = (spin - vLon) / std::max(std::fabs(vLon), kSlipMinSpeed);
    if (std::sqrt(vLon * vLon + vLat * vLat) >= kSlipMinSpeed)
      sideways = std::copysign(
          std::atan2(std::fabs(vLat), std::max(std::fabs(vLon), kSlipMinSpeed)), vLat);
    ws.hit.forwardSlip = forward;
    ws.hit.sidewaysSlip = sideways;
    ws.lastForwardSlip = forward;
    ws.lastSidewaysSlip = sideways;
    ws.spinDegrees = std::fmod(ws.spinDegrees + ws.omega * dt * kRad2Deg, 360.0f);
  }
}

// --- the component -----------------------------------------------------------------------

WheelCollider::~WheelCollider() {
  if (state_)
    if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

void WheelCollider::onEnable() {
  PhysicsWorld::of(scene()).add(*this);
}

void WheelCollider::onDisable() {
  if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

void WheelCollider::setForwardFriction(const WheelFrictionCurve& c) {
  forwardExtremumSlip = c.extremumSlip;
  forwardExtremumValue = c.extremumValue;
  forwardAsymptoteSlip = c.asymptoteSlip;
  forwardAsymptoteValue = c.asymptoteValue;
  forwardStiffness = c.stiffness;
}

void WheelCollider::setSidewaysFriction(const WheelFrictionCurve& c) {
  sidewaysExtremumSlip = c.extremumSlip;
  sidewaysExtremumValue = c.extremumValue;
  sidewaysAsymptoteSlip = c.asymptoteSlip;
  sidewaysAsymptoteValue = c.asymptoteValue;
  sidewaysStiffness = c.stiffness;
}

RigidBody* WheelCollider::attachedRigidbody() const {
  if (state_ && state_->body) return state_->body->body;
  return object().getComponentInParent<RigidBody>();
}

void WheelCollider::getWorldPose(Vec3& pos, Quat& rot) const {
  const float travel = std::max(0.0f, finiteOr(suspensionDistance, 0.3f));
  const float compressed = state_ ? state_->compression : 0.0f;
  const Vec3 mount = transform().transformPoint(center);
  RigidBody* rb = attachedRigidbody();
  const Quat bodyRot = rb ? rb->transform().rotation() : transform().rotation();
  pos = mount - (bodyRot * Vec3::up()) * (travel - compressed);
  const float spin = state_ ? state_->spinDegrees : 0.0f;
  rot = bodyRot * Quat::angleAxis(finiteOr(steerAngle, 0.0f), Vec3::up()) *
        Quat::angleAxis(spin, Vec3::right());
}

bool WheelCollider::isGrounded() const {
  return state_ && state_->grounded;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!isGrounded()) {
    hit = WheelHit{};
    return false;
  }
  hit = state_->hit;
  return true;
}

float WheelCollider::rpm() const {
  return state_ ? state_->omega * 60.0f / (2.0f * kPi) : 0.0f;
}

float WheelCollider::compression() const {
  return state_ ? state_->compression : 0.0f;
}

}  // namespace platform

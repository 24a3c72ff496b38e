/*
 * Builds Bullet shapes from colliders' fields and connects each collider to the scene's
 * PhysicsWorld. Enabling hands the collider to the world, which later calls buildShape while
 * placing it and keeps the result in the state behind state_. Fields and scale are read at that
 * moment, so a later change needs rebuildShape(). The query methods prefer the placed state and
 * fall back to the scene object when there is none.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace physics_detail;

namespace {

float positive(float v, float fallback) {
  return std::isfinite(v) && v > 0.0f ? v : fallback;
}

}  // namespace

// The shape's centre is not applied here; shapeOffset adds it to the pose. A null result keeps the
// collider out of the world. For a triangle mesh, meshOut must outlive the returned shape, which
// only points to it.
std::unique_ptr<btCollisionShape> physics_detail::buildShape(
    const Collider& collider, bool dynamic, std::unique_ptr<btTriangleMesh>& meshOut) {
  const ShapeDesc d = collider.shape();
  Vec3 s = collider.object().transform().lossyScale();
  // A mirrored object has negative scale, but a size must be positive.
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  const std::string where = "Collider on '" + collider.object().path() + "'";
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      btVector3 half(positive(d.halfExtents.x * s.x, 0.005f),
                     positive(d.halfExtents.y * s.y, 0.005f),
                     positive(d.halfExtents.z * s.z, 0.005f));
      auto box = std::make_unique<btBoxShape>(half);
      // The default margin is carved out of the box; keep it below the thinnest side.
      const float thinnest = std::min(half.x(), std::min(half.y(), half.z()));
      box->setMargin(std::min(0.04f, thinnest * 0.5f));
      return box;
    }
    case ShapeDesc::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 1)
      // becomes 1.
      const float k = std::max(s.x, std::max(s.y, s.z));
      return std::make_unique<btSphereShape>(positive(d.radius * k, 0.005f));
    }
    case ShapeDesc::Kind::Capsule: {
      const int axis = Clamp(d.axis, 0, 2);
      const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      const float across =
          axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      const float r = positive(d.radius * across, 0.005f);
      // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives 1, and height
      // 0.5 gives 0, a plain sphere.
      const float cylinder = std::max(0.0f, positive(d.height * along, 2 * r) - 2 * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeDesc::Kind::ConvexHull:
    case ShapeDesc::Kind::TriangleMesh: {
      if (!d.vertices || d.vertices->empty()) {
        logWarning(where + " has no mesh; it is left out of the physics world");
        return nullptr;
      }
      // Bullet's BVH triangle mesh is meant for static geometry, so under a rigid body the mesh
      // becomes its convex hull and its hollows are filled.
      const bool triangles = d.kind == ShapeDesc::Kind::TriangleMesh && !dynamic;
      if (!triangles) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : *d.vertices)
          if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
            hull->addPoint(toBt(v), false);
        // A hull's margin is added outside its points; keep it to a centimetre so the
        // collider stays the size of its mesh.
        hull->setMargin(0.01f);
        // addPoint was told not to update the bounds for each point, so they are computed once
        // here.
        hull->recalcLocalAabb();
        hull->setLocalScaling(toBt(s));
        return hull;
      }
      const std::vector<int>* idx = d.triangles;
      const int nv = static_cast<int>(d.vertices->size());
      meshOut = std::make_unique<btTriangleMesh>();
      int kept = 0;
      if (idx) {
        // An incomplete triple at the end is ignored: 7 indices make 2 triangles.
        for (size_t i = 0; i + 2 < idx->size(); i += 3) {
          int a = (*idx)[i], b = (*idx)[i + 1], c = (*idx)[i + 2];
          if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;  // bad index
          meshOut->addTriangle(toBt((*d.vertices)[a]), toBt((*d.vertices)[b]),
                               toBt((*d.vertices)[c]));
          ++kept;
        }
      }
      if (kept == 0) {
        logWarning(where + " has no valid triangles; it is left out of the physics world");
        meshOut.reset();
        return nullptr;
      }
      auto shape = std::make_unique<btBvhTriangleMeshShape>(meshOut.get(), true);
      shape->setLocalScaling(toBt(s));
      return shape;
    }
    case ShapeDesc::Kind::None:
      break;
  }
  return nullptr;
}

Collider::~Collider() {
  if (state_)
    if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

RigidBody* Collider::attachedRigidbody() const {
  // With a state, the answer is the body chosen at the last placement, so a RigidBody added since
  // then is not seen yet.
  if (state_) return state_->body ? state_->body->body : nullptr;
  return object().getComponentInParent<RigidBody>();
}

void Collider::rebuildShape() {
  if (!state_) return;
  if (auto* w = scene().findService<PhysicsWorld>()) w->refresh(*this);
}

void Collider::bounds(Vec3& min, Vec3& max) const {
  if (state_ && state_->shape) {
    // Triggers and static colliders have an object of their own; a solid part of a body has none,
    // so its pose comes from the body's current pose.
    btTransform t;
    if (state_->object)
      t = state_->object->getWorldTransform();
    else if (state_->body)
      t = state_->body->cur * state_->localPose;
    else
      t = poseOf(object());
    btVector3 mn, mx;
    state_->shape->getAabb(t, mn, mx);
    min = toVec(mn);
    max = toVec(mx);
    return;
  }
  min = max = transform().position();
}

void Collider::onEnable() {
  PhysicsWorld::of(scene()).add(*this);
}

void Collider::onDisable() {
  if (auto* w = scene().findService<PhysicsWorld>()) w->remove(*this);
}

}  // namespace platform

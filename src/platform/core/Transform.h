// Position, rotation and scale of a scene object relative to its parent, and the world
// pose derived from the chain of parents (cached, recomputed when anything above moves).
#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  /// The parent's transform, or nullptr for a root object.
  Transform* parent() const;
  int childCount() const;
  Transform* child(int index) const;
  /// A descendant by name, or by a path of names separated by '/'; nullptr when absent.
  Transform* find(std::string_view path) const;
  /// Reparents; with worldPositionStays the world pose is kept, else the local one.
  void setParent(Transform* parent, bool worldPositionStays = true);
  bool isChildOf(const Transform& other) const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat r);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  /// World scale ignoring skew: the product of the scales up the chain.
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat r);
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  void setPositionAndRotation(Vec3 p, Quat r);

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().inverse(); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void setForward(Vec3 f) { setRotation(Quat::lookRotation(f, Vec3::up())); }

  Vec3 transformPoint(Vec3 p) const { return localToWorld().multiplyPoint(p); }
  Vec3 inverseTransformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
  /// Scales and rotates (no translation).
  Vec3 transformVector(Vec3 v) const { return localToWorld().multiplyVector(v); }
  Vec3 inverseTransformVector(Vec3 v) const;

  void translate(Vec3 delta, Space space = Space::Self);
  /// Rotates by Euler angles (z, x, y order), about the own axes or the world's.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 target, Vec3 up = Vec3::up());

  /// Bumped on every change of this transform or any parent; lets caches notice moves.
  uint64_t version() const;

 private:
  void markDirty();
  void updateWorld() const;

  SceneObject& owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  mutable bool dirty_ = true;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::one();
  mutable Mat4 world_;
  uint64_t version_ = 0;
};

}  // namespace platform

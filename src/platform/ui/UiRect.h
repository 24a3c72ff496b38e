// The layout rectangle of a UI object: where it sits in its parent's rectangle (anchors,
// pivot, size, offset). Its object's Transform adds rotation about z and scale; the
// picture of a steering wheel turns by setting local Euler angles (0, 0, -angle).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/Rect.h"

namespace platform {

/// Where a UI object lands: its rectangle in its own space and the map from there to
/// screen pixels (origin bottom left, y up).
struct RectLayout {
  Affine2 toScreen;
  Rect rect;

  /// Screen corners: bottom-left, top-left, top-right, bottom-right.
  void corners(Vec2 out[4]) const;
  /// Whether a screen point lies inside the rectangle, rotation and scale included.
  bool contains(Vec2 screenPoint) const;
  /// The screen point in the rectangle's own space; false when the map is flat.
  bool toLocal(Vec2 screenPoint, Vec2& local) const;
};

class UiRect : public Component {
 public:
  /// Where the rectangle's lower-left and upper-right corners are pinned in the parent's
  /// rectangle, each 0..1 of its size. Equal anchors give a fixed size; 0 and 1 stretch.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point the rectangle is placed, rotated and scaled about, 0..1 of its own size.
  Vec2 pivot{0.5f, 0.5f};
  /// Size beyond the span of the anchors, in canvas units (reference pixels).
  Vec2 sizeDelta{100.0f, 100.0f};
  /// The pivot's offset from the anchors' reference point, in canvas units.
  Vec2 anchoredPosition;

  /// This rectangle in its own space: the origin at the pivot, canvas units, y up.
  Rect rect() const;
  /// The four corners in screen pixels (origin bottom left, y up, z 0): bottom-left,
  /// top-left, top-right, bottom-right. Laid out now from the current screen size.
  void getWorldCorners(Vec3 corners[4]) const;
  /// Whether a screen point (pixels, origin bottom left) is inside, rotation included.
  bool containsScreenPoint(Vec2 screenPoint) const;
  /// The layout from the root canvas down (the whole screen when there is no canvas).
  RectLayout layout() const;

  /// Anchors and size set so the rectangle fills its parent (handy when building UI in code).
  void stretchToParent();

  /// The object's rotation; on screen only the turn about z shows (positive anticlockwise,
  /// so Euler angles (0, 0, -a) turn the picture clockwise by a degrees).
  Quat localRotation() const;
  void setLocalRotation(Quat rotation);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(Vec3 degrees);
};

/// The layout of `child` inside its parent's; an object without a UiRect takes its
/// parent's rectangle unchanged.
RectLayout layoutChild(const RectLayout& parent, const SceneObject& child);
/// The layout of any object under a canvas, computed from the root canvas down.
RectLayout layoutOf(const SceneObject& object);

}  // namespace platform

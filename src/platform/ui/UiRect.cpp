/*
 * Works out where a UI rectangle lies on the screen. layoutOf climbs the parents to a root canvas
 * or, failing that, the screen; layoutChild then applies anchors, pivot, rotation and scale level
 * by level on the way back down. Each UiRect query repeats that walk, so keep the layout when
 * asking several things of one rectangle.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace platform {

// Bottom-left, top-left, top-right, bottom-right in the rectangle's own y-up space; rotation or a
// negative scale can place them differently on screen.
void RectLayout::corners(Vec2 out[4]) const {
  out[0] = toScreen.apply({rect.xMin(), rect.yMin()});
  out[1] = toScreen.apply({rect.xMin(), rect.yMax()});
  out[2] = toScreen.apply({rect.xMax(), rect.yMax()});
  out[3] = toScreen.apply({rect.xMax(), rect.yMin()});
}

bool RectLayout::toLocal(Vec2 screenPoint, Vec2& local) const {
  Affine2 inverse;
  // A scale of zero leaves no inverse: `local` stays unwritten and contains() answers false.
  if (!toScreen.invert(inverse)) return false;
  local = inverse.apply(screenPoint);
  return true;
}

bool RectLayout::contains(Vec2 screenPoint) const {
  Vec2 local;
  return toLocal(screenPoint, local) && rect.contains(local);
}

Rect UiRect::rect() const {
  return layout().rect;
}

void UiRect::getWorldCorners(Vec3 corners[4]) const {
  Vec2 c[4];
  layout().corners(c);
  for (int i = 0; i < 4; ++i) corners[i] = {c[i].x, c[i].y, 0.0f};
}

bool UiRect::containsScreenPoint(Vec2 screenPoint) const {
  return layout().contains(screenPoint);
}

RectLayout UiRect::layout() const {
  return layoutOf(object());
}

void UiRect::stretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

Quat UiRect::localRotation() const {
  return transform().localRotation();
}

void UiRect::setLocalRotation(Quat rotation) {
  transform().setLocalRotation(rotation);
}

Vec3 UiRect::localEulerAngles() const {
  return transform().localEulerAngles();
}

void UiRect::setLocalEulerAngles(Vec3 degrees) {
  transform().setLocalEulerAngles(degrees);
}

RectLayout layoutChild(const RectLayout& parent, const SceneObject& child) {
  const UiRect* ui = child.getComponent<UiRect>();
  // An object without a UiRect passes its parent's layout on unchanged, and its own Transform is
  // ignored.
  if (!ui) return parent;
  const Vec2 parentMin = parent.rect.min();
  const Vec2 parentSize = parent.rect.size();
  const Vec2 lo = parentMin + Vec2{ui->anchorMin.x * parentSize.x, ui->anchorMin.y * parentSize.y};
  const Vec2 hi = parentMin + Vec2{ui->anchorMax.x * parentSize.x, ui->anchorMax.y * parentSize.y};
  const Vec2 span = hi - lo;
  // sizeDelta adds to the span between the anchors. In a parent 800 wide starting at 0, with
  // anchors 0 and 1, sizeDelta -20 and pivot 0.5, the width is 780 and the position 400, so the
  // child runs from 10 to 790.
  const Vec2 size = span + ui->sizeDelta;
  const Vec2 position =
      lo + Vec2{span.x * ui->pivot.x, span.y * ui->pivot.y} + ui->anchoredPosition;

  // Rotation and scale come from the Transform; only their effect on the screen plane
  // counts (a tilt about x or y squashes the rectangle as an orthographic view would).
  const Transform& t = child.transform();
  const Quat r = t.localRotation();
  const Vec3 s = t.localScale();
  const Vec3 xAxis = r * Vec3{s.x, 0, 0};
  const Vec3 yAxis = r * Vec3{0, s.y, 0};
  const Affine2 local{xAxis.x, xAxis.y, yAxis.x, yAxis.y, position.x, position.y};

  RectLayout out;
  out.toScreen = parent.toScreen * local;
  // The pivot is the origin of the child's space, so rotation and scale act about it.
  out.rect = Rect(-ui->pivot.x * size.x, -ui->pivot.y * size.y, size.x, size.y);
  return out;
}

RectLayout layoutOf(const SceneObject& object) {
  // Only a root canvas ends the climb here; a nested one is laid out like any other child.
  if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return canvas->rootLayout(uiScreenSize(object.scene().engine()));
  if (const SceneObject* parent = object.parent()) return layoutChild(layoutOf(*parent), object);
  // Outside any canvas: the screen itself is the parent, one unit a pixel.
  RectLayout screen;
  Vec2 size = uiScreenSize(object.scene().engine());
  screen.rect = Rect(0, 0, size.x, size.y);
  return layoutChild(screen, object);
}

}  // namespace platform

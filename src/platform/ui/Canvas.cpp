/*
 * Derives a canvas's scale and root rectangle from the screen size, and tells an outermost canvas
 * from a nested one.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

float Canvas::scaleFor(Vec2 screenSize) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 ||
      screenSize.y <= 0)
    return 1.0f;
  // Blends in log space: a 2560x720 screen against 1280x720 gives w = 1 and h = 0, and a match of
  // 0.5 yields 2^0.5, about 1.41, so the UI's area doubles just as the screen's does.
  const float w = std::log2(screenSize.x / referenceResolution.x);
  const float h = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(LerpUnclamped(w, h, Clamp01(matchWidthOrHeight)));
}

float Canvas::currentScale() const {
  return scaleFor(uiScreenSize(engine()));
}

RectLayout Canvas::rootLayout(Vec2 screenSize) const {
  const float s = scaleFor(screenSize);
  const Vec2 size = screenSize / s;
  RectLayout out;
  // The scale applies first, then the shift, so the local origin lands mid-screen.
  out.toScreen = Affine2::translation(screenSize * 0.5f) * Affine2::scaling({s, s});
  out.rect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
  return out;
}

bool Canvas::isRootCanvas() const {
  for (const SceneObject* p = object().parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return false;
  return true;
}

}  // namespace platform

/*
 * Takes the width afresh from the starting scale and the camera's distance on each frame within
 * range, on screen or not; only the turn towards the camera waits for visibility.
 */
#include "effects/SimpleFlare.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace carpark {

using namespace platform;

void SimpleFlare::onStart() {
  if (!target) target = Ref<SceneObject>(&object());
  // The scale at start is the base of every later width, so widths don't build up from frame to
  // frame.
  temp = target->transform().localScale();
  if (!cam)
    if (Camera* main = Camera::main(scene())) cam = Ref<SceneObject>(&main->object());
  positive = flareType == FlareType::Positive;
}

void SimpleFlare::onFrame() {
  SceneObject* t = target.get();
  SceneObject* c = cam.get();
  if (!t || !c) return;
  const Vec3 camPos = c->transform().position();
  Dist = Vec3::distance(transform().position(), camPos);
  canFade = Dist <= FadeDist;
  if (canCompute) t->transform().lookAt(camPos);
  if (!canFade) return;
  // With a starting width of 2, a multiplier of 3 and a distance of 50, Positive gives 3 * (2 * 50
  // / 100) = 3 and Negative 2 + 0.5 * 3 = 3.5.
  const float x =
      positive ? multiplier * (temp.x * Dist / 100.0f) : temp.x + (Dist / 100.0f) * multiplier;
  const Vec3 scale{x, temp.y, temp.z};
  t->transform().setLocalScale(scale);
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", scale.x, scale.y, scale.z);
  // Only a new width is news: a standing camera would fill the log with one line a frame.
  if (lastLogged_ != text) {
    lastLogged_ = text;
    logInfo(text);
  }
}

}  // namespace carpark

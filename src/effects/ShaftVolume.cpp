#include "effects/ShaftVolume.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace carpark {

using namespace platform;

void ShaftVolume::onStart() {
  if (Camera* main = Camera::main(scene())) target = Ref<SceneObject>(&main->object());
  if (MeshRenderer* r = object().getComponent<MeshRenderer>()) mat = r->material();
  if (mat) mainColor = mat->getColor("_TintColor");
}

void ShaftVolume::onFrame() {
  SceneObject* t = target.get();
  if (!canCompute || !t || !mat) return;
  distance = Vec3::distance(transform().position(), t->transform().position());
  // A multiplier of 0 or less has no distance of full opacity: keep the tint as it is.
  if (multiplier <= 0.0f) return;
  mat->setColor("_TintColor", {mainColor.r, mainColor.g, mainColor.b, distance / multiplier});
}

}  // namespace carpark

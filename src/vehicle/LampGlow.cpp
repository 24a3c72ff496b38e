/*
 * Copies each lamp's lit or dark state to its lens material, remembering the last value per lamp
 * index in shown_.
 */
#include "vehicle/LampGlow.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace carpark {

void LampGlow::onLateFrame() {
  // New entries start at -1, which differs from 0 and from the default litIntensity, so a lamp's
  // first pass gets through.
  shown_.resize(lamps.size(), -1.0f);
  for (size_t i = 0; i < lamps.size(); ++i) {
    platform::Light* lamp = lamps[i].get();
    if (!lamp) continue;
    const float wanted = lamp->intensity > 0.0f ? litIntensity : 0.0f;
    if (wanted == shown_[i]) continue;  // a material change re-binds it: only on a change
    shown_[i] = wanted;
    platform::Transform* glow = lamp->transform().find("Glow");
    auto* lens = glow ? glow->object().getComponent<platform::MeshRenderer>() : nullptr;
    if (platform::Material* m = lens ? lens->material() : nullptr)
      m->setFloat("_Intensity", wanted);
  }
}

}  // namespace carpark

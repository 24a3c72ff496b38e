#include "platform/render/SunShafts.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/Shader.h"

namespace platform {

namespace {

std::shared_ptr<Material> pass(const char* keyword) {
  auto m = std::make_shared<Material>(builtinShader("Hidden/SunShafts"),
                                      std::string("SunShafts ") + keyword);
  m->enableKeyword(keyword);
  return m;
}

}  // namespace

bool SunShafts::sunViewportPosition(const Camera& camera, Vec3& out) const {
  Vec3 world;
  if (SceneObject* sun = sunTransform.get()) {
    world = sun->transform().position();
  } else {
    const Light* best = nullptr;
    for (Light* l : Light::allLights(scene()))
      if (l->type == LightType::Directional &&
          (!best || l->intensity * (l->color.r + l->color.g + l->color.b) >
                        best->intensity * (best->color.r + best->color.g + best->color.b)))
        best = l;
    if (!best) return false;
    // Far along the light's way back, inside the far plane.
    const float reach = std::max(1.0f, camera.farClipPlane * 0.5f);
    world = camera.eyePosition() - best->direction().normalized() * reach;
  }
  out = camera.worldToViewportPoint(world);
  return out.z > 0.0f;
}

void SunShafts::onImageEffect(ImageEffectContext& context) {
  Vec3 sun;
  if (!sunViewportPosition(context.camera, sun)) return;
  if (!mask_) mask_ = pass("SHAFTS_MASK");
  if (!mask_->shader()) return;
  const float aspect = context.camera.aspect();
  mask_->setVector("_SunPosition", {sun.x, sun.y, aspect, 0.0f});
  mask_->setFloat("_MaxRadius", std::max(0.01f, maxRadius));
  const float r = std::max(0.0f, blurRadius);
  // Six taps a pass: at the default radius the first (which also finds the bright sky)
  // reaches a tenth of the way to the sun, the second (the shafts' part of the final
  // gather, over the first) nearly half of it.
  mask_->setFloat("_BlurStep", r * 0.008f);
  context.addSidePass(mask_, 4, true);
  context.nameCurrent("_ShaftsMask");
  Material& gather = context.joinFinalGather("GATHER_SHAFTS");
  gather.setVector("_ShaftsSun", {sun.x, sun.y, aspect, 0.0f});
  gather.setFloat("_ShaftsStep", r * 0.03f);
  context.finalGatherInput("_ShaftsMask", "_ShaftsMask");
  Material& blend = context.joinFinalBlend("FINAL_SHAFTS");
  const float k = std::max(0.0f, intensity);
  blend.setColor("_ShaftsColor", {sunColor.r * k, sunColor.g * k, sunColor.b * k, 1.0f});
}

}  // namespace platform

/*
 * Enabling the component overwrites the settings its scene shares; disabling it restores nothing.
 */
#include "platform/render/SceneLighting.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"

namespace platform {

void SceneLighting::onEnable() {
  RenderSettings& s = scene().service<RenderSettings>();
  s.ambientLight = ambientLight;
  // Null keeps whatever sky the settings already hold.
  if (skybox) s.skybox = skybox;
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogDensity = fogDensity;
}

}  // namespace platform

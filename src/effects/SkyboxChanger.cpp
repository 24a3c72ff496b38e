#include "effects/SkyboxChanger.h"

#include "platform/render/RenderSettings.h"

namespace carpark {

using namespace platform;

void SkyboxChanger::ChangeSkybox() {
  Dropdown* dropdown = _dropdown.get();
  if (!dropdown) return;
  const int index = dropdown->value();
  // A dropdown with more options than skies (or none) leaves the sky as it is.
  if (index < 0 || index >= static_cast<int>(Skyboxes.size()) || !Skyboxes[index]) return;
  RenderSettings& settings = scene().service<RenderSettings>();
  settings.skybox = Skyboxes[static_cast<size_t>(index)];
  settings.skybox->setFloat("_Rotation", 0.0f);
}

void SkyboxChanger::NextSkybox() {
  Dropdown* dropdown = _dropdown.get();
  if (!dropdown || Skyboxes.empty()) return;
  const int value = dropdown->value();
  // At the last sky, or anywhere past it, the next one is the first.
  const int next = value + 1 >= static_cast<int>(Skyboxes.size()) || value < 0 ? 0 : value + 1;
  dropdown->setValueWithoutNotify(next);
  ChangeSkybox();
}

}  // namespace carpark

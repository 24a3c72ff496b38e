// Chooses the scene's sky from a list by a dropdown's index (ChangeSkybox, bound to the
// dropdown's change) or steps to the next one, wrapping after the last (NextSkybox, bound
// to a button).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/Dropdown.h"

namespace carpark {

class SkyboxChanger : public platform::Component {
 public:
  platform::Ref<platform::Dropdown> _dropdown;
  std::vector<std::shared_ptr<platform::Material>> Skyboxes;

  void ChangeSkybox();
  void NextSkybox();
};

}  // namespace carpark

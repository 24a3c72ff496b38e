#include "menu/SettingsLoader.h"

#include "menu/SettingsApply.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace carpark {

using namespace menu;

platform::Camera* SettingsLoader::camera() {
  if (mainCamera) return mainCamera.get();
  if (platform::SceneObject* tagged = scene().findWithTag("MainCamera"))
    mainCamera = tagged->getComponent<platform::Camera>();
  return mainCamera.get();
}

void SettingsLoader::onStart() {
  platform::Camera* cam = camera();
  // Without a camera the effects cannot be switched, but vertical sync, anti-aliasing and
  // the texture limit still must follow the saved choice.
  if (!cam)
    platform::logWarning("SettingsLoader: no camera on '" + object().path() +
                         "' and none tagged MainCamera; camera effects left as they are");
  applyAllSettings(engine(), cam);
}

}  // namespace carpark

/*
 * Switching off leaves the sky at its last angle; switching on again jumps to the clock's angle,
 * since time ran on meanwhile.
 */
#include "effects/SkyboxRotator.h"

#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"

namespace carpark {

using namespace platform;

void SkyboxRotator::onFrame() {
  if (!_rotate) return;
  if (auto& sky = scene().service<RenderSettings>().skybox)
    sky->setFloat("_Rotation", static_cast<float>(time().time()) * RotationPerSecond);
}

void SkyboxRotator::ToggleSkyboxRotation() {
  _rotate = !_rotate;
}

}  // namespace carpark

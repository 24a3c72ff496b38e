#include "camera/GarageCamera.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace carpark {

void GarageCamera::onStart() {
  if (!points.empty()) currentTarget = points.front();
}

void GarageCamera::SwitchTarget(int id) {
  if (id < 0 || id >= static_cast<int>(points.size())) {
    platform::logError("GarageCamera: no viewpoint " + std::to_string(id) + " of " +
                       std::to_string(points.size()));
    return;
  }
  currentTarget = points[static_cast<size_t>(id)];
}

void GarageCamera::onLateFrame() {
  platform::Transform& self = transform();
  if (platform::SceneObject* goal = currentTarget.get())
    self.setPosition(platform::Vec3::lerp(self.position(), goal->transform().position(),
                                          smoothTime * time().deltaTime()));
  if (platform::SceneObject* seen = target.get()) self.lookAt(seen->transform().position());
}

}  // namespace carpark

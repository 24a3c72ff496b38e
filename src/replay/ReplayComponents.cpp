/*
 * Gives the ghost, its settings switch and the replay viewer their names in the registry, so that
 * their fields and operations can be reached by string.
 */
#include "replay/ReplayComponents.h"

#include "camera/CameraManager.h"
#include "platform/data/Registry.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "replay/GhostCar.h"
#include "replay/GhostSwitch.h"
#include "replay/ReplayViewer.h"

namespace carpark::replay {

void registerReplayComponents(platform::Registry& registry) {
  // Each string is tied to its member pointer by hand: renaming the C++ member leaves the string
  // as it was, and a new member stays out of the registry until it gets a line here.
  registry.add<GhostCar>("GhostCar")
      .field("deltaText", &GhostCar::deltaText)
      .field("label", &GhostCar::label)
      .field("color", &GhostCar::color)
      .field("behindColor", &GhostCar::behindColor)
      .field("aheadColor", &GhostCar::aheadColor);
  registry.add<GhostSwitch>("GhostSwitch")
      .field("toggle", &GhostSwitch::toggle)
      .op("Set_Ghost", &GhostSwitch::Set_Ghost);
  using V = ReplayViewer;
  // The op entries bind methods, the field entries data members.
  registry.add<V>("ReplayViewer")
      .field("bar", &V::bar)
      .field("hideWhileWatching", &V::hideWhileWatching)
      .field("pauseText", &V::pauseText)
      .field("speedText", &V::speedText)
      .field("cameraText", &V::cameraText)
      .field("clockText", &V::clockText)
      .field("cameras", &V::cameras)
      .field("cutEvery", &V::cutEvery)
      .field("pointMargin", &V::pointMargin)
      .field("pointHeight", &V::pointHeight)
      .op("Play", &V::Play)
      .op("TogglePause", &V::TogglePause)
      .op("Slower", &V::Slower)
      .op("Normal", &V::Normal)
      .op("Faster", &V::Faster)
      .op("NextCamera", &V::NextCamera);
}

}  // namespace carpark::replay

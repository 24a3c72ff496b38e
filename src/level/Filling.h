// The fill bar of a loading screen: grows by Fillvalue per second of game time; filling()
// is a stepping variant a scene may bind.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace carpark {

class Filling : public platform::Component {
 public:
  /// An object with a filled Image.
  platform::Ref<platform::SceneObject> loadingfill;
  float Fillvalue = 0;

  platform::Routine filling();

  void onEnable() override;
  void onFrame() override;
};

}  // namespace carpark

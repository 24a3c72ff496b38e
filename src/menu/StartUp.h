// The start-up scene's one job: hand over to the first menu scene at once. Kept as a scene
// of its own so the consent screen can take its place in the build list later.
#pragma once

#include "platform/core/Component.h"

namespace carpark {

class StartUp : public platform::Component {
 public:
  /// The build index loaded when the scene starts.
  int nextScene = 1;

  void onStart() override;
};

}  // namespace carpark

// A ring behind the tile of what the car on show has now: its paint, its neon, or the rim,
// roof or spoiler fitted to it. It moves as soon as the choice changes (a tap, a purchase,
// another car) and hides when nothing in the row matches.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class ChoiceMark : public platform::Component {
 public:
  /// The ring: a UI rectangle drawn before the tiles (so they sit on it), sized a little
  /// larger than one tile, in the same parent.
  platform::Ref<platform::SceneObject> ring;
  /// The row's tiles in palette or item order.
  std::vector<platform::Ref<platform::SceneObject>> tiles;
  /// What the row chooses: "Paint", "Neon", "Rim", "Roof" or "Spoiler".
  std::string choice = "Paint";

  /// The tile that stands for the car's choice now, or -1.
  int chosen() const;

  void onLateFrame() override;
};

}  // namespace carpark

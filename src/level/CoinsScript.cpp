/*
 * Rewrites the label from the stored balance every frame, so code that changes the coins need not
 * notify it.
 */
#include "level/CoinsScript.h"

#include <string>

#include "level/LevelServices.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace carpark {

void CoinsScript::onFrame() {
  if (auto* label = object().getComponent<platform::Text>())
    label->text = std::to_string(readInt(*this, keys::kCoins));
}

}  // namespace carpark

/*
 * Copies stored counters into the panel's labels, skipping labels that are not set. Nothing here
 * follows later changes, so LoadState must be called again to show them.
 */
#include "level/Statistics.h"

#include <string>

#include "level/LevelRules.h"
#include "level/LevelServices.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace carpark {

void Statistics::onStart() {
  LoadState();
}

void Statistics::LoadState() {
  auto show = [this](const platform::Ref<platform::Text>& label, std::string_view key) {
    if (label) label->text = std::to_string(readInt(*this, key));
  };
  show(TotalPassed, keys::kTotalPassed);
  show(TotalFailed, keys::kTotalFailed);
  show(PassedLevels, keys::kPassedLevels);
  show(TotalCollisions, keys::kTotalCollisions);
  if (TotalScores) TotalScores->text = std::to_string(readInt(*this, keys::kCoins)) + " $";
  if (levelXP) {
    levelXP->setValue(static_cast<float>(readInt(*this, keys::kLevelXp)));
    // Read back from the slider, so the label keeps to its range: 250 stored on a 0 to 100 slider
    // shows 100.
    if (levelXpTXT) levelXpTXT->text = formatNumber(levelXP->value());
  }
}

}  // namespace carpark

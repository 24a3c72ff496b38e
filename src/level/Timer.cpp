/*
 * Shows the game time passed since onStart, worked out afresh each frame from the clock so that no
 * rounding error adds up.
 */
#include "level/Timer.h"

#include <cmath>

#include "level/LevelRules.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace carpark {

void Timer::onStart() {
  starttime = static_cast<float>(time().time());
}

void Timer::onFrame() {
  timecount = static_cast<float>(time().time()) - starttime;
  // At 65.5 s the parts are 1, 5 and 50.
  minutes = static_cast<int>(std::floor(timecount / 60.0f));
  seconds = static_cast<int>(std::floor(std::fmod(timecount, 60.0f)));
  fraction = static_cast<int>(std::floor(std::fmod(timecount * 100.0f, 100.0f)));
  if (timerLabel) timerLabel->text = formatTimer(timecount);
}

}  // namespace carpark

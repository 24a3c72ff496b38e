/*
 * Counts down its own minutes and seconds, apart from the controller's, until they run out or the
 * attempt ends. stopped_ is final: nothing here clears it.
 */
#include "level/TimeDown.h"

#include "level/LevelRules.h"
#include "level/ParkingManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace carpark {

void TimeDown::onStart() {
  manager_ = object().getComponent<ParkingManager>();
  // Tells a controller that was removed, which stops the label, from one that never existed, in
  // which case the countdown runs on alone.
  hadManager_ = static_cast<bool>(manager_);
}

void TimeDown::onFrame() {
  if (stopped_) return;
  ParkingManager* m = manager_.get();
  // The attempt has ended (scored, failed, or its controller removed): the label stops.
  if ((hadManager_ && !m) || (m && m->ended())) {
    stopped_ = true;
    return;
  }
  const CountdownStep s = countdownStep(minutes, seconds, time().deltaTime());
  minutes = s.minutes;
  seconds = s.seconds;
  if (_text) {
    if (s.refresh)
      _text->text = formatShortClock(minutes, seconds);
    else if (s.expired)
      _text->text = "0:00";
  }
  if (s.expired) {
    stopped_ = true;
    if (m) m->TimeFailed();
  }
}

}  // namespace carpark

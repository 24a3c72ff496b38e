#include "level/AutopilotAttempt.h"

#include <algorithm>

#include "level/ParkingManager.h"

namespace carpark {

void AutopilotAttempt::observe() {
  if (ParkingManager* now = ParkingManager::instance.get(); now && now != manager_.get()) {
    manager_ = now;
    seen_ = true;
    summary_ = Summary{};
  }
  ParkingManager* m = manager_.get();
  if (!m) {
    // Removed after the fourth collision: the attempt failed.
    if (seen_ && !ended()) summary_.result = "failed";
    return;
  }
  // Once ended, the values stay as they were at the end.
  if (ended()) return;
  summary_.collisions = m->CollisionCount;
  summary_.timeLeft = std::max(0.0f, m->minutes * 60.0f + m->seconds);
  switch (m->outcome()) {
    case ParkingManager::Outcome::Scored:
      // What the level itself awarded, so the report can never tell another story.
      summary_.result = "passed";
      summary_.stars = m->award().stars;
      summary_.coinsAwarded = m->award().coins;
      break;
    case ParkingManager::Outcome::Failed:
      summary_.result = "failed";
      break;
    case ParkingManager::Outcome::Running:
      break;
  }
}

}  // namespace carpark

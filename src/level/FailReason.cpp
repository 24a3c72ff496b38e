/*
 * Chooses the failure text from the ended attempt's collision count.
 */
#include "level/FailReason.h"

#include "level/ParkingManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace carpark {

void FailReason::onEnable() {
  if (!reasonText) return;
  const ParkingManager* m = ParkingManager::instance.get();
  if (!m) m = scene().findComponent<ParkingManager>();
  if (!m || !m->ended()) return;
  // The count alone decides: 3 collisions give timeText, 4 give collisionsText.
  reasonText->text = m->CollisionCount >= 4 ? collisionsText : timeText;
}

}  // namespace carpark

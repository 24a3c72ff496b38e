#include "level/CollisionItem.h"

#include <string>

#include "level/LevelServices.h"
#include "level/ParkingManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Contact.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"
#include "state/SaveTogether.h"

namespace carpark {

void CollisionItem::onStart() {
  platform::SceneObject* m = scene().findWithTag("Manager");
  triggerManager = m ? m->getComponent<ParkingManager>() : nullptr;
}

platform::Routine CollisionItem::Pause() {
  co_await platform::WaitSeconds(3);
  CanCollid = false;
}

void CollisionItem::onContact(const platform::Contact& contact) {
  if (CanCollid || !contact.otherObject || !contact.otherObject->compareTag("Player")) return;
  ParkingManager* m = triggerManager.get();
  // Contacts count only while the attempt runs: not after a pass, not after a failure,
  // and not once the controller has been removed.
  if (!m || m->ended()) return;

  // The collision count and, on the fourth, the failure: one transaction.
  const SaveTogether save(engine().find<platform::PreferenceStore>());
  m->CollisionCount += 1;
  addInt(*this, recordKey(keys::kTotalCollisions), 1);
  if (m->AlarmSound) m->AlarmSound->play();
  onCounted();
  CanCollid = true;
  startRoutine(Pause(), "Pause");
  if (m->CollistionCountText) m->CollistionCountText->text = std::to_string(m->CollisionCount);

  if (m->CollisionCount < 4) return;
  if (!m->endAsFailed()) return;
  if (m->FailedMenu) m->FailedMenu->setActive(true);
  if (m->Controller) m->Controller->setActive(false);
  showLevelAds();
  freezePlayer(*this);
  addInt(*this, recordKey(keys::kTotalFailed), 1);
  scene().destroy(*m);
  triggerManager.reset();
}

}  // namespace carpark

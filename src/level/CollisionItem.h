// An obstacle that must not be touched (cone, barrier, wall): each new contact with the
// player car counts one collision, at most one per obstacle every 3 s of game time; the
// fourth fails the attempt and removes the level controller.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): CanCollid.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace carpark {

class ParkingManager;

class CollisionItem : public platform::Component {
 public:
  /// The level controller (object tagged "Manager"), looked up at start.
  platform::Ref<ParkingManager> triggerManager;
  /// True during the 3 s after a counted collision: contacts are ignored.
  bool CanCollid = false;

  /// Clears CanCollid after 3 s of game time.
  platform::Routine Pause();

  void onStart() override;
  void onContact(const platform::Contact& contact) override;

 protected:
  /// What a counted hit adds to the count (the parked car's alarm).
  virtual void onCounted() {}
};

}  // namespace carpark

/*
 * Maps each kind of item to its two store keys, one for owning an item and one for the item
 * fitted.
 */
#include "garage/ItemType.h"

#include "state/Keys.h"

namespace carpark {

std::string ownedItemKey(ItemType type, int car, int item) {
  switch (type) {
    case ItemType::Ring:
      return keys::ring(car, item);
    case ItemType::Roof:
      return keys::roof(car, item);
    case ItemType::Spoiler:
      break;
  }
  // Spoiler breaks out of the switch to get here, as does a number outside the enum, so every path
  // returns a key.
  return keys::spoiler(car, item);
}

std::string fittedItemKey(ItemType type, int car) {
  switch (type) {
    case ItemType::Ring:
      return keys::ringId(car);
    case ItemType::Roof:
      return keys::roofId(car);
    case ItemType::Spoiler:
      break;
  }
  return keys::spoilerId(car);
}

}  // namespace carpark

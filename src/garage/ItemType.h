// The kinds of accessory the shop sells, and the store keys of each kind.
#pragma once

#include <cstdint>
#include <string>

namespace carpark {

enum class ItemType : int32_t { Ring = 0, Roof = 1, Spoiler = 2 };

/// Store key saying item `item` of `type` is owned for car `car` ("3Ring5").
std::string ownedItemKey(ItemType type, int car, int item);
/// Store key of the item of `type` fitted to car `car` ("3RingID").
std::string fittedItemKey(ItemType type, int car);

}  // namespace carpark

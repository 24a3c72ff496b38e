// Adding to a stored count or balance (coins, experience, attempt counters): the sum stops
// at the 32-bit limits instead of wrapping to the other sign, so a long-played save or a
// run of rewards can never turn a fortune into a debt.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/storage/PreferenceStore.h"

namespace carpark {

/// value + delta, held within INT32_MIN .. INT32_MAX.
int32_t saturatingAdd(int32_t value, int64_t delta);
/// Stores saturatingAdd(stored value of `key`, delta) under `key` and returns it.
int32_t addToStored(platform::PreferenceStore& store, std::string_view key, int64_t delta);

}  // namespace carpark

/*
 * Adds to 32-bit counts by summing in 64 bits and clamping the result, then writes it back to the
 * store.
 */
#include "state/Balance.h"

#include <algorithm>
#include <limits>

namespace carpark {

int32_t saturatingAdd(int32_t value, int64_t delta) {
  // Held as int64_t so that hi - lo, 4294967295, can be computed without overflow.
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // Clamp the delta first: value + delta cannot overflow int64 then.
  const int64_t sum = static_cast<int64_t>(value) + std::clamp(delta, lo - hi, hi - lo);
  return static_cast<int32_t>(std::clamp(sum, lo, hi));
}

int32_t addToStored(platform::PreferenceStore& store, std::string_view key, int64_t delta) {
  const int32_t sum = saturatingAdd(store.getInt(key), delta);
  store.setInt(key, sum);
  return sum;
}

}  // namespace carpark

/*
 * Checks that adding to a 32-bit balance clamps at both ends of the range, first as a plain sum
 * and then through a stored value.
 */
#include "state/Balance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace carpark {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Balance, SumsStopAtTheLimitsInsteadOfWrapping) {
  struct Case {
    int32_t value;
    int64_t delta;
    int32_t sum;
  };
  // kMax - 50 plus 100 would pass the limit by 50, so it gives kMax. The last case shows that a
  // balance at the limit can still go down.
  const Case cases[] = {
      {1400, 3, 1403},          {kMax, 3, kMax},          {kMax - 50, 100, kMax},
      {kMax, 0, kMax},          {kMin, -1, kMin},         {-5, 10, 5},
      {0, std::numeric_limits<int64_t>::max(), kMax},     {0, std::numeric_limits<int64_t>::min(), kMin},
      {kMax, -1, kMax - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(saturatingAdd(c.value, c.delta), c.sum) << c.value << " + " << c.delta;
}

TEST(Balance, AStoredBalanceAtTheLimitStaysThere) {
  auto store = platform::PreferenceStore::inMemory();
  store->setInt("Coins", kMax - 1);
  EXPECT_EQ(addToStored(*store, "Coins", 100), kMax);
  EXPECT_EQ(store->getInt("Coins"), kMax);
  // An absent key counts as 0, so the sum is 7.
  EXPECT_EQ(addToStored(*store, "Absent", 7), 7);
}

}  // namespace
}  // namespace carpark

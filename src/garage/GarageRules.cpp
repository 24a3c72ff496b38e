/*
 * Pure arithmetic and text for the garage, with no store or scene access: each result depends on
 * the arguments alone.
 */
#include "garage/GarageRules.h"

#include <algorithm>
#include <limits>

namespace carpark {

std::string balanceText(int balance) {
  // Widened first, because negating the lowest int would overflow.
  std::string digits = std::to_string(balance < 0 ? -static_cast<int64_t>(balance) : balance);
  if (balance >= 51) {
    std::string grouped;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
      // A comma goes wherever a multiple of three digits remains: 1234567 has seven, so commas
      // fall before i = 1 and i = 4, giving 1,234,567.
      if (i > 0 && (n - i) % 3 == 0) grouped += ',';
      grouped += digits[static_cast<size_t>(i)];
    }
    digits = grouped;
  }
  return (balance < 0 ? "-" : "") + digits + " $";
}

bool affords(int balance, int price, PriceRule rule) {
  if (price < 0) return false;
  return rule == PriceRule::AtLeast ? balance >= price : balance > price;
}

std::optional<int> afterSpend(int balance, int price, PriceRule rule) {
  if (!affords(balance, price, rule)) return std::nullopt;
  return balance - price;
}

int addClamped(int balance, int64_t amount) {
  // Summed in 64 bits: 2,000,000,000 + 500,000,000 would overflow an int, but here clamps to
  // 2,147,483,647.
  const int64_t sum = static_cast<int64_t>(balance) + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

std::string levelText(int level, int maxLevel) {
  return std::to_string(level) + " /" + std::to_string(maxLevel);
}

std::string upgradePriceText(int level, const int* prices, int count) {
  if (level < 0 || level > 9 || level >= count) return "Completed";
  return std::to_string(prices[level]) + " $";
}

int clampUpgradeLevel(int stored, int maxLevel) {
  // std::clamp needs its upper bound not below the lower, hence the max for a negative maxLevel.
  return std::clamp(stored, 0, std::max(0, maxLevel));
}

int nextPaintIndex(int index, int last) {
  // An index already past last stays as it is.
  return index < last ? index + 1 : index;
}

int previousPaintIndex(int index) {
  return index >= 1 ? index - 1 : index;
}

SpriteSize spriteSizeFor(int pixelsWide, int pixelsHigh) {
  return {static_cast<float>(pixelsWide) / 100.0f, static_cast<float>(pixelsHigh) / 100.0f};
}

}  // namespace carpark

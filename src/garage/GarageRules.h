// The garage's money, upgrade and colour rules as plain functions of numbers: what a
// balance shows, which purchases a balance allows, what a spend leaves, the upgrade steps
// and the palette steppers. The components apply them to the store and the scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace carpark {

/// The wallet's text: the plain number below 51, digits grouped by thousands with commas
/// from 51 on, then " $" ("0 $", "999 $", "1,000,000 $").
std::string balanceText(int balance);

/// How a purchase compares balance and price.
enum class PriceRule {
  /// Cars and accessories: a balance equal to the price is enough.
  AtLeast,
  /// Upgrades: the balance must exceed the price.
  Exceeds,
};
/// Whether `balance` pays `price` under `rule`. A negative price never pays (a scene
/// fault must not turn a purchase into a gift).
bool affords(int balance, int price, PriceRule rule);
/// The balance after paying `price`, or nullopt when the rule refuses it; never negative.
std::optional<int> afterSpend(int balance, int price, PriceRule rule);
/// balance + amount, held within 0 .. INT32_MAX (a reward never wraps a balance negative,
/// and no subtraction stores a debt).
int addClamped(int balance, int64_t amount);

/// Upgrade levels run 0 .. kMaxUpgradeLevel; prices are for the step from i to i + 1.
inline constexpr int kMaxUpgradeLevel = 10;
/// "3 /10": a level and the track's limit.
std::string levelText(int level, int maxLevel);
/// The price label of the next step: the price at `level` with " $" while level <= 9,
/// else "Completed". A price list too short for the level also shows "Completed".
std::string upgradePriceText(int level, const int* prices, int count);
/// The level a stored value stands for: 0 .. maxLevel (a damaged save cannot index past
/// the effect tables).
int clampUpgradeLevel(int stored, int maxLevel);

/// The paint steppers: next stops at `last`, previous at 0.
int nextPaintIndex(int index, int last);
int previousPaintIndex(int index);
/// Whether `index` names an entry of a palette of `size` colours.
inline bool inPalette(int index, int size) {
  return index >= 0 && index < size;
}

/// Accessory ids run 0 .. kMaxRing for rims.
inline constexpr int kMaxRing = 10;

/// Size in world units of a sprite made from a picture at 100 pixels a unit.
struct SpriteSize {
  float width;
  float height;
};
SpriteSize spriteSizeFor(int pixelsWide, int pixelsHigh);

}  // namespace carpark

/*
 * Checks the garage's plain calculations on money, upgrade levels, paint indexes and sizes, with
 * no engine or scene. The cases sit on both sides of each limit, where a wrong comparison would
 * show.
 */
#include <gtest/gtest.h>

#include <limits>

#include "garage/CarInfo.h"
#include "garage/GarageRules.h"

namespace {

using carpark::PriceRule;

// Both forms look alike from 51 to 999; the first comma appears at 1000.
TEST(GarageRules, BalanceTextIsPlainBelow51AndGroupedFrom51) {
  const struct {
    int balance;
    const char* text;
  } cases[] = {{0, "0 $"},
               {50, "50 $"},
               {51, "51 $"},
               {999, "999 $"},
               {1000, "1,000 $"},
               {1400, "1,400 $"},
               {1000000, "1,000,000 $"},
               {2147483647, "2,147,483,647 $"}};
  for (const auto& c : cases) EXPECT_EQ(carpark::balanceText(c.balance), c.text) << c.balance;
}

// AtLeast accepts a balance equal to the price, Exceeds needs one coin more: 500 for 500 fails and
// 501 passes. A negative price is refused, since paying it would add coins.
TEST(GarageRules, PriceBoundariesOfEachRule) {
  const struct {
    int balance, price;
    PriceRule rule;
    bool pays;
  } cases[] = {
      {1000, 1000, PriceRule::AtLeast, true}, {999, 1000, PriceRule::AtLeast, false},
      {1001, 1000, PriceRule::AtLeast, true}, {500, 500, PriceRule::Exceeds, false},
      {499, 500, PriceRule::Exceeds, false},  {501, 500, PriceRule::Exceeds, true},
      {0, 0, PriceRule::AtLeast, true},       {0, 0, PriceRule::Exceeds, false},
      {100, -5, PriceRule::AtLeast, false},   {-10, 0, PriceRule::AtLeast, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(carpark::affords(c.balance, c.price, c.rule), c.pays)
        << c.balance << " for " << c.price;
    // Has no value when the purchase is refused, so it must agree with affords() in every case;
    // 1001 less 1000 leaves 1.
    auto left = carpark::afterSpend(c.balance, c.price, c.rule);
    EXPECT_EQ(left.has_value(), c.pays);
    if (left) {
      EXPECT_EQ(*left, c.balance - c.price);
    }
  }
}

// The second sum would pass the largest int and stops there; 100 - 300 would be -200 and becomes
// 0.
TEST(GarageRules, AddingNeverWrapsAndNeverGoesBelowZero) {
  const int max = std::numeric_limits<int>::max();
  EXPECT_EQ(carpark::addClamped(100, 250), 350);
  EXPECT_EQ(carpark::addClamped(max - 5, 1000000), max);
  EXPECT_EQ(carpark::addClamped(100, -300), 0);
}

// The price shown is that of the next step, so level 9 reads the tenth entry and level 10 has none
// left. Unlike a balance, 1000 is written without a comma.
TEST(GarageRules, UpgradeTexts) {
  const int prices[10] = {100, 150, 200, 250, 300, 400, 500, 600, 800, 1000};
  EXPECT_EQ(carpark::levelText(3, 10), "3 /10");
  EXPECT_EQ(carpark::upgradePriceText(0, prices, 10), "100 $");
  EXPECT_EQ(carpark::upgradePriceText(9, prices, 10), "1000 $");
  EXPECT_EQ(carpark::upgradePriceText(10, prices, 10), "Completed");
  EXPECT_EQ(carpark::upgradePriceText(5, prices, 3), "Completed") << "a short price list";
  EXPECT_EQ(carpark::clampUpgradeLevel(-4, 10), 0);
  EXPECT_EQ(carpark::clampUpgradeLevel(99, 10), 10);
}

// The second argument is the last valid index, not the number of colours.
TEST(GarageRules, PaintSteppersStopAtBothEnds) {
  EXPECT_EQ(carpark::nextPaintIndex(5, 6), 6);
  EXPECT_EQ(carpark::nextPaintIndex(6, 6), 6);
  EXPECT_EQ(carpark::previousPaintIndex(1), 0);
  EXPECT_EQ(carpark::previousPaintIndex(0), 0);
}

TEST(GarageRules, SpriteOfAPictureAtHundredPixelsAUnit) {
  auto s = carpark::spriteSizeFor(300, 150);
  EXPECT_FLOAT_EQ(s.width, 3.0f);
  EXPECT_FLOAT_EQ(s.height, 1.5f);
}

}  // namespace

// 3000 of 2400 would be 1.25 and is cut to 1. A full value of zero or less gives 0, so there is no
// division by zero.
TEST(GarageRules, AFiguresBarIsItsShareOfAFullBarWithinZeroAndOne) {
  struct Case {
    float value, full, share;
  };
  for (const Case& c : {Case{1200, 2400, 0.5f}, Case{3000, 2400, 1.0f}, Case{-5, 2400, 0.0f},
                        Case{74, 0, 0.0f}, Case{74, -100, 0.0f}, Case{0, 100, 0.0f}})
    EXPECT_FLOAT_EQ(carpark::barShare(c.value, c.full), c.share) << c.value << " of " << c.full;
}

/*
 * Checks the names under which values are stored. The builders must spell numbers one way, refuse
 * negative ones and never produce the same key twice. The lookup from a key back to its value's
 * kind must accept what the builders make and turn down near misses, so the two sides have to
 * change together.
 */
#include "state/Keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace carpark {
namespace {

TEST(Keys, ComputedKeysSpellTheNumberPlainly) {
  struct Case {
    std::string key;
    const char* expected;
  };
  // Keys with a single number mostly end in it, as in Star12. Those for fitted parts begin with
  // the first number and end with the second, so ring(3, 5) is 3Ring5. INT_MAX shows that the
  // largest number is written out in full.
  const Case cases[] = {
      {keys::star(12), "Star12"},
      {keys::star(0), "Star0"},
      {keys::minutes(7), "Minutes7"},
      {keys::seconds(100), "Seconds100"},
      {keys::car(3), "Car3"},
      {keys::engine(3), "Engine3"},
      {keys::speed(3), "Speed3"},
      {keys::brake(3), "Brake3"},
      {keys::carColor(3), "CarColor3"},
      {keys::neonColor(3), "NeonColor3"},
      {keys::ring(3, 5), "3Ring5"},
      {keys::roof(3, 5), "3Roof5"},
      {keys::spoiler(10, 0), "10Spoiler0"},
      {keys::ringId(3), "3RingID"},
      {keys::roofId(3), "3RoofID"},
      {keys::spoilerId(3), "3SpoilerID"},
      {keys::mirror0(3), "3Mirror0"},
      {keys::star(INT_MAX), "Star2147483647"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(Keys, NegativeNumbersAreRejected) {
  // Either argument alone is enough to be refused, as the two ring calls show. INT_MIN is included
  // because it has no positive counterpart in an int.
  const std::vector<std::function<std::string()>> calls = {
      [] { return keys::star(-1); },
      [] { return keys::car(-3); },
      [] { return keys::ring(-1, 0); },
      [] { return keys::ring(0, -1); },
      [] { return keys::spoiler(2, INT_MIN); },
      [] { return keys::mirror0(-1); },
  };
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), std::invalid_argument) << i;
}

// Two names for one stored value would silently merge two settings.
TEST(Keys, NoTwoKeysCoincide) {
  // This list is kept by hand, so a new key constant is covered only once it is added here.
  std::vector<std::string> all = {
      std::string(keys::kFirstRun),
      std::string(keys::kCoins),
      std::string(keys::kCoin),
      std::string(keys::kLevelNum),
      std::string(keys::kLevelId),
      std::string(keys::kLevelComplete),
      std::string(keys::kLevelXp),
      std::string(keys::kTotalPassed),
      std::string(keys::kPassedLevels),
      std::string(keys::kTotalFailed),
      std::string(keys::kTotalCollisions),
      std::string(keys::kCarId),
      std::string(keys::kCarColor),
      std::string(keys::kControlType),
      std::string(keys::kShaft),
      std::string(keys::kBloom),
      std::string(keys::kColorGrading),
      std::string(keys::kShowFps),
      std::string(keys::kVSync),
      std::string(keys::kAmplifyColor),
      std::string(keys::kAntiAliasing),
      std::string(keys::kTextureSampler),
      std::string(keys::kAmbientSound),
      std::string(keys::kSea),
      std::string(keys::kTermsShown),
      std::string(keys::kUserConsent),
      std::string(keys::kRemoveAds),
      std::string(keys::kNoticePanel),
  };
  // Going up to 12 brings in two-digit numbers, where joining digits to words could make two keys
  // run together. The total is 28 constants, 13 builders times 13 numbers, and 3 builders times
  // 169 pairs: 704 keys.
  for (int n = 0; n <= 12; ++n) {
    // The braces hold plain function pointers, so all the builders listed must share one
    // signature. Those that take a part number as well need the loop below.
    for (auto f : {keys::star, keys::minutes, keys::seconds, keys::car, keys::engine, keys::speed,
                   keys::brake, keys::carColor, keys::neonColor, keys::ringId, keys::roofId,
                   keys::spoilerId, keys::mirror0}) {
      all.push_back(f(n));
    }
    for (int part = 0; part <= 12; ++part) {
      for (auto f : {keys::ring, keys::roof, keys::spoiler}) all.push_back(f(n, part));
    }
  }
  // A set keeps one copy of each key, so the sizes match only if no key repeats.
  const std::set<std::string> unique(all.begin(), all.end());
  EXPECT_EQ(unique.size(), all.size());
}

}  // namespace
}  // namespace carpark

namespace carpark {
namespace {

// An empty optional means that the key is not one of the game's. The comparison covers both
// outcomes, the right kind for a known key and no kind for a foreign one.
TEST(Keys, EveryKeyTheGameUsesHasItsKind) {
  using Kind = platform::PreferenceStore::Kind;
  struct Case {
    std::string key;
    std::optional<Kind> kind;
  };
  // Minutes and seconds are floats, and a night key has the kind of the key it wraps. Star01 is
  // refused because the builder writes 1 without a leading zero, and 3Mirror1 because the mirror
  // builder always ends in 0.
  const Case cases[] = {
      {"Coins", Kind::Int},          {"LevelComplate", Kind::Int}, {"AmbientSound", Kind::Int},
      {keys::star(12), Kind::Int},   {keys::minutes(0), Kind::Float},
      {keys::seconds(7), Kind::Float}, {keys::car(3), Kind::Int},
      {keys::carColor(1), Kind::Int}, {keys::neonColor(9), Kind::Int},
      {keys::ring(3, 5), Kind::Int}, {keys::roofId(10), Kind::Int},
      {keys::mirror0(2), Kind::Int}, {keys::night(keys::seconds(4)), Kind::Float},
      {keys::night(keys::kTotalPassed), Kind::Int},
      // Not the game's: other spellings of a number, unknown words, a doubled prefix.
      {"Star", std::nullopt},        {"Star-1", std::nullopt},     {"Star01", std::nullopt},
      {"Minutes1.5", std::nullopt},  {"3Ring", std::nullopt},      {"Ring3", std::nullopt},
      {"3Mirror1", std::nullopt},    {"NightNightStar0", std::nullopt},
      {"Night", std::nullopt},       {"coins", std::nullopt},      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(keys::storedKind(c.key), c.kind) << c.key;
}

}  // namespace
}  // namespace carpark

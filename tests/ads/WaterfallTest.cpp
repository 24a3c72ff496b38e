// Each unit walks its identifier list on failures, with its own messages, once per cycle.
#include <functional>

#include "AdsFixture.h"
#include "ads/AdRules.h"

using platform::ads::Outcome;

TEST(WaterfallRule, NextIndexOrTheEnd) {
  struct Case {
    int count, size;
    std::optional<int> next;
  };
  // Index 0 of three moves on to 1, and index 2 is the end. An empty list or an index beyond the
  // list, such as 5 of 3, also ends the walk. A negative index is treated like 0, so -1 gives 1
  // and not the 0 a bare increment would give.
  const Case cases[] = {{0, 3, 1},
                        {1, 3, 2},
                        {2, 3, std::nullopt},
                        {0, 1, std::nullopt},
                        {0, 0, std::nullopt},
                        {5, 3, std::nullopt},
                        {-1, 3, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(carpark::nextAfterFailure(c.count, c.size), c.next) << c.count << "/" << c.size;
}

namespace {

struct UnitCase {
  const char* name;
  // Joined with "-0", "-1" and "-2", this gives the identifiers in the unit's list, by which the
  // tests set the outcome of each load.
  const char* prefix;
  // The unit is looked up through the rig at the time of use, because the tests also read this
  // table before build(), to set outcomes.
  std::function<carpark::AdUnit*(adstest::AdsRig&)> unit;
  std::function<void(adstest::AdsRig&)> load;
  const char* loading;
  const char* loaded;  // "" where the unit writes none
  const char* failed;
};

std::vector<UnitCase> unitCases() {
  using adstest::AdsRig;
  return {
      {"Interstitial", "inter", [](AdsRig& r) { return r.inter; },
       [](AdsRig& r) { r.inter->LoadAd(); }, "Inter Loading with ID Number",
       "Inter Loaded with ID Number", "Inter Failed to Load"},
      {"Rewarded", "rewarded", [](AdsRig& r) { return r.rewarded; },
       [](AdsRig& r) { r.rewarded->LoadAd(); }, "Rewarded Loading with ID Number",
       "Rewarded Loaded with ID Number", "Rewarded Failed to Load"},
      {"RewardedInterstitial", "ri", [](AdsRig& r) { return r.rewardInter; },
       [](AdsRig& r) { r.rewardInter->LoadAd(); }, "RewardInterStitial Loading ID Number", "",
       "RewardInterStitial Failed to Load"},
      {"AppOpen", "open", [](AdsRig& r) { return r.appOpen; },
       [](AdsRig& r) { r.appOpen->LoadAd(); }, "Open Ad Loading ID Number",
       "Open Ad Loaded ID Number", "App Open Failed to Load"},
      {"BannerAd", "rect", [](AdsRig& r) { return r.rect; },
       [](AdsRig& r) {
         // The banner's load is started by showing it, so this entry needs a position and a size
         // where the others call LoadAd().
         r.rect->ShowAd(platform::ads::AdPosition::BottomRight,
                        platform::ads::AdSize::mediumRectangle());
       },
       "RectBanner Loading with ID Number", "RectBanner Loaded with ID Number",
       "RectBanner Failed to Load"},
  };
}

// No space goes between the two parts: "Inter Loading with ID Number" and 0 give "Inter Loading
// with ID Number0", exactly as the log has it.
std::string s(const char* a, int i) {
  return std::string(a) + std::to_string(i);
}

}  // namespace

class WaterfallTest : public adstest::AdsTest {};

TEST_F(WaterfallTest, TwoFailThenTheThirdLoads) {
  for (const UnitCase& c : unitCases()) {
    // Outcomes are set before anything loads. The third identifier gets none and so loads
    // normally.
    unit(std::string(c.prefix) + "-0", Outcome::Fail, 0.2);
    unit(std::string(c.prefix) + "-1", Outcome::Timeout, 0.3);
  }
  build();
  for (const UnitCase& c : unitCases()) {
    clearLines();
    c.load(rig);
    // The two failures take 0.2 s and 0.3 s, which leaves about a second for the third load.
    seconds(1.5);
    std::vector<std::string> want = {s(c.loading, 0), s(c.loading, 1), s(c.loading, 2)};
    // An empty text marks a unit that logs nothing on success, so no line is expected for it.
    if (*c.loaded) want.push_back(s(c.loaded, 2));
    EXPECT_EQ(adLines(), want) << c.name;
    // The index stays on the identifier that loaded; it does not return to 0 on success.
    EXPECT_EQ(c.unit(rig)->AdCount, 2) << c.name;
  }
}

TEST_F(WaterfallTest, AllFailGivesOneFinalMessageAndStops) {
  for (const UnitCase& c : unitCases())
    for (int i = 0; i < 3; ++i)
      unit(std::string(c.prefix) + "-" + std::to_string(i), Outcome::Fail, 0.2);
  build();
  for (const UnitCase& c : unitCases()) {
    clearLines();
    // The load history is shared by all units and is not cleared, so each unit is measured by the
    // difference.
    const size_t before = ads().loads().size();
    c.load(rig);
    // Three failures of 0.2 s end after about 0.6 s; the rest of the wait is there to expose an
    // unwanted retry.
    seconds(3);
    const auto lines = adLines();
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_EQ(lines.back(), c.failed) << c.name;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(c.failed)), 1) << c.name;
    // After a full round of failures the unit is idle with its index at 0, so a later load starts
    // again from the first identifier.
    EXPECT_EQ(c.unit(rig)->AdCount, 0) << c.name;
    EXPECT_FALSE(c.unit(rig)->AdLoading) << c.name;
    EXPECT_EQ(ads().loads().size() - before, 3u) << c.name << ": no retry by itself";
  }
}

TEST_F(WaterfallTest, AFailureReportedInsideTheLoadCallStillWalksTheList) {
  for (const UnitCase& c : unitCases()) {
    // Reject reports the failure before the load call returns, unlike Fail, which comes after a
    // delay. A unit that set its state or handlers after the call would miss it.
    unit(std::string(c.prefix) + "-0", Outcome::Reject);
    unit(std::string(c.prefix) + "-1", Outcome::Reject);
  }
  build();
  for (const UnitCase& c : unitCases()) {
    clearLines();
    c.load(rig);
    // Both rejections happened within the call: the handlers were attached before it.
    EXPECT_EQ(adLines(),
              (std::vector<std::string>{s(c.loading, 0), s(c.loading, 1), s(c.loading, 2)}))
        << c.name;
    // Only the third load needs time to pass; the two steps before it took none.
    seconds(1);
    EXPECT_EQ(c.unit(rig)->AdCount, 2) << c.name;
  }
  EXPECT_TRUE(rig.inter->isAdAvailable());
  EXPECT_TRUE(rig.rewardInter->IsAdAvailable());
  // Only the banner unit creates a banner, and its two rejected attempts leave none behind.
  EXPECT_EQ(ads().banners().size(), 1u);
}

TEST_F(WaterfallTest, ANewListIsUsedFromTheNextLoad) {
  build();
  rig.inter->LoadAd();
  // The list is replaced while the first load is still running; that load keeps the identifier it
  // began with.
  rig.inter->AdUnitID = {"new-0", "new-1", "new-2"};
  seconds(1);
  EXPECT_EQ(ads().loads().back().adUnitId, "inter-0");
  rig.inter->LoadAd();
  EXPECT_EQ(ads().loads().back().adUnitId, "new-0");
}

// The test-network file: what it accepts, what it refuses and why, and the default file.
#include <gtest/gtest.h>

#include "platform/ads/MobileAds.h"
#include "platform/ads/TestNetwork.h"

using platform::ads::Outcome;
using platform::ads::TestNetwork;

// Covers each way a unit gets its behaviour: its own entry, the default for an unknown id, and the
// network's 6-second timeout for a timeout with no time of its own. A delay of 0 is accepted, so
// the lower bound is inclusive.
TEST(TestNetwork, ReadsUnitsDefaultsAndAdapters) {
  std::string error;
  auto net = TestNetwork::parse(R"({
    "initSeconds": 0.25, "showSeconds": 2, "rewardSeconds": 3, "timeoutSeconds": 6,
    "adapters": [ { "name": "A", "state": 1 }, { "name": "B", "state": 0 } ],
    "default": { "outcome": "fail", "after": 0.5 },
    "units": { "x": { "outcome": "fill", "after": 0 }, "t": { "outcome": "timeout" },
               "r": { "outcome": "reject" } } })",
                                error);
  ASSERT_TRUE(net) << error;
  EXPECT_DOUBLE_EQ(net->initSeconds, 0.25);
  ASSERT_EQ(net->adapters.size(), 2u);
  EXPECT_EQ(net->adapters[1], (std::pair<std::string, int>{"B", 0}));
  EXPECT_EQ(net->behaviourFor("x").outcome, Outcome::Fill);
  EXPECT_EQ(net->behaviourFor("unknown").outcome, Outcome::Fail);
  EXPECT_DOUBLE_EQ(net->behaviourFor("unknown").after, 0.5);
  // A timeout without its own time reports after the network's timeout.
  EXPECT_DOUBLE_EQ(net->behaviourFor("t").after, 6.0);
  EXPECT_EQ(net->behaviourFor("r").outcome, Outcome::Reject);
}

// Every refusal has to name what is wrong, and each case looks for just that part of the message.
// Misspelt or unknown members are refused instead of ignored, so a typing error in the file cannot
// quietly fall back to a default.
TEST(TestNetwork, RefusesWhatItCannotMeanWithAReason) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"units": {"x": {"outcome": "maybe"}}})", "unknown outcome \"maybe\""},
      {R"({"units": {"x": {"outcome": "fill", "after": -1}}})", "units.x.after"},
      {R"({"units": {"x": {"outcome": "fill", "after": 1e300}}})", "units.x.after"},
      {R"({"units": {"x": {"outcom": "fill"}}})", "unknown member \"outcom\""},
      {R"({"units": {"": {"outcome": "fill"}}})", "empty"},
      {R"({"adapters": [{"name": "A"}]})", "adapters[0]"},
      {R"({"initSeconds": "soon"})", "initSeconds"},
      {R"({"colour": 1})", "unknown member \"colour\""},
  };
  // Nesting is bounded before the document is walked.
  const std::string deep = "{\"units\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TestNetwork::parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  // The 5000 brackets are balanced, so it is the depth that gets this text refused, and the
  // message states the limit of 64.
  EXPECT_FALSE(TestNetwork::parse(deep, error));
  EXPECT_NE(error.find("nesting deeper than 64"), std::string::npos) << error;
  EXPECT_FALSE(TestNetwork::parse(std::string(TestNetwork::kMaxFileBytes + 1, ' '), error));
}

TEST(TestNetwork, TheDefaultFileReadsAndAMissingOneFallsBack) {
  std::string error;
  auto net = TestNetwork::load(platform::ads::MobileAds::defaultTestNetworkFile(), error);
  ASSERT_TRUE(net) << error;
  EXPECT_EQ(net->behaviourFor("carpark-banner-top-0").outcome, Outcome::Fail);
  // A file that cannot be read gives an empty result and a reason. load() does not put another
  // network in its place, so that choice is left to the caller.
  EXPECT_FALSE(TestNetwork::load("/no/such/network.json", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

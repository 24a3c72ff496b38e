// The ghost's path rules: where it is at a moment, and how far behind it a car is.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "replay/GhostPath.h"

using namespace carpark::replay;
using platform::Quat;
using platform::Vec3;

namespace {

// Waits 1 s at the start, drives 10 m along +z in 2 s, turning 90 degrees, then stands.
std::vector<PathPoint> path() {
  std::vector<PathPoint> p;
  for (int i = 0; i <= 20; ++i) {
    const float t = 0.2f * static_cast<float>(i);
    const float u = std::clamp((t - 1.0f) / 2.0f, 0.0f, 1.0f);
    p.push_back({t, {0, 0, 10 * u}, Quat::angleAxis(90 * u, Vec3::up())});
  }
  return p;
}

}  // namespace

TEST(GhostPath, PoseFollowsThePathAndHoldsItsEnds) {
  const auto p = path();
  struct Case {
    float time;
    float z;
    float yaw;
  };
  const Case cases[] = {{-1, 0, 0}, {0.5f, 0, 0}, {2.0f, 5, 45}, {2.1f, 5.5f, 49.5f},
                        {3.5f, 10, 90}, {99, 10, 90}};
  size_t cursor = 0;
  for (const Case& c : cases) {
    const PathPoint at = poseAt(p, c.time, cursor);
    EXPECT_NEAR(at.position.z, c.z, 0.02) << c.time;
    EXPECT_NEAR(at.rotation.eulerAngles().y, c.yaw, 0.5) << c.time;
  }
  // Any cursor, even a stale one from later in the path, finds the same pose.
  size_t stale = 17;
  EXPECT_NEAR(poseAt(p, 2.0f, stale).position.z, 5, 0.02);
  size_t none = 0;
  EXPECT_EQ(poseAt({}, 1.0f, none).position, Vec3{});
}

TEST(GhostPath, TimeBehindComparesWhereTheCarIsWithWhenTheGhostWasThere) {
  const auto p = path();
  struct Case {
    Vec3 position;
    float time;
    float behind;  // NaN: off the ghost's line
  };
  const Case cases[] = {
      {{0, 0, 0}, 0.5f, 0.0f},       // both still waiting at the start
      {{0, 0, 5}, 2.5f, 0.5f},       // half-way half a second late
      {{0.3f, 0, 5}, 1.5f, -0.5f},   // and half a second early, a little to one side
      {{20, 0, 5}, 2.0f, NAN},       // nowhere near the line
  };
  for (const Case& c : cases) {
    size_t match = 0;
    const auto behind = timeBehind(p, c.position, c.time, match);
    if (std::isnan(c.behind)) {
      EXPECT_FALSE(behind) << c.time;
    } else {
      ASSERT_TRUE(behind) << c.time;
      EXPECT_NEAR(*behind, c.behind, 0.05) << c.time;
    }
  }
  size_t match = 0;
  EXPECT_FALSE(timeBehind({}, {}, 0, match));
}

// Rules for a ghost following a recorded path: where it is at a moment, and how far behind
// or ahead of it a car is. Plain functions on the path points, for the ghost component.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "replay/Recording.h"

namespace carpark::replay {

/// The pose at `time` seconds: a smooth curve through the points (Catmull-Rom), the
/// rotation blended between its two neighbours; before the first point the first pose,
/// after the last the last. `cursor` keeps the segment between calls (times usually grow);
/// any value is safe. An empty path gives the identity pose.
PathPoint poseAt(const std::vector<PathPoint>& path, float time, size_t& cursor);

/// Seconds a car at `position` at `time` is behind the path (negative: ahead): the path's
/// time at the point of the path nearest to it, searched from `match` a few seconds ahead
/// (`match` moves on with the car). Empty when the car is further than `reach` metres from
/// the path there (it has left the ghost's line, so a time would mean nothing).
std::optional<float> timeBehind(const std::vector<PathPoint>& path, platform::Vec3 position,
                                float time, size_t& match, float reach = 4.0f);

}  // namespace carpark::replay

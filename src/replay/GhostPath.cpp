#include "replay/GhostPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace carpark::replay {

using platform::Quat;
using platform::Vec3;

namespace {

Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Quat nlerp(Quat a, Quat b, float t) {
  if (Quat::dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}
      .normalized();
}

}  // namespace

PathPoint poseAt(const std::vector<PathPoint>& path, float time, size_t& cursor) {
  if (path.empty()) return {};
  const size_t n = path.size();
  if (time <= path.front().time || n == 1) {
    cursor = 0;
    PathPoint p = path.front();
    p.rotation = p.rotation.normalized();
    return p;
  }
  if (time >= path.back().time) {
    cursor = n - 1;
    PathPoint p = path.back();
    p.rotation = p.rotation.normalized();
    return p;
  }
  size_t i = std::min(cursor, n - 2);
  if (path[i].time > time) i = 0;
  while (i + 1 < n - 1 && path[i + 1].time <= time) ++i;
  cursor = i;
  const PathPoint& a = path[i];
  const PathPoint& b = path[i + 1];
  const float span = b.time - a.time;
  const float t = span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
  const Vec3 before = i > 0 ? path[i - 1].position : a.position * 2.0f - b.position;
  const Vec3 after = i + 2 < n ? path[i + 2].position : b.position * 2.0f - a.position;
  PathPoint p;
  p.time = time;
  p.position = catmullRom(before, a.position, b.position, after, t);
  p.rotation = nlerp(a.rotation, b.rotation, t);
  return p;
}

std::optional<float> timeBehind(const std::vector<PathPoint>& path, Vec3 position, float time,
                                size_t& match, float reach) {
  if (path.size() < 2) return std::nullopt;
  // A few seconds of path past the last match, and a little before it (a car reversing
  // along the same line).
  constexpr float kAhead = 6.0f, kBack = 1.0f;
  size_t from = std::min(match, path.size() - 1);
  while (from > 0 && path[from].time > path[std::min(match, path.size() - 1)].time - kBack) --from;
  constexpr float kTimeWeight = 0.05f;  // square metres per square second
  float best = std::numeric_limits<float>::max();
  std::optional<float> found;
  size_t bestIndex = match;
  for (size_t i = from; i + 1 < path.size(); ++i) {
    const PathPoint& a = path[i];
    const PathPoint& b = path[i + 1];
    if (a.time > path[std::min(match, path.size() - 1)].time + kAhead) break;
    const Vec3 ab = b.position - a.position;
    const float len2 = Vec3::dot(ab, ab);
    // Standing still, every moment of the segment is as near: take the one nearest in time.
    const float span = b.time - a.time;
    const float u =
        len2 > 1e-8f ? std::clamp(Vec3::dot(position - a.position, ab) / len2, 0.0f, 1.0f)
        : span > 0   ? std::clamp((time - a.time) / span, 0.0f, 1.0f)
                     : 0.0f;
    const Vec3 d = a.position + ab * u - position;
    const float dist2 = Vec3::dot(d, d);
    if (dist2 > reach * reach) continue;
    const float behind = time - (a.time + (b.time - a.time) * u);
    // Where the ghost stood still (the start, the bay) every point is as near as the
    // next: the one nearest in time is the fair one.
    const float score = dist2 + kTimeWeight * behind * behind;
    if (score < best) {
      best = score;
      found = behind;
      bestIndex = i;
    }
  }
  if (found) match = bestIndex;
  return found;
}

}  // namespace carpark::replay

// The line a skid mark draws on the ground as it moves: every `minVertexDistance` metres of
// travel it adds a point, and it draws a flat strip of quads `width` wide through the
// points (the last one riding with the mark), faded out over `fadeLength` at both ends.
// At most `maxPoints` points are kept (the oldest go), so a slide that never ends still
// costs a fixed amount. Needs a MeshRenderer on the same object; the mesh is its own.
#pragma once

#include <deque>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Mesh;
class MeshRenderer;
}  // namespace platform

namespace carpark {

class SkidMarksTrail : public platform::Component {
 public:
  /// Metres across the strip.
  float width = 0.22f;
  /// Metres of travel between points.
  float minVertexDistance = 0.12f;
  /// Points kept; 2 or more.
  int maxPoints = 160;
  /// Metres over which each end fades from nothing to full strength.
  float fadeLength = 0.6f;

  /// The points drawn, oldest first, world space (the last is the mark's own position).
  const std::deque<platform::Vec3>& points() const { return points_; }
  /// Strip length through the points, metres.
  float length() const;
  /// The strip's mesh (null until it has two points).
  const std::shared_ptr<platform::Mesh>& mesh() const { return mesh_; }

  void onCreate() override;
  void onLateFrame() override;

 private:
  void follow();
  void rebuild();
  void useFadedMaterial(platform::MeshRenderer& renderer);

  std::deque<platform::Vec3> points_;
  std::shared_ptr<platform::Mesh> mesh_;
  uint64_t builtFor_ = 0;
  bool dirty_ = false;
};

/// Texture coordinate along a strip of `length` metres at `along` metres from its start, for
/// a fade texture that ramps up over u 0..0.25, stays full to 0.75 and ramps down to 1:
/// the first and last `fade` metres (at most half the strip each) map onto the ramps.
float trailU(float along, float length, float fade);

}  // namespace carpark

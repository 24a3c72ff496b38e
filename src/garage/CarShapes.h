// The garage's procedural car parts: bodies of ten shapes, rims, roof items, spoilers,
// the number plate and the neon strip. Origin on the ground between the axles, front
// towards +z; rims are centred on the wheel's axle and the same seen from either side.
#pragma once

#include <string>

#include "platform/render/Mesh.h"

namespace carpark {

/// The measurements of a car body, metres.
struct CarShape {
  float length = 4.2f;
  float width = 1.8f;
  /// Underside height above the ground.
  float clearance = 0.3f;
  /// Top of the bonnet at its front edge, and of the boot at its back edge.
  float noseHeight = 0.8f;
  float tailHeight = 0.85f;
  /// Height of the waist where the windows start.
  float beltHeight = 0.97f;
  /// Where the windscreen meets the bonnet and the rear window meets the boot (z).
  float screenBase = 1.0f;
  float rearBase = -1.45f;
  /// Where the roof begins and ends (z), and its height.
  float roofFront = 0.25f;
  float roofBack = -1.0f;
  float roofHeight = 1.45f;
  /// How far the cabin sides stand in from the body sides.
  float cabinInset = 0.16f;
  /// An open load bed behind the cabin (a pickup).
  bool bed = false;
};

/// Sub-meshes: 0 paint, 1 glass, 2 trim (bumpers, grille, skirts), 3 lamps.
platform::Mesh makeCarShape(const CarShape& shape, std::string name);
/// Rim `style` (0 to 10): radius about 0.23 m, 0.06 m thick along x.
platform::Mesh makeRim(int style);
/// Roof item `style` 1 to 4 (rack, box, light bar, boards) on a 1 x 1 m roof patch, its
/// underside at y = 0; scale x and z to the roof. Sub-mesh 0 the item, 1 its accent.
platform::Mesh makeRoofItem(int style);
/// Spoiler `style` 1 to 4 (lip, wing, tall wing, ducktail) 1 m wide, mounted at y = 0
/// on the boot's back edge (z = 0); scale x to the car. Sub-mesh 0 the blade, 1 posts.
platform::Mesh makeSpoiler(int style);
/// A 0.52 x 0.12 m plate facing -z, its picture filling the face.
platform::Mesh makePlate();
/// A flat glowing strip ring, 1 x 1 m, facing down; scale it to the car's underside.
platform::Mesh makeNeonStrip();

}  // namespace carpark

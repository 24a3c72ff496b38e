// The procedural meshes every scene can name: unit primitives centred on the origin
// (1 m across unless said otherwise) and a few game shapes built from them.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshBuilder;

/// A box of `size` centred on the origin; each face has its own 0..1 texture square.
Mesh makeBox(Vec3 size = Vec3::one());
/// Radius 0.5, height 2 (y from -1 to 1), capped; `segments` >= 3 around.
Mesh makeCylinder(int segments = 24);
/// Base radius 0.5 at y = -0.5, tip at y = 0.5, capped underneath.
Mesh makeCone(int segments = 24);
/// Radius 0.5; `rings` >= 2 from pole to pole, `segments` >= 3 around.
Mesh makeSphere(int rings = 12, int segments = 24);
/// A flat square of `size` metres in the x-z plane facing up, `divisions` squares a side;
/// texture coordinates run 0..1 across it.
Mesh makePlane(float size = 10.0f, int divisions = 10);
/// A 1 x 1 square in the x-y plane facing -z (towards a camera that looks along +z).
Mesh makeQuad();
/// A 1 m ramp: flat bottom, rising from y = -0.5 at z = -0.5 to y = 0.5 at z = 0.5.
Mesh makeWedge();
/// A wheel: radius 0.5, 1 wide along x (scale it to the tyre).
Mesh makeWheel(int segments = 20);
/// A low-poly car body 1.8 m wide, 1.45 m tall and 4.2 m long with its origin on the
/// ground between the wheels, front towards +z. Sub-mesh 0 is the paint, 1 the glass.
Mesh makeCarBody();
/// A traffic cone 0.74 m tall on a 0.4 m square foot, origin at the bottom.
Mesh makeTrafficCone();

/// One corner of a side profile (z, y) with its own half width across x, so a cabin can
/// lean in towards the roof.
struct ProfilePoint {
  float z, y, halfWidth;
  int bandSubMesh;  // sub-mesh of the band from this corner to the next
};
/// Extrudes a closed, convex side profile across x into `b`: each band between
/// neighbouring corners is a quad in that band's sub-mesh; the two flat end polygons go
/// to `sideSubMesh`.
void extrudeProfile(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int sideSubMesh);

}  // namespace platform

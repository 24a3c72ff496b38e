/*
 * Builds the stock shapes by feeding MeshBuilder computed corners and an outward direction for
 * each face, so the order of corners here does not decide the winding. Round shapes walk a circle
 * through ring() and close their ends with cap(). The wheel and traffic cone are transformed
 * copies of simpler shapes, and the car is two extruded side profiles. Segment, ring and division
 * counts that are too small are raised to the least that encloses a shape.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/MeshBuilder.h"

namespace platform {

namespace {

// Angles run from +x towards +z: ring(0, 0.5, y) is (0.5, y, 0), and a quarter turn gives (0, y,
// 0.5).
Vec3 ring(float angle, float radius, float y) {
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// A flat cap of a round shape at height y, facing `outward` (up or down).
void cap(MeshBuilder& b, int segments, float radius, float y, Vec3 outward) {
  uint32_t centre = b.vertex({0, y, 0}, outward, {0.5f, 0.5f});
  std::vector<uint32_t> rim;
  // One vertex more than there are segments, so that rim[i + 1] exists for the last triangle.
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    rim.push_back(b.vertex(ring(a, radius, y), outward,
                           {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
  }
  for (int i = 0; i < segments; ++i) b.triangle(centre, rim[i], rim[i + 1], outward);
}

}  // namespace

void extrudeProfile(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int sideSubMesh) {
  // The average corner, at x = 0, lies inside a convex profile and serves below to tell outwards
  // from inwards. The profile needs at least three points: this divides by their number, and the
  // end faces read corners 0 to 2.
  Vec3 centre;
  for (const ProfilePoint& p : profile) centre += Vec3{0, p.y, p.z};
  centre = centre / static_cast<float>(profile.size());
  const size_t n = profile.size();
  for (size_t i = 0; i < n; ++i) {
    const ProfilePoint& p = profile[i];
    const ProfilePoint& q = profile[(i + 1) % n];
    b.setSubMesh(p.bandSubMesh);
    Vec3 a0{-p.halfWidth, p.y, p.z}, a1{p.halfWidth, p.y, p.z};
    Vec3 b0{-q.halfWidth, q.y, q.z}, b1{q.halfWidth, q.y, q.z};
    Vec3 mid = (a0 + a1 + b0 + b1) * 0.25f;
    // The cross product of the band's diagonals is perpendicular to it, even when the half widths
    // differ and the band is a trapezoid. Its sign depends on the profile's direction, so it is
    // turned to point away from the centre.
    Vec3 out = Vec3::cross(b1 - a0, a1 - b0);
    if (Vec3::dot(out, mid - centre) < 0.0f) out = -out;
    b.quad(a0, a1, b1, b0, out);
  }
  b.setSubMesh(sideSubMesh);
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Vec3> corners;
    std::vector<Vec2> uvs;
    for (const ProfilePoint& p : profile) {
      corners.push_back({side * p.halfWidth, p.y, p.z});
      // Texture coordinates on the ends are the profile's own z and y, not scaled to 0..1.
      uvs.push_back({p.z, p.y});
    }
    // The end face leans with the half widths; its normal is the polygon's own.
    Vec3 n = Vec3::cross(corners[1] - corners[0], corners[2] - corners[0]);
    // The two ends share one corner order, so the cross product is turned until its x points to
    // this side.
    if (n.x * side < 0.0f) n = -n;
    b.polygon(corners, n, uvs);
  }
}

Mesh makeBox(Vec3 size) {
  MeshBuilder b;
  Vec3 h = size * 0.5f;
  // Each face: its outward axis and two in-plane axes.
  const Vec3 axes[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : axes) {
    Vec3 n = f[0], u = f[1], v = f[2];
    // For size (2, 4, 6), h is (1, 2, 3), and the +x face has its centre at (1, 0, 0) with half
    // edges (0, 0, 3) and (0, 2, 0).
    Vec3 c = Vec3::scale(n, h), du = Vec3::scale(u, h), dv = Vec3::scale(v, h);
    b.quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
  }
  return b.build("box");
}

Mesh makeCylinder(int segments) {
  segments = std::max(3, segments);
  MeshBuilder b;
  std::vector<uint32_t> bottom, top;
  // The last column repeats the first one's position but has u = 1 instead of 0. Sharing one
  // vertex would squeeze the whole texture backwards into the final segment.
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float a = 2.0f * kPi * t;
    Vec3 n = ring(a, 1.0f, 0.0f);
    bottom.push_back(b.vertex(ring(a, 0.5f, -1.0f), n, {t, 0}));
    top.push_back(b.vertex(ring(a, 0.5f, 1.0f), n, {t, 1}));
  }
  for (int i = 0; i < segments; ++i) {
    // The direction at the middle of the segment, which both triangles of the side face along.
    Vec3 out = ring(2.0f * kPi * (static_cast<float>(i) + 0.5f) / segments, 1.0f, 0.0f);
    b.triangle(bottom[i], bottom[i + 1], top[i + 1], out);
    b.triangle(bottom[i], top[i + 1], top[i], out);
  }
  cap(b, segments, 0.5f, 1.0f, Vec3::up());
  cap(b, segments, 0.5f, -1.0f, Vec3::down());
  return b.build("cylinder");
}

Mesh makeCone(int segments) {
  segments = std::max(3, segments);
  MeshBuilder b;
  // Side normals lean up by the slope: radius 0.5 over height 1.
  auto sideNormal = [](float a) { return Vec3{std::cos(a), 0.5f, std::sin(a)}.normalized(); };
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * i / segments, a1 = 2.0f * kPi * (i + 1) / segments;
    float am = 0.5f * (a0 + a1);
    uint32_t p0 =
        b.vertex(ring(a0, 0.5f, -0.5f), sideNormal(a0), {static_cast<float>(i) / segments, 0});
    uint32_t p1 =
        b.vertex(ring(a1, 0.5f, -0.5f), sideNormal(a1), {static_cast<float>(i + 1) / segments, 0});
    // Each segment has a tip vertex of its own, because the normal and u at the tip differ from
    // one segment to the next.
    uint32_t tip = b.vertex({0, 0.5f, 0}, sideNormal(am), {(i + 0.5f) / segments, 1});
    b.triangle(p0, p1, tip, sideNormal(am));
  }
  cap(b, segments, 0.5f, -0.5f, Vec3::down());
  return b.build("cone");
}

Mesh makeSphere(int rings, int segments) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  MeshBuilder b;
  std::vector<std::vector<uint32_t>> grid(rings + 1);
  // The rows r = 0 and r = rings hold segments + 1 vertices at the same pole, each with its own u.
  for (int r = 0; r <= rings; ++r) {
    float polar = kPi * r / rings;  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * s / segments;
      Vec3 n{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
      grid[r].push_back(b.vertex(
          n * 0.5f, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings}));
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      float polar = kPi * (r + 0.5f) / rings, a = 2.0f * kPi * (s + 0.5f) / segments;
      Vec3 out{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
      // At a pole one triangle of each square would have two corners in the same place, so it is
      // left out. With 12 rings and 24 segments, the two end rings give 24 triangles each and the
      // ten between give 48 each, 528 in all.
      if (r > 0) b.triangle(grid[r][s], grid[r][s + 1], grid[r + 1][s + 1], out);
      if (r < rings - 1) b.triangle(grid[r][s], grid[r + 1][s + 1], grid[r + 1][s], out);
    }
  return b.build("sphere");
}

Mesh makePlane(float size, int divisions) {
  divisions = std::max(1, divisions);
  MeshBuilder b;
  std::vector<std::vector<uint32_t>> grid(divisions + 1);
  for (int i = 0; i <= divisions; ++i)
    for (int j = 0; j <= divisions; ++j) {
      // With size 10, u from 0 to 1 becomes x from -5 to 5, and v does the same for z.
      float u = static_cast<float>(j) / divisions, v = static_cast<float>(i) / divisions;
      grid[i].push_back(b.vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, Vec3::up(), {u, v}));
    }
  for (int i = 0; i < divisions; ++i)
    for (int j = 0; j < divisions; ++j) {
      b.triangle(grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], Vec3::up());
      b.triangle(grid[i][j], grid[i + 1][j + 1], grid[i + 1][j], Vec3::up());
    }
  return b.build("plane");
}

Mesh makeQuad() {
  MeshBuilder b;
  b.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vec3::back());
  return b.build("quad");
}

Mesh makeWedge() {
  MeshBuilder b;
  const float h = 0.5f;
  // bottom, high end, slope
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, Vec3::down());
  b.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, Vec3::forward());
  // The slope runs along (0, 1, 1), so (0, 1, -1) is perpendicular to it; quad() makes it unit
  // length.
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, Vec3{0, 1, -1});
  for (float x : {-h, h}) {
    std::vector<Vec3> side{{x, -h, -h}, {x, -h, h}, {x, h, h}};
    b.polygon(side, {x, 0, 0}, {{0, 0}, {1, 0}, {1, 1}});
  }
  return b.build("wedge");
}

Mesh makeWheel(int segments) {
  // A cylinder lying on its side: its axis turned from y to x, squashed to 1 wide.
  MeshBuilder b;
  // The right-hand matrix acts first: the cylinder's height shrinks from 2 to 1 along y, and the
  // quarter turn about z then lays that axis along x.
  Mat4 m =
      Mat4::rotation(Quat::angleAxis(90.0f, Vec3::forward())) * Mat4::scaling({1.0f, 0.5f, 1.0f});
  b.append(makeCylinder(segments), m);
  return b.build("wheel");
}

Mesh makeCarBody() {
  MeshBuilder b;
  const int paint = 0, glass = 1;
  // Lower body: bumpers and bonnet with chamfered corners, seen from the left.
  std::vector<ProfilePoint> body = {
      {-2.10f, 0.40f, 0.88f, paint}, {-2.00f, 0.30f, 0.90f, paint}, {1.95f, 0.30f, 0.90f, paint},
      {2.10f, 0.45f, 0.88f, paint},  {2.05f, 0.80f, 0.86f, paint},  {1.80f, 0.95f, 0.84f, paint},
      {-1.85f, 0.98f, 0.84f, paint}, {-2.08f, 0.85f, 0.86f, paint},
  };
  extrudeProfile(b, body, paint);
  // Cabin: windscreen, roof, rear window; the sides are glass too.
  std::vector<ProfilePoint> cabin = {
      {-1.45f, 0.96f, 0.82f, glass},
      {-1.00f, 1.45f, 0.68f, paint},
      {0.25f, 1.45f, 0.68f, glass},
      {1.00f, 0.96f, 0.82f, paint},
  };
  // The bands in order are rear window, roof, windscreen and the floor that closes the profile, so
  // only the second and fourth are paint.
  extrudeProfile(b, cabin, glass);
  return b.build("car");
}

Mesh makeTrafficCone() {
  MeshBuilder b;
  // Raising a 0.04 box by 0.02 puts its underside at y = 0 and its top at 0.04.
  b.append(makeBox({0.4f, 0.04f, 0.4f}), Mat4::translation({0, 0.02f, 0}));
  // The cone becomes 0.7 tall around y = 0.39, so it stands on the foot at 0.04 and ends at 0.74.
  b.append(makeCone(20), Mat4::translation({0, 0.39f, 0}) * Mat4::scaling({0.3f, 0.7f, 0.3f}));
  return b.build("trafficCone");
}

}  // namespace platform

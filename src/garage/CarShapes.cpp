#include "garage/CarShapes.h"

#include <cmath>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

namespace carpark {

using platform::Mat4;
using platform::MeshBuilder;
using platform::ProfilePoint;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

enum Part { kPaint = 0, kGlass = 1, kTrim = 2, kLamp = 3 };

void box(MeshBuilder& b, int part, Vec3 centre, Vec3 size, Quat rot = Quat::identity()) {
  b.setSubMesh(part);
  b.append(platform::makeBox(size), Mat4::translation(centre) * Mat4::rotation(rot));
}

// A cylinder along x: radius r, thickness t.
void disc(MeshBuilder& b, int part, Vec3 centre, float r, float t, int segments = 20) {
  b.setSubMesh(part);
  b.append(platform::makeCylinder(segments), Mat4::translation(centre) *
                                                 Mat4::rotation(Quat::euler(0, 0, 90)) *
                                                 Mat4::scaling({2 * r, t * 0.5f, 2 * r}));
}

}  // namespace

platform::Mesh makeCarShape(const CarShape& s, std::string name) {
  MeshBuilder b;
  const float h = s.length * 0.5f, w = s.width * 0.5f, c = s.clearance;
  // Lower body, seen from the left: rear bumper, underside, nose, bonnet, waist, boot.
  const float bedStart = s.rearBase;
  std::vector<ProfilePoint> body = {
      {-h, c + 0.12f, w - 0.02f, kPaint},
      {-h + 0.1f, c, w, kPaint},
      {h - 0.12f, c, w, kPaint},
      {h, c + 0.16f, w - 0.02f, kPaint},
      {h - 0.04f, s.noseHeight, w - 0.04f, kPaint},
      {s.screenBase, s.beltHeight, w - 0.05f, kPaint},
      {s.bed ? bedStart : s.rearBase, s.beltHeight, w - 0.05f, kPaint},
      {-h + 0.02f, s.tailHeight, w - 0.03f, kPaint},
  };
  platform::extrudeProfile(b, body, kPaint);
  // Cabin: windscreen, roof, rear window, glass sides.
  const float cw = w - s.cabinInset;
  std::vector<ProfilePoint> cabin = {
      {s.rearBase, s.beltHeight - 0.01f, cw, kGlass},
      {s.roofBack, s.roofHeight, cw - 0.1f, kPaint},
      {s.roofFront, s.roofHeight, cw - 0.1f, kGlass},
      {s.screenBase, s.beltHeight - 0.01f, cw, kPaint},
  };
  platform::extrudeProfile(b, cabin, kGlass);
  if (s.bed) {
    // The load bed: two side rails and a tailgate above the rear body, a dark floor.
    const float len = bedStart - (-h) - 0.05f, mid = (bedStart + (-h)) * 0.5f;
    box(b, kPaint, {-w + 0.06f, s.beltHeight + 0.16f, mid}, {0.1f, 0.32f, len});
    box(b, kPaint, {w - 0.06f, s.beltHeight + 0.16f, mid}, {0.1f, 0.32f, len});
    box(b, kPaint, {0, s.beltHeight + 0.16f, -h + 0.08f}, {s.width - 0.1f, 0.32f, 0.1f});
    box(b, kTrim, {0, s.beltHeight + 0.02f, mid}, {s.width - 0.2f, 0.04f, len - 0.1f});
  }
  // Bumpers, grille, skirts and lamps.
  box(b, kTrim, {0, c + 0.12f, h + 0.02f}, {s.width - 0.1f, 0.16f, 0.08f});
  box(b, kTrim, {0, c + 0.12f, -h - 0.02f}, {s.width - 0.1f, 0.16f, 0.08f});
  box(b, kTrim, {0, (c + s.noseHeight) * 0.5f + 0.05f, h - 0.01f}, {s.width * 0.45f, 0.14f, 0.04f});
  box(b, kTrim, {-w - 0.005f, c + 0.06f, 0}, {0.03f, 0.1f, s.length * 0.55f});
  box(b, kTrim, {w + 0.005f, c + 0.06f, 0}, {0.03f, 0.1f, s.length * 0.55f});
  for (float x : {-w + 0.28f, w - 0.28f})
    box(b, kLamp, {x, s.noseHeight - 0.1f, h - 0.02f}, {0.34f, 0.11f, 0.06f});
  return b.build(std::move(name));
}

platform::Mesh makeRim(int style) {
  MeshBuilder b;
  const float r = 0.23f, t = 0.06f;
  // Spoke count, spoke width and whether the face is closed.
  struct Style {
    int spokes;
    float spokeWidth;
    bool closed;
    float twist;
  };
  static constexpr Style kStyles[11] = {
      {0, 0, true, 0},      {5, 0.06f, false, 0},   {5, 0.08f, false, 0},   {8, 0.035f, false, 0},
      {3, 0.09f, false, 0}, {6, 0.05f, false, 0},   {10, 0.025f, false, 0}, {4, 0.1f, false, 45},
      {4, 0.05f, false, 0}, {12, 0.022f, false, 0}, {6, 0.09f, false, 30},
  };
  const Style st = kStyles[style < 0 || style > 10 ? 0 : style];
  // The outer ring holds every style together; a closed rim is one disc.
  if (st.closed) {
    disc(b, 0, {}, r, t);
    disc(b, 0, {}, r * 0.35f, t + 0.03f, 12);
  } else {
    const int ringParts = 24;
    for (int i = 0; i < ringParts; ++i) {
      const float a = 360.0f * static_cast<float>(i) / ringParts;
      const float rad = a * 3.14159265f / 180.0f;
      box(b, 0, {0, std::sin(rad) * (r - 0.025f), std::cos(rad) * (r - 0.025f)},
          {t, 0.05f, 2 * r * 3.14159265f / ringParts + 0.01f}, Quat::euler(-a, 0, 0));
    }
    for (int k = 0; k < st.spokes; ++k) {
      const float a = st.twist + 360.0f * static_cast<float>(k) / static_cast<float>(st.spokes);
      const float rad = a * 3.14159265f / 180.0f;
      const float len = r - 0.03f;
      box(b, 0, {0, std::sin(rad) * len * 0.5f, std::cos(rad) * len * 0.5f},
          {t * 0.8f, st.spokeWidth, len}, Quat::euler(-a, 0, 0));
    }
    disc(b, 0, {}, 0.06f, t + 0.03f, 12);
  }
  return b.build("rim" + std::to_string(style));
}

platform::Mesh makeRoofItem(int style) {
  MeshBuilder b;
  switch (style) {
    case 1:  // rack: two rails, three cross bars
      for (float x : {-0.42f, 0.42f}) box(b, 0, {x, 0.05f, 0}, {0.05f, 0.1f, 1.0f});
      for (float z : {-0.4f, 0.0f, 0.4f}) box(b, 1, {0, 0.11f, z}, {0.95f, 0.03f, 0.05f});
      break;
    case 2:  // a long luggage box
      box(b, 0, {0, 0.14f, 0}, {0.7f, 0.22f, 0.95f});
      box(b, 1, {0, 0.26f, 0}, {0.6f, 0.03f, 0.85f});
      break;
    case 3:  // a light bar with four lamps
      box(b, 0, {0, 0.06f, 0.3f}, {0.95f, 0.1f, 0.14f});
      for (float x : {-0.33f, -0.11f, 0.11f, 0.33f})
        box(b, 1, {x, 0.07f, 0.38f}, {0.17f, 0.08f, 0.03f});
      break;
    default:  // two boards on bars
      for (float z : {-0.3f, 0.3f}) box(b, 0, {0, 0.04f, z}, {0.95f, 0.06f, 0.05f});
      box(b, 1, {-0.2f, 0.1f, 0}, {0.32f, 0.04f, 1.05f});
      box(b, 0, {0.2f, 0.1f, 0}, {0.32f, 0.04f, 1.05f});
      break;
  }
  return b.build("roofItem" + std::to_string(style));
}

platform::Mesh makeSpoiler(int style) {
  MeshBuilder b;
  switch (style) {
    case 1:  // a low lip on the boot
      box(b, 0, {0, 0.03f, -0.05f}, {0.95f, 0.06f, 0.12f}, Quat::euler(-12, 0, 0));
      break;
    case 2:  // a wing on two posts
      for (float x : {-0.32f, 0.32f}) box(b, 1, {x, 0.1f, 0.02f}, {0.05f, 0.2f, 0.08f});
      box(b, 0, {0, 0.21f, -0.02f}, {1.0f, 0.04f, 0.26f}, Quat::euler(-8, 0, 0));
      break;
    case 3:  // a tall wing with end plates
      for (float x : {-0.35f, 0.35f}) box(b, 1, {x, 0.2f, 0.02f}, {0.05f, 0.4f, 0.1f});
      box(b, 0, {0, 0.42f, -0.04f}, {1.1f, 0.05f, 0.32f}, Quat::euler(-10, 0, 0));
      for (float x : {-0.56f, 0.56f}) box(b, 1, {x, 0.4f, -0.04f}, {0.02f, 0.16f, 0.36f});
      break;
    default:  // a raised ducktail
      box(b, 0, {0, 0.05f, -0.06f}, {1.0f, 0.1f, 0.22f}, Quat::euler(-22, 0, 0));
      break;
  }
  return b.build("spoiler" + std::to_string(style));
}

platform::Mesh makePlate() {
  MeshBuilder b;
  const float hw = 0.26f, hh = 0.06f;
  // Seen from behind, -x is on the viewer's left; v runs up the face (textures are
  // uploaded bottom row first).
  b.quad({-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}, {0, 0, -1});
  return b.build("plate");
}

platform::Mesh makeNeonStrip() {
  MeshBuilder b;
  // Four bars along the edges of the underside, facing down and out.
  box(b, 0, {-0.48f, 0, 0}, {0.04f, 0.02f, 1.0f});
  box(b, 0, {0.48f, 0, 0}, {0.04f, 0.02f, 1.0f});
  box(b, 0, {0, 0, 0.48f}, {0.92f, 0.02f, 0.04f});
  box(b, 0, {0, 0, -0.48f}, {0.92f, 0.02f, 0.04f});
  return b.build("neon");
}

}  // namespace carpark

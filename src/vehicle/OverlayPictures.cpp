/*
 * Draws the driving overlay's pictures in code and serves them as textures by name. Shape
 * functions give distances, Picture turns them into RGBA bytes one layer at a time, and each maker
 * stacks its layers from back to front. The installed factory looks a name up, returns the texture
 * already made for it or creates one with a loader. That loader takes the pixels from the cache
 * file when its length fits and otherwise runs the maker. The factory owns the map of finished
 * textures, and a mutex guards it.
 */
#include "vehicle/OverlayPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Assets.h"
#include "platform/data/GeneratedCache.h"
#include "platform/render/Texture.h"

namespace carpark {

namespace {

// The version of the painters below. Copies kept on disk between runs are keyed by it:
// bump it whenever a picture changes.
constexpr uint32_t kOverlayPicturesVersion = 1;

using platform::Color;
using platform::Vec2;

// Shapes are signed distances in pixels (negative inside), painted with one pixel of
// anti-aliasing, so the pictures stay smooth when the canvas scales them.
using Shape = std::function<float(Vec2)>;

Shape circle(Vec2 c, float r) {
  return [=](Vec2 p) { return (p - c).length() - r; };
}
Shape ring(Vec2 c, float outer, float inner) {
  return [=](Vec2 p) {
    const float d = (p - c).length();
    // The larger distance wins, so a point must be within the outer circle and beyond the inner
    // one. For radii 124 and 94, a point 100 from the centre gives max(-24, -6) = -6, which is
    // inside.
    return std::max(d - outer, inner - d);
  };
}
Shape segment(Vec2 a, Vec2 b, float halfWidth) {
  return [=](Vec2 p) {
    const Vec2 ab = b - a;
    // t is the position of p's projection along the segment, clamped to its ends, which makes them
    // round. The small floor prevents a division by zero when a and b coincide; the shape is then
    // a circle.
    const float t = platform::Clamp01(Vec2::dot(p - a, ab) / std::max(ab.sqrLength(), 1e-6f));
    return (p - (a + ab * t)).length() - halfWidth;
  };
}
/// The right half of a circle's outline (for the round parts of D and R).
Shape rightArc(Vec2 c, float r, float halfWidth) {
  return [=](Vec2 p) {
    const Vec2 d = p - c;
    if (d.x >= 0) return std::fabs(d.length() - r) - halfWidth;
    // Left of the centre the nearest part of the arc is one of its two ends, which gives the
    // stroke round caps.
    const float top = (p - Vec2{c.x, c.y + r}).length();
    const float bottom = (p - Vec2{c.x, c.y - r}).length();
    return std::min(top, bottom) - halfWidth;
  };
}
Shape roundedRect(Vec2 c, Vec2 half, float radius) {
  return [=](Vec2 p) {
    // Taking absolute values folds the four corners into one; q is measured from the centre of
    // that corner's circle.
    const Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // With half-width 58 and radius 18, a point 60 to the right of the centre has q.x = 20, so the
    // distance is 20 - 18 = 2 pixels outside.
    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}
/// A convex polygon given anticlockwise.
Shape polygon(std::vector<Vec2> points) {
  return [points](Vec2 p) {
    float d = -1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec2 a = points[i];
      const Vec2 b = points[(i + 1) % points.size()];
      const Vec2 edge = (b - a).normalized();
      // This normal points outward only for anticlockwise points with y up; clockwise points would
      // turn the shape inside out. The largest distance over the edges is kept, so a point is
      // inside only when it lies behind every edge.
      const Vec2 normal{edge.y, -edge.x};
      d = std::max(d, Vec2::dot(p - a, normal));
    }
    return d;
  };
}

class Picture {
 public:
  // The zero fill makes the picture start fully transparent.
  explicit Picture(int size) : size_(size), px_(static_cast<size_t>(size * size) * 4, 0) {}

  /// Paints `shape` in `color` over what is there.
  Picture& paint(const Shape& shape, Color color) {
    // Row 0 is the top of the picture: at size 128 its pixel centres lie at y = 127.5.
    for (int row = 0; row < size_; ++row)
      for (int x = 0; x < size_; ++x) {
        // y up, pixel centres.
        const Vec2 p{x + 0.5f, size_ - row - 0.5f};
        // Distance 0 gives half coverage, -0.5 or less full coverage, and 0.5 or more none.
        const float coverage = platform::Clamp01(0.5f - shape(p));
        if (coverage <= 0) continue;
        blend(x, row, color, color.a * coverage);
      }
    return *this;
  }

  std::shared_ptr<platform::Texture> texture(std::string name) {
    return std::make_shared<platform::Texture>(size_, size_, px_, std::move(name));
  }
  float size() const { return static_cast<float>(size_); }

 private:
  void blend(int x, int row, Color c, float a) {
    uint8_t* d = &px_[static_cast<size_t>(row * size_ + x) * 4];
    const float da = d[3] / 255.0f;
    // The new layer goes over the old one, which shows through by 1 - a. Colours are stored
    // without alpha multiplied in, so mix divides by outA: a half-covered pixel on an empty
    // background keeps its full colour and gets alpha 0.5, with no dark fringe.
    const float outA = a + da * (1 - a);
    auto mix = [&](uint8_t dst, float src) {
      // Both layers can be fully transparent, and the division below would then be by zero.
      if (outA <= 0) return uint8_t{0};
      const float v = (src * a + dst / 255.0f * da * (1 - a)) / outA;
      return static_cast<uint8_t>(std::lround(platform::Clamp01(v) * 255.0f));
    };
    d[0] = mix(d[0], c.r);
    d[1] = mix(d[1], c.g);
    d[2] = mix(d[2], c.b);
    d[3] = static_cast<uint8_t>(std::lround(platform::Clamp01(outA) * 255.0f));
  }

  int size_;
  std::vector<uint8_t> px_;
};

const Color kDark{0.12f, 0.13f, 0.15f, 0.92f};
const Color kRim{0.3f, 0.32f, 0.36f, 1.0f};
const Color kLight{0.93f, 0.94f, 0.96f, 1.0f};

std::shared_ptr<platform::Texture> wheel() {
  Picture pic(256);
  const Vec2 c{128, 128};
  // The spokes end 100 pixels from the centre, within the ring's 94 to 124, so they join it
  // without a gap.
  pic.paint(ring(c, 124, 94), kDark)
      .paint(ring(c, 118, 100), kRim)
      // Spokes left, right and down, like a car's wheel seen from the seat.
      .paint(segment(c, {28, 128}, 13), kDark)
      .paint(segment(c, {228, 128}, 13), kDark)
      .paint(segment(c, {128, 28}, 15), kDark)
      .paint(circle(c, 36), kDark)
      .paint(ring(c, 30, 26), kRim)
      // The top mark shows how far the wheel is turned.
      .paint(roundedRect({128, 230}, {7, 13}, 3), Color{0.95f, 0.25f, 0.15f, 1});
  return pic.texture("WheelPicture");
}

std::shared_ptr<platform::Texture> arrow(bool right) {
  Picture pic(128);
  pic.paint(roundedRect({64, 64}, {58, 58}, 18), kDark);
  // Both triangles are listed anticlockwise, as polygon requires. Mirroring only the x values of
  // one would reverse its order, so the left one also runs from top to bottom.
  std::vector<Vec2> tri = right ? std::vector<Vec2>{{40, 28}, {98, 64}, {40, 100}}
                                : std::vector<Vec2>{{88, 100}, {30, 64}, {88, 28}};
  pic.paint(polygon(tri), kLight);
  return pic.texture(right ? "ArrowRight" : "ArrowLeft");
}

std::shared_ptr<platform::Texture> pedal(bool gas) {
  Picture pic(128);
  const Color edge = gas ? Color{0.2f, 0.75f, 0.3f, 1} : Color{0.85f, 0.2f, 0.15f, 1};
  const Vec2 half = gas ? Vec2{40, 62} : Vec2{60, 46};
  // The dark plate is 6 pixels smaller on each side, which leaves the coloured one visible as a
  // border.
  pic.paint(roundedRect({64, 64}, half, 14), edge)
      .paint(roundedRect({64, 64}, {half.x - 6, half.y - 6}, 10), kDark);
  // Bars start 20 pixels inside the lower edge and repeat every 14: seven on the gas pedal (y = 22
  // to 106), four on the brake (y = 38 to 80).
  for (float y = 64 - half.y + 20; y <= 64 + half.y - 20; y += 14)
    pic.paint(segment({64 - half.x + 16, y}, {64 + half.x - 16, y}, 3), kRim);
  return pic.texture(gas ? "PedalGas" : "PedalBrake");
}

std::shared_ptr<platform::Texture> selector(bool reverse) {
  Picture pic(128);
  const Color face = reverse ? Color{0.8f, 0.18f, 0.14f, 0.95f} : Color{0.16f, 0.6f, 0.25f, 0.95f};
  pic.paint(circle({64, 64}, 60), kDark).paint(circle({64, 64}, 52), face);
  const float w = 6;  // half the stroke
  const float left = 44, top = 94, bottom = 34;
  pic.paint(segment({left, bottom}, {left, top}, w), kLight);
  if (reverse) {
    const float mid = 66;
    // The arc's ends must meet the two bars: its centre (62, 80) and radius 14 span y = 66 to 94,
    // the heights of mid and top.
    pic.paint(segment({left, top}, {62, top}, w), kLight)
        .paint(segment({left, mid}, {62, mid}, w), kLight)
        .paint(rightArc({62, (top + mid) / 2}, (top - mid) / 2, w), kLight)
        .paint(segment({58, mid}, {84, bottom}, w), kLight);
  } else {
    // Here the arc spans the letter's full height, with centre (58, 64) and radius 30.
    pic.paint(segment({left, top}, {58, top}, w), kLight)
        .paint(segment({left, bottom}, {58, bottom}, w), kLight)
        .paint(rightArc({58, (top + bottom) / 2}, (top - bottom) / 2, w), kLight);
  }
  return pic.texture(reverse ? "GearReverse" : "GearDrive");
}

std::shared_ptr<platform::Texture> horn() {
  Picture pic(128);
  pic.paint(circle({64, 64}, 60), kDark)
      .paint(circle({64, 64}, 50), Color{0.95f, 0.75f, 0.15f, 1})
      // A trumpet: a narrow throat opening into a wide bell, with sound waves.
      .paint(roundedRect({38, 64}, {12, 6}, 2), kDark)
      .paint(polygon({{48, 56}, {76, 38}, {76, 90}, {48, 72}}), kDark)
      .paint(rightArc({80, 64}, 9, 3), kDark)
      .paint(rightArc({80, 64}, 19, 3), kDark);
  return pic.texture("HornButton");
}

std::shared_ptr<platform::Texture> cameraButton() {
  Picture pic(128);
  // The small block on top spans y = 82 to 94 and overlaps the body, whose top is at 84, so no
  // seam shows.
  pic.paint(circle({64, 64}, 60), kDark)
      .paint(roundedRect({64, 60}, {34, 24}, 6), kLight)
      .paint(roundedRect({52, 88}, {10, 6}, 2), kLight)
      .paint(circle({64, 60}, 15), kDark)
      .paint(circle({64, 60}, 9), kRim);
  return pic.texture("CameraButton");
}

}  // namespace

void installDriverOverlayPictures(platform::Assets& assets) {
  // Painted when first drawn and kept per asset table: scenes without the overlay, and runs
  // without a screen, paint nothing, and each renderer uploads its own copies. A copy of
  // each is kept in the table's cache folder, so the next start reads it instead.
  struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<platform::Texture>, std::less<>> made;
  };
  // Shared ownership keeps the map alive inside the factory after this function returns.
  auto cache = std::make_shared<Cache>();
  // The factory holds a plain pointer, so it must not be called once the table is gone.
  platform::Assets* table = &assets;
  assets.addFactory<platform::Texture>(
      [cache, table](std::string_view name) -> std::shared_ptr<platform::Texture> {
        using Maker = std::shared_ptr<platform::Texture> (*)();
        struct Entry {
          std::string_view name;
          int size;  ///< pixels across and down, as the maker paints it
          Maker make;
        };
        // Each size must match the one its maker passes to Picture, since the texture's dimensions
        // and the expected byte count both come from here.
        static const Entry kMakers[] = {
            {"WheelPicture", 256, wheel},
            {"ArrowLeft", 128, [] { return arrow(false); }},
            {"ArrowRight", 128, [] { return arrow(true); }},
            {"PedalGas", 128, [] { return pedal(true); }},
            {"PedalBrake", 128, [] { return pedal(false); }},
            {"GearDrive", 128, [] { return selector(false); }},
            {"GearReverse", 128, [] { return selector(true); }},
            {"HornButton", 128, horn},
            {"CameraButton", 128, cameraButton},
        };
        for (const Entry& e : kMakers) {
          if (e.name != name) continue;
          // Held across lookup and creation, so two threads asking for the same name receive the
          // same texture.
          std::lock_guard lock(cache->mutex);
          auto& slot = cache->made[std::string(name)];
          if (slot) return slot;
          const std::filesystem::path file = platform::generatedCacheFile(
              table->cacheDir(), "pictures", e.name, kOverlayPicturesVersion);
          // Four bytes per pixel: 65536 for size 128 and 262144 for size 256.
          const size_t bytes = static_cast<size_t>(e.size) * e.size * 4;
          // The loader captures copies, so it does not depend on this call's local variables.
          slot = std::make_shared<platform::Texture>(
              e.size, e.size,
              [make = e.make, file, bytes] {
                // A file of any other length, such as a truncated one, is ignored and the picture
                // is painted again.
                if (auto kept = platform::readGenerated(file); kept && kept->size() == bytes)
                  return std::move(*kept);
                std::vector<uint8_t> px = make()->pixels();
                // With an empty path nothing is written, and the painted pixels are still
                // returned.
                if (!file.empty() && px.size() == bytes) platform::writeGenerated(file, px);
                return px;
              },
              std::string(name));
          return slot;
        }
        return nullptr;
      });
}

}  // namespace carpark

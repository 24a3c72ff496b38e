/*
 * Builds icon and panel textures by evaluating shapes with arithmetic at sample points. A request
 * is clamped and looked up in a static cache; on a miss it becomes a Texture holding its size and
 * a callback, and the pixels are computed only when that callback runs. Icons test each sample as
 * inside or outside and smooth edges by averaging, whereas panels take edge and shadow from a
 * signed distance. Both write four bytes a pixel, top row first, with brightness in the colour
 * bytes and straight (not premultiplied) alpha.
 */
#include "platform/ui/VectorArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Sample {
  float alpha = 0;  // coverage
  float light = 1;  // brightness where covered
};

// Painter's order: a later shape over an earlier one.
void over(Sample& s, bool inside, float light) {
  // Replaces coverage and light outright, with no blending; soft edges come later, when iconPixels
  // averages the samples.
  if (inside) s = {1.0f, light};
}
void cut(Sample& s, bool inside) {
  if (inside) s.alpha = 0;
}

bool disk(float x, float y, float cx, float cy, float r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
// `half` is half the stroke: r 0.64 with half 0.05 covers distances 0.59 to 0.69.
bool ring(float x, float y, float cx, float cy, float r, float half) {
  const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
  return std::fabs(d - r) <= half;
}
bool box(float x, float y, float x0, float y0, float x1, float y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}
bool roundBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
  if (!box(x, y, x0, y0, x1, y1)) return false;
  // The nearest point of the inner rectangle spanned by the corner centres. The box must be at
  // least 2r wide and high, or std::clamp gets its bounds reversed.
  const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return disk(x, y, cx, cy, r);
}
// Even-odd rule over the polygon's edges.
bool polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const auto [xi, yi] = pts[i];
    const auto [xj, yj] = pts[j];
    // The two strict tests count a shared vertex once and skip horizontal edges, so yj - yi is
    // never zero in the division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

std::vector<std::pair<float, float>> starPoints(float outer, float inner, float cy) {
  std::vector<std::pair<float, float>> pts;
  for (int k = 0; k < 10; ++k) {
    // The first outer point is straight up, then corners follow every 36 degrees: outer 0.42 with
    // cy -0.03 puts the tip at y 0.39.
    const float a = kPi / 2 + static_cast<float>(k) * kPi / 5;
    const float r = k % 2 == 0 ? outer : inner;
    pts.emplace_back(r * std::cos(a), cy + r * std::sin(a));
  }
  return pts;
}

// One icon at a point of its square, x and y in -1 .. 1 with y up.
Sample iconAt(Icon icon, float x, float y) {
  Sample s;
  switch (icon) {
    case Icon::Coin: {
      over(s, disk(x, y, 0, 0, 0.96f), 0.66f);
      over(s, disk(x, y, 0, 0, 0.8f), 1.0f);
      over(s, ring(x, y, 0, 0, 0.64f, 0.05f), 0.78f);
      // Built once on first use, since iconAt runs 16 times for each pixel.
      static const auto star = starPoints(0.42f, 0.18f, -0.03f);
      over(s, polygon(x, y, star), 0.76f);
      break;
    }
    case Icon::Star: {
      static const auto star = starPoints(1.0f, 0.45f, -0.06f);
      over(s, polygon(x, y, star), 1.0f);
      static const auto inner = starPoints(0.62f, 0.28f, -0.06f);
      // A lighter face inside a darker rim reads as a badge rather than a blot.
      if (polygon(x, y, star) && !polygon(x, y, inner)) s.light = 0.82f;
      break;
    }
    case Icon::Padlock: {
      over(s, ring(x, y, 0, 0.2f, 0.42f, 0.12f) && y >= 0.2f, 0.85f);
      over(s, box(x, y, -0.54f, -0.05f, -0.3f, 0.2f) || box(x, y, 0.3f, -0.05f, 0.54f, 0.2f),
           0.85f);
      over(s, roundBox(x, y, -0.72f, -0.92f, 0.72f, 0.12f, 0.16f), 1.0f);
      // Cut after all painting; a later over would fill the keyhole again.
      cut(s, disk(x, y, 0, -0.32f, 0.14f) || box(x, y, -0.05f, -0.68f, 0.05f, -0.32f));
      break;
    }
    case Icon::Gear: {
      const float r = std::sqrt(x * x + y * y);
      const float a = std::atan2(y, x);
      // Eight teeth a turn. Adding 8.25 keeps fmod's argument positive (the angle alone gives -4
      // to 4) and puts angle 0 at t = 0.25, the middle of a tooth.
      const float t = std::fmod(a / (2 * kPi) * 8.0f + 8.25f, 1.0f);
      const float edge = t < 0.5f ? 0.95f : 0.72f;
      over(s, r <= edge, 1.0f);
      over(s, ring(x, y, 0, 0, 0.5f, 0.04f), 0.8f);
      cut(s, r <= 0.3f);
      break;
    }
    case Icon::Trophy: {
      // Cup, handles, stem and foot.
      over(s, ring(x, y, -0.58f, 0.45f, 0.24f, 0.07f) && x < -0.45f, 0.85f);
      over(s, ring(x, y, 0.58f, 0.45f, 0.24f, 0.07f) && x > 0.45f, 0.85f);
      over(s, (box(x, y, -0.6f, 0.3f, 0.6f, 0.9f) || disk(x, y, 0, 0.3f, 0.6f)) && y <= 0.9f,
           1.0f);
      over(s, box(x, y, -0.12f, -0.55f, 0.12f, -0.2f), 0.85f);
      over(s, roundBox(x, y, -0.5f, -0.92f, 0.5f, -0.55f, 0.1f), 0.9f);
      over(s, box(x, y, -0.38f, 0.62f, -0.22f, 0.82f), 0.75f);
      break;
    }
    case Icon::Camera: {
      over(s, roundBox(x, y, -0.95f, -0.7f, 0.95f, 0.5f, 0.18f), 1.0f);
      over(s, roundBox(x, y, -0.38f, 0.4f, 0.22f, 0.72f, 0.08f), 1.0f);
      over(s, disk(x, y, 0, -0.1f, 0.46f), 0.55f);
      over(s, disk(x, y, 0, -0.1f, 0.3f), 0.95f);
      over(s, disk(x, y, 0.66f, 0.3f, 0.08f), 0.6f);
      break;
    }
    case Icon::Sound: {
      static const std::vector<std::pair<float, float>> speaker = {
          {-0.9f, -0.3f}, {-0.45f, -0.3f}, {0.05f, -0.8f}, {0.05f, 0.8f}, {-0.45f, 0.3f},
          {-0.9f, 0.3f}};
      over(s, polygon(x, y, speaker), 1.0f);
      // Measured from the centre both arcs share, so one wedge of 0.8 radians either way trims
      // them alike.
      const float a = std::atan2(y, x - 0.05f);
      const bool ahead = std::fabs(a) < 0.8f;
      over(s, ahead && ring(x, y, 0.05f, 0, 0.42f, 0.07f), 0.9f);
      over(s, ahead && ring(x, y, 0.05f, 0, 0.75f, 0.07f), 0.9f);
      break;
    }
    case Icon::None:
      break;
  }
  return s;
}

std::vector<uint8_t> iconPixels(Icon icon, int n) {
  std::vector<uint8_t> px(static_cast<size_t>(n) * static_cast<size_t>(n) * 4, 0);
  constexpr int kSub = 4;  // 4 x 4 samples a pixel
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      float alpha = 0, light = 0;
      for (int sj = 0; sj < kSub; ++sj)
        for (int si = 0; si < kSub; ++si) {
          const float x = ((static_cast<float>(i) + (static_cast<float>(si) + 0.5f) / kSub) /
                               static_cast<float>(n)) * 2.0f - 1.0f;
          // y is flipped because row 0 is the top of the picture, while iconAt has y up.
          const float y = 1.0f - ((static_cast<float>(j) + (static_cast<float>(sj) + 0.5f) / kSub) /
                                  static_cast<float>(n)) * 2.0f;
          const Sample s = iconAt(icon, x, y);
          alpha += s.alpha;
          light += s.alpha * s.light;
        }
      const size_t at = (static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)) * 4;
      // With 8 of 16 samples covered at light 0.66, l is 5.28 / 8 = 0.66 and the alpha byte
      // becomes 128; only a pixel with no coverage takes the 1.0.
      const float l = alpha > 0 ? light / alpha : 1.0f;
      const auto v = static_cast<uint8_t>(std::lround(std::clamp(l, 0.0f, 1.0f) * 255.0f));
      px[at] = px[at + 1] = px[at + 2] = v;
      px[at + 3] = static_cast<uint8_t>(std::lround(alpha / (kSub * kSub) * 255.0f));
    }
  return px;
}

// Painted when a backend first reads them: a run without a screen lays the menus out
// without ever painting one.
std::shared_ptr<Texture> makeIcon(Icon icon, int n) {
  return std::make_shared<Texture>(
      n, n, [icon, n] { return iconPixels(icon, n); }, "icon");
}

// Signed distance to a rounded rectangle centred at the origin with half size (hx, hy).
float roundRectDistance(float x, float y, float hx, float hy, float r) {
  // Negative inside. With half size (50, 20) and r 10, the point (50, 0) gives 10 + 0 - 10 = 0 on
  // the edge, and the centre gives 0 - 10 - 10 = -20, its depth below the nearest side.
  const float qx = std::fabs(x) - hx + r, qy = std::fabs(y) - hy + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

std::vector<uint8_t> panelPixels(int w, int h, int radius, int shadow) {
  const int W = w + 2 * shadow, H = h + 2 * shadow;
  std::vector<uint8_t> px(static_cast<size_t>(W) * static_cast<size_t>(H) * 4, 0);
  const float hx = static_cast<float>(w) * 0.5f, hy = static_cast<float>(h) * 0.5f;
  // A larger radius would make the corners overlap: a 100 x 40 panel asked for 30 gets 20.
  const float r = std::min(static_cast<float>(radius), std::min(hx, hy));
  const float blur = std::max(1.0f, static_cast<float>(shadow) * 0.6f);
  const float drop = static_cast<float>(shadow) * 0.35f;  // the light comes from above
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      const float x = static_cast<float>(i) + 0.5f - static_cast<float>(W) * 0.5f;
      const float y = static_cast<float>(j) + 0.5f - static_cast<float>(H) * 0.5f;  // y down
      // The edge fades over one pixel: distance 0 gives half coverage, -0.5 full and 0.5 none.
      const float body = std::clamp(0.5f - roundRectDistance(x, y, hx, hy, r), 0.0f, 1.0f);
      float shade = 0;
      if (shadow > 0) {
        // Taking drop off y moves the shadow down, as y grows downwards here. Distances inside
        // count as 0, so the shade starts at its full 0.45.
        const float d = std::max(0.0f, roundRectDistance(x, y - drop, hx, hy, r));
        shade = 0.45f * std::exp(-(d * d) / (2.0f * blur * blur));
      }
      // Body over shadow; the body is a little lighter at the top than at the bottom.
      const float top = std::clamp((y + hy) / std::max(1.0f, 2.0f * hy), 0.0f, 1.0f);
      // `top` is 0 at the upper edge and 1 at the lower, so light falls from 1.0 to 0.86.
      const float light = 1.0f - 0.14f * top;
      const float a = body + shade * (1.0f - body);
      // The shadow is black and adds nothing to the light; dividing by a undoes the alpha
      // weighting. Body 0.5 over shade 0.4 gives a = 0.5 + 0.4 * 0.5 = 0.7.
      const float l = a > 0 ? (body * light) / a : 0.0f;
      const size_t at = (static_cast<size_t>(j) * static_cast<size_t>(W) + static_cast<size_t>(i)) * 4;
      const auto v = static_cast<uint8_t>(std::lround(std::clamp(l, 0.0f, 1.0f) * 255.0f));
      px[at] = px[at + 1] = px[at + 2] = v;
      px[at + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
  return px;
}

std::shared_ptr<Texture> makePanel(int w, int h, int radius, int shadow) {
  return std::make_shared<Texture>(
      w + 2 * shadow, h + 2 * shadow,
      [w, h, radius, shadow] { return panelPixels(w, h, radius, shadow); }, "panel");
}

template <class Key>
std::shared_ptr<Texture> cached(std::map<Key, std::shared_ptr<Texture>>& cache, const Key& key,
                                const auto& make) {
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Sizes change only when the screen does; a long run of resizes starts afresh.
  if (cache.size() > 400) cache.clear();
  // Clearing the map only drops the cache's share; a texture someone still holds stays alive.
  return cache[key] = make();
}

}  // namespace

Icon iconFromName(std::string_view name) {
  if (name == "coin") return Icon::Coin;
  if (name == "star") return Icon::Star;
  if (name == "padlock") return Icon::Padlock;
  if (name == "gear") return Icon::Gear;
  if (name == "trophy") return Icon::Trophy;
  if (name == "camera") return Icon::Camera;
  if (name == "sound") return Icon::Sound;
  return Icon::None;
}

std::shared_ptr<Texture> iconTexture(Icon icon, int pixels) {
  static std::map<std::pair<int, int>, std::shared_ptr<Texture>> cache;
  // Clamped before the key is made, so 1 and 4 pixels share an entry. Icon::None yields a fully
  // transparent square.
  const int n = std::clamp(pixels, 4, 512);
  return cached(cache, std::make_pair(static_cast<int>(icon), n), [&] { return makeIcon(icon, n); });
}

std::shared_ptr<Texture> panelTexture(int width, int height, int radius, int shadow) {
  static std::map<std::tuple<int, int, int, int>, std::shared_ptr<Texture>> cache;
  const int w = std::clamp(width, 1, 4096), h = std::clamp(height, 1, 4096);
  const int r = std::clamp(radius, 0, 2048), s = std::clamp(shadow, 0, 256);
  return cached(cache, std::make_tuple(w, h, r, s), [&] { return makePanel(w, h, r, s); });
}

}  // namespace platform

#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Selectable.h"
#include "platform/ui/VectorArt.h"

namespace platform {

namespace {

float clampFill(float v) {
  return std::isnan(v) ? 0.0f : Clamp01(v);
}

// Points are in the unit square of the rectangle (u right, v up); textures run v down.
struct Mapper {
  const RectLayout& layout;
  Vec2 toLocal(Vec2 n) const {
    const Rect& r = layout.rect;
    return {r.x + n.x * r.width, r.y + n.y * r.height};
  }
  void emit(UiDrawContext& ctx, const Vec2 unit[4], Color color,
            const std::shared_ptr<Texture>& sprite) const {
    Vec2 local[4], uv[4];
    for (int i = 0; i < 4; ++i) {
      local[i] = toLocal(unit[i]);
      uv[i] = {unit[i].x, 1.0f - unit[i].y};
    }
    ctx.addQuad(layout.toScreen, local, uv, color, sprite);
  }
};

// The swept part of a radial fill, one quarter turn at a time. Each quarter is the square
// between the centre, the midpoint of the edge the sweep starts from, the corner ahead and
// the midpoint of the next edge; the covered part of it is at most four points.
void emitRadial(UiDrawContext& ctx, const Mapper& m, float amount, int origin, bool clockwise,
                Color color, const std::shared_ptr<Texture>& sprite) {
  static const Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
  const Vec2 centre{0.5f, 0.5f};
  Vec2 d0 = kStart[(origin >= 0 && origin < 4) ? origin : 0];
  const float sweep = amount * 360.0f;
  for (int k = 0; k < 4; ++k) {
    // Clockwise on screen (y up) turns (x, y) into (y, -x).
    const Vec2 d1 = clockwise ? Vec2{d0.y, -d0.x} : Vec2{-d0.y, d0.x};
    const float a = Clamp(sweep - 90.0f * static_cast<float>(k), 0.0f, 90.0f);
    if (a > 0.0f) {
      const Vec2 start = centre + d0 * 0.5f;
      const Vec2 corner = centre + (d0 + d1) * 0.5f;
      Vec2 pts[4];
      if (a <= 45.0f) {
        const Vec2 hit = centre + (d0 + d1 * std::tan(a * kDeg2Rad)) * 0.5f;
        pts[0] = centre, pts[1] = start, pts[2] = hit, pts[3] = hit;
      } else {
        const Vec2 hit = centre + (d1 + d0 * std::tan((90.0f - a) * kDeg2Rad)) * 0.5f;
        pts[0] = centre, pts[1] = start, pts[2] = corner, pts[3] = hit;
      }
      m.emit(ctx, pts, color, sprite);
    }
    d0 = d1;
  }
}

}  // namespace

float Image::fillAmount() const {
  return clampFill(fillAmount_);
}

void Image::setFillAmount(float amount) {
  fillAmount_ = clampFill(amount);
}

void Image::draw(UiDrawContext& ctx, const RectLayout& layout) {
  const Color c = drawColor();
  std::shared_ptr<Texture> sprite = this->sprite;
  if (const Selectable* s = stateSource())
    if (auto swapped = s->currentSprite()) sprite = std::move(swapped);
  const float ppu = layout.toScreen.uniformScale();
  const Rect& r = layout.rect;
  if (!sprite && !icon.empty() && ppu > 0) {
    // Drawn at the pixel size it covers, so it is sharp on every screen.
    const float side = std::min(r.width, r.height);
    const Icon shape = iconFromName(icon);
    if (shape == Icon::None || side <= 0) return;
    const auto tex = iconTexture(shape, static_cast<int>(std::lround(side * ppu)));
    const Vec2 o = r.center() - Vec2{side * 0.5f, side * 0.5f};
    const Vec2 local[4] = {{o.x, o.y + side}, {o.x + side, o.y + side}, {o.x + side, o.y}, o};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ctx.addQuad(layout.toScreen, local, uv, c, tex);
    return;
  }
  if (!sprite && type == ImageType::Simple && (cornerRadius > 0 || shadow > 0) && ppu > 0) {
    const int w = std::max(1, static_cast<int>(std::lround(r.width * ppu)));
    const int h = std::max(1, static_cast<int>(std::lround(r.height * ppu)));
    // A pressed button sits closer to the page: its shadow draws in.
    const float reach =
        std::max(0.0f, shadow) * (1.0f - (1.0f - ControlLook::kPressedShadow) * ctx.look.press);
    const int margin = static_cast<int>(std::lround(reach * ppu));
    const auto tex = panelTexture(w, h, static_cast<int>(std::lround(cornerRadius * ppu)), margin);
    const float m = static_cast<float>(margin) / ppu;
    const Vec2 local[4] = {{r.xMin() - m, r.yMax() + m},
                           {r.xMax() + m, r.yMax() + m},
                           {r.xMax() + m, r.yMin() - m},
                           {r.xMin() - m, r.yMin() - m}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ctx.addQuad(layout.toScreen, local, uv, c, tex);
    return;
  }
  const Mapper m{layout};
  if (type == ImageType::Simple) {
    const Vec2 unit[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m.emit(ctx, unit, c, sprite);
    return;
  }
  const float f = fillAmount();
  if (f <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const float x0 = fillOrigin == 1 ? 1.0f - f : 0.0f;
      const float x1 = x0 + f;
      const Vec2 unit[4] = {{x0, 1}, {x1, 1}, {x1, 0}, {x0, 0}};
      m.emit(ctx, unit, c, sprite);
      break;
    }
    case FillMethod::Vertical: {
      const float y0 = fillOrigin == 1 ? 1.0f - f : 0.0f;
      const float y1 = y0 + f;
      const Vec2 unit[4] = {{0, y1}, {1, y1}, {1, y0}, {0, y0}};
      m.emit(ctx, unit, c, sprite);
      break;
    }
    case FillMethod::Radial360:
      emitRadial(ctx, m, f, fillOrigin, fillClockwise, c, sprite);
      break;
  }
}

}  // namespace platform

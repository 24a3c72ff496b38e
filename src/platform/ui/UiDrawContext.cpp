#include "platform/ui/UiDrawContext.h"

#include <utility>

namespace platform {

void ControlLook::apply(Quad2D& quad) const {
  Color& c = quad.color;
  if (disabled) {
    // Grey of the same brightness, pulled towards the middle: still legible, plainly off.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float flat = grey + (0.5f - grey) * 0.35f;
    c.r = c.g = c.b = flat;
    c.a *= 0.8f;
  } else if (press > 0) {
    const float k = 1.0f - 0.15f * press;
    c.r *= k;
    c.g *= k;
    c.b *= k;
  }
}

void UiDrawContext::addQuad(const Affine2& toScreen, const Vec2 local[4], const Vec2 uv[4],
                            Color color, std::shared_ptr<const Texture> texture, bool alphaOnly) {
  Quad2D q;
  for (int i = 0; i < 4; ++i) {
    Vec2 s = toScreen.apply(local[i]);
    q.corners[i] = {s.x, screenSize.y - s.y};
    q.uvs[i] = uv[i];
  }
  // Top-left, top-right, bottom-right, bottom-left has a positive shoelace sum with y down.
  float area = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2& p = q.corners[i];
    const Vec2& n = q.corners[(i + 1) % 4];
    area += p.x * n.y - n.x * p.y;
  }
  if (area < 0) {
    std::swap(q.corners[1], q.corners[3]);
    std::swap(q.uvs[1], q.uvs[3]);
  }
  q.color = color;
  look.apply(q);
  q.texture = std::move(texture);
  q.alphaOnly = alphaOnly;
  list.quads.push_back(std::move(q));
}

}  // namespace platform

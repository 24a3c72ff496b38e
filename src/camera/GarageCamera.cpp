#include "camera/GarageCamera.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"

namespace carpark {

namespace {

// Below this share of the screen an area cannot show a car: it counts as this much, so the
// distance stays finite (the distance limits then decide).
constexpr float kSmallestShare = 0.05f;

float tanHalf(float fovDegrees) {
  return std::tan(std::clamp(fovDegrees, 1.0f, 179.0f) * 0.5f * platform::kDeg2Rad);
}

// How large a car of `span` can be drawn in `a`: the inverse of the distance it needs.
float drawScale(const ScreenArea& a, CarSpan span, float aspect, float fovDegrees) {
  const float tv = tanHalf(fovDegrees), th = tv * aspect;
  const float w = std::max(a.width(), 0.0f), h = std::max(a.height(), 0.0f);
  const float sx = span.halfWidth > 0 ? w * th / span.halfWidth : w;
  const float sy = span.halfHeight > 0 ? h * tv / span.halfHeight : h;
  return std::min(sx, sy);
}

}  // namespace

ScreenArea keepOnScreen(const ScreenArea& area, float width, float height,
                        const ScreenArea& screen) {
  ScreenArea a = area;
  auto grow = [](float& lo, float& hi, float size, float min, float max) {
    if (hi - lo >= size) return;
    const float mid = (lo + hi) * 0.5f;
    size = std::min(size, max - min);
    lo = mid - size * 0.5f, hi = mid + size * 0.5f;
    if (lo < min) hi += min - lo, lo = min;
    if (hi > max) lo -= hi - max, hi = max;
  };
  grow(a.x0, a.x1, width, screen.x0, screen.x1);
  grow(a.y0, a.y1, height, screen.y0, screen.y1);
  return a;
}

ScreenArea largestFreeArea(const ScreenArea& area, const std::vector<ScreenArea>& covers,
                           CarSpan span, float aspect, float fovDegrees) {
  // Rectangles that merely touch do not overlap.
  constexpr float kTouch = 1e-4f;
  std::vector<ScreenArea> in;
  for (const ScreenArea& c : covers)
    if (c.x1 > area.x0 + kTouch && c.x0 < area.x1 - kTouch && c.y1 > area.y0 + kTouch &&
        c.y0 < area.y1 - kTouch)
      in.push_back(c);
  std::vector<float> lefts{area.x0}, rights{area.x1};
  for (const ScreenArea& c : in) {
    if (c.x1 < area.x1) lefts.push_back(c.x1);
    if (c.x0 > area.x0) rights.push_back(c.x0);
  }
  ScreenArea best = area;
  float bestScale = -1;
  std::vector<std::pair<float, float>> blocked;
  for (float x0 : lefts)
    for (float x1 : rights) {
      if (x1 - x0 <= kTouch) continue;
      // What stands in this column, bottom to top; the gaps between are the candidates.
      blocked.clear();
      for (const ScreenArea& c : in)
        if (c.x1 > x0 + kTouch && c.x0 < x1 - kTouch) blocked.emplace_back(c.y0, c.y1);
      std::sort(blocked.begin(), blocked.end());
      float y = area.y0;
      auto consider = [&](float y0, float y1) {
        if (y1 - y0 <= kTouch) return;
        const ScreenArea a{x0, y0, x1, y1};
        const float s = drawScale(a, span, aspect, fovDegrees);
        if (s > bestScale) bestScale = s, best = a;
      };
      for (const auto& [b0, b1] : blocked) {
        consider(y, std::min(b0, area.y1));
        y = std::max(y, b1);
      }
      consider(y, area.y1);
    }
  return bestScale < 0 ? area : best;
}

CarSpan carSpan(platform::Vec3 extents, platform::Vec3 viewDirection) {
  const platform::Vec3 d = viewDirection.normalized();
  const float radius = std::sqrt(extents.x * extents.x + extents.z * extents.z);
  const float down = std::clamp(std::fabs(d.y), 0.0f, 1.0f);
  const float level = std::sqrt(1.0f - down * down);
  // Seen from above, the car's length shows on the picture's vertical too.
  return {radius, extents.y * level + radius * down, radius * level + extents.y * down};
}

FramedView frameCarIn(const ScreenArea& area, platform::Vec3 centre, CarSpan span,
                      platform::Vec3 viewDirection, float aspect, float fovDegrees, float margin,
                      float minDistance, float maxDistance, platform::Vec3 roomMin,
                      platform::Vec3 roomMax) {
  const platform::Vec3 f = viewDirection.normalized();
  const platform::Quat turn = platform::Quat::lookRotation(f, platform::Vec3::up());
  const platform::Vec3 right = turn * platform::Vec3::right();
  const platform::Vec3 up = turn * platform::Vec3::up();
  const float tv = tanHalf(fovDegrees), th = tv * aspect;
  // In normalised device units (-1..1): the area's middle and half its size.
  const float cx = area.x0 + area.x1 - 1.0f, cy = area.y0 + area.y1 - 1.0f;
  const float wx = std::max(area.width(), kSmallestShare);
  const float wy = std::max(area.height(), kSmallestShare);
  // Sized at its near end, which perspective draws largest.
  float d =
      margin * std::max(span.halfWidth / (wx * th), span.halfHeight / (wy * tv)) + span.halfDepth;
  d = std::clamp(d, minDistance, std::max(minDistance, maxDistance));
  // The car stands off the view's axis by as much as the area's middle is off the screen's:
  // the camera is at centre - d * back.
  const platform::Vec3 back = f + right * (cx * th) + up * (cy * tv);
  const bool walls = roomMax.x > roomMin.x && roomMax.y > roomMin.y && roomMax.z > roomMin.z;
  if (walls) {
    const float c[3] = {centre.x, centre.y, centre.z}, k[3] = {back.x, back.y, back.z};
    const float lo[3] = {roomMin.x, roomMin.y, roomMin.z},
                hi[3] = {roomMax.x, roomMax.y, roomMax.z};
    for (int a = 0; a < 3; ++a) {
      if (k[a] > 1e-6f) d = std::min(d, (c[a] - lo[a]) / k[a]);
      if (k[a] < -1e-6f) d = std::min(d, (hi[a] - c[a]) / -k[a]);
    }
    d = std::max(d, 0.5f);
  }
  FramedView v;
  v.distance = d;
  v.position = centre - back * d;
  v.lookAt = v.position + f * d;
  return v;
}

void GarageCamera::onStart() {
  if (!points.empty()) currentTarget = points.front();
}

void GarageCamera::SwitchTarget(int id) {
  if (id < 0 || id >= static_cast<int>(points.size())) {
    platform::logError("GarageCamera: no viewpoint " + std::to_string(id) + " of " +
                       std::to_string(points.size()));
    return;
  }
  currentTarget = points[static_cast<size_t>(id)];
}

ScreenArea GarageCamera::freeArea() const {
  ScreenArea free{0, 0, 1, 1 - std::clamp(keepTop, 0.0f, 0.9f)};
  const platform::Vec2 screen = platform::Screen::of(engine()).size();
  const auto* cam = object().getComponent<platform::Camera>();
  const float aspect = screen.x / screen.y;
  const float fov = cam ? cam->fieldOfView : 60.0f;
  // A car-shaped span: cuts are weighed for something twice as wide as it is high.
  const CarSpan shape{2.0f, 1.0f};
  std::vector<ScreenArea> shown;
  for (const auto& ref : covers) {
    const platform::SceneObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    const auto* r = o->getComponent<platform::UiRect>();
    if (!r) continue;
    platform::Vec3 c[4];
    r->getWorldCorners(c);
    ScreenArea box{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const platform::Vec3& p : c) {
      box.x0 = std::min(box.x0, p.x), box.x1 = std::max(box.x1, p.x);
      box.y0 = std::min(box.y0, p.y), box.y1 = std::max(box.y1, p.y);
    }
    shown.push_back({box.x0 / screen.x, box.y0 / screen.y, box.x1 / screen.x, box.y1 / screen.y});
  }
  free = largestFreeArea(free, shown, shape, aspect, fov);
  return free;
}

bool GarageCamera::measureCar(platform::Vec3& centre, platform::Vec3& extents) {
  platform::SceneObject* car = scene().findWithTag("Player");
  if (!car) return false;
  if (measured_.get() != car) {
    // Once per car, in its own frame, so the stage turning it does not make the camera
    // breathe.
    const platform::Vec3 at = car->transform().position();
    const platform::Quat back = car->transform().rotation().inverse();
    bool any = false;
    platform::Vec3 lo, hi;
    for (const platform::MeshRenderer* r : car->getComponentsInChildren<platform::MeshRenderer>()) {
      if (!r->mesh) continue;
      const platform::Bounds& b = r->mesh->bounds();
      const platform::Mat4& m = r->transform().localToWorld();
      for (int k = 0; k < 8; ++k) {
        const platform::Vec3 corner{(k & 1) ? b.max().x : b.min().x,
                                    (k & 2) ? b.max().y : b.min().y,
                                    (k & 4) ? b.max().z : b.min().z};
        const platform::Vec3 p = back * (m.multiplyPoint(corner) - at);
        lo = any ? platform::Vec3::min(lo, p) : p;
        hi = any ? platform::Vec3::max(hi, p) : p;
        any = true;
      }
    }
    if (!any) return false;  // its model has not come in yet
    measured_ = car;
    localCentre_ = (lo + hi) * 0.5f;
    extents_ = (hi - lo) * 0.5f;
  }
  const platform::Transform& t = car->transform();
  centre = t.position() + t.rotation() * localCentre_;
  extents = extents_;
  return true;
}

void GarageCamera::onLateFrame() {
  platform::Transform& self = transform();
  const float share = smoothTime * time().deltaTime();
  platform::SceneObject* goal = currentTarget.get();
  platform::SceneObject* seen = target.get();
  platform::Vec3 centre, extents;
  const auto* cam = object().getComponent<platform::Camera>();
  if (frameCar && goal && cam && measureCar(centre, extents)) {
    const platform::Vec3 look = seen ? seen->transform().position() : centre;
    platform::Vec3 along = look - goal->transform().position();
    if (along.length() < 1e-4f) along = self.forward();
    const CarSpan span = carSpan(extents, along);
    ScreenArea area = freeArea();
    FramedView v = frameCarIn(area, centre, span, along, cam->aspect(), cam->fieldOfView, margin,
                              minDistance, maxDistance, roomMin, roomMax);
    // Walls that keep the camera nearer than the area needs make the car larger than it:
    // grow the area round the car and keep it on the screen, so the car overlaps a panel
    // rather than leaves the screen.
    for (int pass = 0; pass < 2; ++pass) {
      const float tv = tanHalf(cam->fieldOfView), th = tv * cam->aspect();
      const float near = std::max(v.distance - span.halfDepth, 0.5f);
      const float w = margin * span.halfWidth / (near * th);
      const float h = margin * span.halfHeight / (near * tv);
      const ScreenArea screen{0, 0, 1, 1 - std::clamp(keepTop, 0.0f, 0.9f)};
      const ScreenArea grown = keepOnScreen(area, w, h, screen);
      if (grown.x0 == area.x0 && grown.x1 == area.x1 && grown.y0 == area.y0 && grown.y1 == area.y1)
        break;
      area = grown;
      v = frameCarIn(area, centre, span, along, cam->aspect(), cam->fieldOfView, margin,
                     minDistance, maxDistance, roomMin, roomMax);
    }
    if (!aimSet_) {
      aim_ = seen ? seen->transform().position() : centre;
      aimSet_ = true;
    }
    self.setPosition(platform::Vec3::lerp(self.position(), v.position, share));
    aim_ = platform::Vec3::lerp(aim_, v.lookAt, share);
    self.lookAt(aim_);
    return;
  }
  if (goal)
    self.setPosition(platform::Vec3::lerp(self.position(), goal->transform().position(), share));
  if (seen) {
    aim_ = seen->transform().position();
    aimSet_ = true;
    self.lookAt(aim_);
  }
}

}  // namespace carpark

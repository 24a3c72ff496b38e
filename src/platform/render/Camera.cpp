/*
 * Derives a camera's matrices from its object's pose and its lens settings, and uses them to map
 * points between world, viewport and pixels. The two matrix getters are the root of this: each
 * returns the fixed matrix if one was set, else computes a fresh one, so changed settings show at
 * the next call. The static functions choose which cameras of a scene take part, and drawing
 * itself is handed to the render module.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"

namespace platform {

namespace {

float usableFov(float fov) {
  return Clamp(fov, 1.0f, 179.0f);
}

}  // namespace

int Camera::pixelWidth() const {
  if (targetTexture) return targetTexture->width();
  // At least 1, so a window of zero size can't make aspect() divide by zero.
  if (Screen* s = engine().find<Screen>()) return std::max(1, s->width);
  return Screen{}.width;
}

int Camera::pixelHeight() const {
  if (targetTexture) return targetTexture->height();
  if (Screen* s = engine().find<Screen>()) return std::max(1, s->height);
  return Screen{}.height;
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
  if (customView_) return view_;
  return Mat4::view(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix() const {
  if (customProjection_) return projection_;
  float n = std::max(0.01f, nearClipPlane);
  // Keeps the depth range from collapsing or reversing: near 0.3 with far 0.2 gives 0.3003.
  float f = std::max(n * 1.001f, farClipPlane);
  if (orthographic) {
    // The size is half the height, so 5 on a 16:9 target spans 10 by about 17.8 metres. A negative
    // size counts as positive, and zero still leaves a volume that can be inverted.
    float h = std::max(1e-4f, std::fabs(orthographicSize));
    float w = h * aspect();
    return Mat4::orthographic(-w, w, -h, h, n, f);
  }
  return Mat4::perspective(usableFov(fieldOfView), aspect(), n, f);
}

void Camera::setWorldToCameraMatrix(const Mat4& m) {
  view_ = m;
  customView_ = true;
}

void Camera::setProjectionMatrix(const Mat4& m) {
  projection_ = m;
  customProjection_ = true;
}

Mat4 Camera::calculateObliqueMatrix(const std::array<float, 4>& c) const {
  // The corner of the view volume opposite the plane, in clip space, taken back to eye
  // space; scaling the plane through it makes the far plane stay where it was.
  Mat4 p = projectionMatrix();
  Mat4 inv = p.inverse();
  auto sign = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
  const float corner[4] = {sign(c[0]), sign(c[1]), 1.0f, 1.0f};
  float q[4];
  for (int r = 0; r < 4; ++r) {
    q[r] = 0;
    for (int k = 0; k < 4; ++k) q[r] += inv.at(r, k) * corner[k];
  }
  float dot = c[0] * q[0] + c[1] * q[1] + c[2] * q[2] + c[3] * q[3];
  // The corner lies on the plane itself, so no finite scale exists; the ordinary projection is
  // returned.
  if (std::fabs(dot) < 1e-12f) return p;
  const float scale = 2.0f / dot;
  // Clip space keeps z + w >= 0 at the near side. With this row, z + w equals the scaled plane, so
  // its zero set becomes the near plane. At the corner w is 1 and the scaled plane gives 2, so z
  // is 2 - 1 = 1, still on the far plane.
  for (int k = 0; k < 4; ++k) p.at(2, k) = c[static_cast<size_t>(k)] * scale - p.at(3, k);
  return p;
}

Vec3 Camera::eyePosition() const {
  if (!customView_) return transform().position();
  // The view matrix takes the eye to the origin, so its inverse takes the origin back to the eye.
  return view_.inverse().multiplyPoint({0, 0, 0});
}

Vec3 Camera::viewDirection() const {
  if (!customView_) return transform().forward();
  return view_.inverse().multiplyVector({0, 0, -1}).normalized();
}

void Camera::copyFrom(const Camera& other) {
  fieldOfView = other.fieldOfView;
  nearClipPlane = other.nearClipPlane;
  farClipPlane = other.farClipPlane;
  depth = other.depth;
  cullingMask = other.cullingMask;
  // Both cameras now share one texture, which lives as long as either holds it.
  targetTexture = other.targetTexture;
  clearFlags = other.clearFlags;
  clearColor = other.clearColor;
  orthographic = other.orthographic;
  orthographicSize = other.orthographicSize;
  drawShadows = other.drawShadows;
  // A fixed view left in place would hide the pose copied below.
  customView_ = false;
  customProjection_ = false;
  transform().setPositionAndRotation(other.transform().position(), other.transform().rotation());
}

namespace {
// Not owned: it must be reset before the camera it points to is destroyed.
Camera* currentCamera = nullptr;
}  // namespace

Camera* Camera::current() {
  return currentCamera;
}

void Camera::setCurrent(Camera* camera) {
  currentCamera = camera;
}

bool Camera::drawsLayer(int layer) const {
  // Shifting a 32-bit value by a negative amount or by 32 or more is undefined.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Mat4 vp = viewProjectionMatrix();
  float x = vp.at(0, 0) * world.x + vp.at(0, 1) * world.y + vp.at(0, 2) * world.z + vp.at(0, 3);
  float y = vp.at(1, 0) * world.x + vp.at(1, 1) * world.y + vp.at(1, 2) * world.z + vp.at(1, 3);
  float w = vp.at(3, 0) * world.x + vp.at(3, 1) * world.y + vp.at(3, 2) * world.z + vp.at(3, 3);
  float depthAlong = Vec3::dot(world - transform().position(), transform().forward());
  // Points level with the eye have w near 0 in perspective; they land far off the target instead
  // of dividing by zero.
  if (std::fabs(w) < 1e-12f) w = 1e-12f;
  return {x / w * 0.5f + 0.5f, y / w * 0.5f + 0.5f, depthAlong};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 v = worldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
  Mat4 inv = viewProjectionMatrix().inverse();
  // Viewport 0..1 becomes -1..1, so 0.5 maps to 0. The ray starts on the near plane, not at the
  // eye, which also suits parallel projections, where each pixel has its own starting point.
  Vec3 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, -1.0f};
  Vec3 nearPoint = inv.multiplyPointProjective(ndc);
  ndc.z = 1.0f;
  Vec3 farPoint = inv.multiplyPointProjective(ndc);
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
  return viewportPointToRay(
      {pixel.x / static_cast<float>(pixelWidth()), pixel.y / static_cast<float>(pixelHeight())});
}

void Camera::render() {
  // Stops endless recursion when a step of this camera's own draw calls render() again.
  if (rendering) return;
  if (RenderModule* module = engine().findModule<RenderModule>())
    module->renderCamera(scene(), *this);
}

Camera* Camera::main(const Scene& scene) {
  for (SceneObject* o : scene.findAllWithTag("MainCamera"))
    if (Camera* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras(const Scene& scene) {
  std::vector<Camera*> out;
  for (Camera* c : scene.findComponents<Camera>())
    if (c->enabled() && c->created()) out.push_back(c);
  // Stable, so equal depths keep the order the scene returned them in: depths 0, -1, 0 draw as
  // second, first, third.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace platform

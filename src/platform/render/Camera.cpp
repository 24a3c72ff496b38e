#include "platform/render/Camera.h"

#include <algorithm>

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
  return Mat4::view(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix() const {
  float n = std::max(0.01f, nearClipPlane);
  float f = std::max(n * 1.001f, farClipPlane);
  return Mat4::perspective(usableFov(fieldOfView), aspect(), n, f);
}

bool Camera::drawsLayer(int layer) const {
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Mat4 vp = viewProjectionMatrix();
  float x = vp.at(0, 0) * world.x + vp.at(0, 1) * world.y + vp.at(0, 2) * world.z + vp.at(0, 3);
  float y = vp.at(1, 0) * world.x + vp.at(1, 1) * world.y + vp.at(1, 2) * world.z + vp.at(1, 3);
  float w = vp.at(3, 0) * world.x + vp.at(3, 1) * world.y + vp.at(3, 2) * world.z + vp.at(3, 3);
  float depthAlong = Vec3::dot(world - transform().position(), transform().forward());
  if (std::fabs(w) < 1e-12f) w = 1e-12f;
  return {x / w * 0.5f + 0.5f, y / w * 0.5f + 0.5f, depthAlong};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 v = worldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
  Mat4 inv = viewProjectionMatrix().inverse();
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
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace platform

#include "effects/MirrorReflection.h"

#include <algorithm>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderGlobals.h"
#include "platform/render/Skybox.h"

namespace carpark {

using namespace platform;

bool MirrorReflection::s_InsideRendering = false;

namespace {

// A scene object's id for naming the hidden objects: stable for its life.
std::string idOf(const void* p) {
  return std::to_string(reinterpret_cast<uintptr_t>(p) & 0xffffffu);
}

// Clears s_InsideRendering and restores the lamp budget and culling however the render
// step is left.
struct RenderGuard {
  Quality& quality;
  int pixelLights;
  bool restoreLights;
  RenderGlobals& globals;
  ~RenderGuard() {
    globals.invertCulling = false;
    if (restoreLights) quality.pixelLightCount = pixelLights;
    MirrorReflection::s_InsideRendering = false;
  }
};

}  // namespace

Mat4 MirrorReflection::CalculateReflectionMatrix(const std::array<float, 4>& p) {
  const float x = p[0], y = p[1], z = p[2], w = p[3];
  Mat4 m;
  m.at(0, 0) = 1 - 2 * x * x;
  m.at(0, 1) = -2 * x * y;
  m.at(0, 2) = -2 * x * z;
  m.at(0, 3) = -2 * w * x;
  m.at(1, 0) = -2 * y * x;
  m.at(1, 1) = 1 - 2 * y * y;
  m.at(1, 2) = -2 * y * z;
  m.at(1, 3) = -2 * w * y;
  m.at(2, 0) = -2 * z * x;
  m.at(2, 1) = -2 * z * y;
  m.at(2, 2) = 1 - 2 * z * z;
  m.at(2, 3) = -2 * w * z;
  m.at(3, 0) = 0;
  m.at(3, 1) = 0;
  m.at(3, 2) = 0;
  m.at(3, 3) = 1;
  return m;
}

std::array<float, 4> MirrorReflection::CameraSpacePlane(const Camera& cam, Vec3 pos, Vec3 normal,
                                                        float sideSign, float clipPlaneOffset) {
  const Vec3 offsetPos = pos + normal * clipPlaneOffset;
  const Mat4 m = cam.worldToCameraMatrix();
  const Vec3 cpos = m.multiplyPoint(offsetPos);
  const Vec3 cnormal = m.multiplyVector(normal).normalized() * sideSign;
  return {cnormal.x, cnormal.y, cnormal.z, -Vec3::dot(cpos, cnormal)};
}

void MirrorReflection::UpdateCameraModes(const Camera& src, Camera& dest) {
  dest.clearFlags = src.clearFlags;
  dest.clearColor = src.clearColor;
  if (src.clearFlags == CameraClear::Skybox) {
    Skybox* own = src.object().getComponent<Skybox>();
    Skybox* sky = dest.object().getComponent<Skybox>();
    if (sky) {
      if (own && own->material) {
        sky->setEnabled(true);
        sky->material = own->material;
      } else {
        sky->setEnabled(false);
      }
    }
  }
  dest.farClipPlane = src.farClipPlane;
  dest.nearClipPlane = src.nearClipPlane;
  dest.orthographic = src.orthographic;
  dest.fieldOfView = src.fieldOfView;
  dest.orthographicSize = src.orthographicSize;
  // The aspect follows from the viewer's projection, which the reflection takes over.
}

void MirrorReflection::DropCamerasOfGoneViewers() {
  for (auto it = m_ReflectionCameras.begin(); it != m_ReflectionCameras.end();) {
    if (it->second.viewer) {
      ++it;
      continue;
    }
    if (SceneObject* o = it->second.object.get()) scene().destroy(*o);
    it = m_ReflectionCameras.erase(it);
  }
}

Camera* MirrorReflection::CreateMirrorObjects(Camera& viewer) {
  if (!m_ReflectionTexture || m_ReflectionTexture->width() != m_PlannedWidth ||
      m_ReflectionTexture->height() != m_PlannedHeight) {
    m_ReflectionTexture.reset();
    m_ReflectionTexture = std::make_shared<RenderTexture>(m_PlannedWidth, m_PlannedHeight, 16,
                                                          "__MirrorReflection" + idOf(this));
    m_ReflectionTexture->isPowerOfTwo = true;
    m_OldReflectionTextureSize = m_TextureSize;
  }
  auto found = m_ReflectionCameras.find(&viewer);
  if (found != m_ReflectionCameras.end() && found->second.camera && found->second.viewer)
    return found->second.camera.get();
  SceneObject& go =
      scene().createObject("Mirror Refl Camera id" + idOf(this) + " for " + idOf(&viewer));
  Camera& cam = go.addComponent<Camera>();
  cam.drawShadows = false;
  go.addComponent<Skybox>();
  // It draws only when asked, never in the frame's camera order.
  cam.setEnabled(false);
  go.transform().setPositionAndRotation(transform().position(), transform().rotation());
  m_ReflectionCameras[&viewer] = {Ref<Camera>(&viewer), Ref<SceneObject>(&go), Ref<Camera>(&cam)};
  return &cam;
}

void MirrorReflection::onEnable() {
  // The renderer's own material copies from the start, so the frame that first meets the
  // mirror already draws the copy its reflection goes into.
  if (MeshRenderer* rend = object().getComponent<MeshRenderer>()) rend->ownMaterials();
}

bool MirrorReflection::PlanFrame(const Camera& viewer, const MeshRenderer& rend) {
  // Seen from behind, the glass shows its back: nothing to reflect.
  const Vec3 toEye = viewer.eyePosition() - transform().position();
  if (Vec3::dot(toEye, transform().up()) <= 0.0f) return false;
  ScreenRect rect = screenRectOf(viewer.viewProjectionMatrix(), rend.worldBounds());
  if (rect.empty()) return false;
  // A margin each way, so the picture still covers the glass while it moves on screen
  // between two updates.
  const float mx = rect.width() * 0.15f + 0.01f, my = rect.height() * 0.15f + 0.01f;
  rect = {std::max(0.0f, rect.x0 - mx), std::max(0.0f, rect.y0 - my), std::min(1.0f, rect.x1 + mx),
          std::min(1.0f, rect.y1 + my)};
  const Quality& quality = Quality::of(engine());
  const int cap = std::clamp(std::min(m_TextureSize, quality.mirrorSize), 16, 4096);
  // The glass's size on screen in pixels, rounded up to a power of two (so the picture is
  // made again only when that size doubles or halves) and capped.
  auto side = [cap](float pixels) {
    int n = 16;
    while (n < cap && static_cast<float>(n) < pixels) n *= 2;
    return std::min(n, cap);
  };
  m_PlannedWidth = side(rect.width() * static_cast<float>(viewer.pixelWidth()));
  m_PlannedHeight = side(rect.height() * static_cast<float>(viewer.pixelHeight()));
  m_PlannedRect = rect;
  // Every nth frame, mirrors spread over the frames by their id; a new picture at once. A
  // glass that small on screen (64 pixels or fewer: a car's side mirror seen from the chase
  // camera) shows no difference between one frame's picture and the next, and is drawn
  // every other frame at most.
  int every = std::clamp(quality.mirrorEveryNthFrame, 1, 8);
  if (std::max(m_PlannedWidth, m_PlannedHeight) <= 64) every = std::max(every, 2);
  const bool fresh = !m_ReflectionTexture || m_ReflectionTexture->width() != m_PlannedWidth ||
                     m_ReflectionTexture->height() != m_PlannedHeight;
  const int64_t frame = engine().time().frameCount();
  const auto turn = static_cast<int64_t>((reinterpret_cast<uintptr_t>(this) >> 4) % 8u);
  return fresh || every == 1 || (frame + turn) % every == 0;
}

void MirrorReflection::onBeforeDraw(Camera& viewer) {
  if (!enabled()) return;
  MeshRenderer* rend = object().getComponent<MeshRenderer>();
  if (!rend || !rend->sharedMaterial() || !rend->enabled()) return;
  Camera* cam = Camera::current();
  if (!cam || s_InsideRendering) return;
  (void)viewer;
  if (!PlanFrame(*cam, *rend)) return;
  s_InsideRendering = true;

  Quality& quality = Quality::of(engine());
  RenderGlobals& globals = RenderGlobals::of(engine());
  RenderGuard guard{quality, quality.pixelLightCount, m_DisablePixelLights, globals};

  DropCamerasOfGoneViewers();
  Camera* reflectionCamera = CreateMirrorObjects(*cam);
  if (!reflectionCamera) return;

  const Vec3 pos = transform().position();
  const Vec3 normal = transform().up();
  if (m_DisablePixelLights) quality.pixelLightCount = 0;

  UpdateCameraModes(*cam, *reflectionCamera);

  const float d = -Vec3::dot(normal, pos) - m_ClipPlaneOffset;
  const std::array<float, 4> reflectionPlane{normal.x, normal.y, normal.z, d};
  const Mat4 reflection = CalculateReflectionMatrix(reflectionPlane);
  const Vec3 oldpos = cam->eyePosition();
  const Vec3 newpos = reflection.multiplyPoint(oldpos);
  reflectionCamera->setWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

  const std::array<float, 4> clipPlane =
      CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f, m_ClipPlaneOffset);
  // Only the part of the viewer's screen the glass covers: the projection narrowed to that
  // rectangle, so the whole picture lands on the glass.
  Mat4 projection = cam->calculateObliqueMatrix(clipPlane);
  const ScreenRect& r = m_PlannedRect;
  const float cx = (r.x0 + r.x1) - 1.0f, cy = (r.y0 + r.y1) - 1.0f;
  const float hw = r.width(), hh = r.height();
  for (int k = 0; k < 4; ++k) {
    projection.at(0, k) = (projection.at(0, k) - cx * projection.at(3, k)) / hw;
    projection.at(1, k) = (projection.at(1, k) - cy * projection.at(3, k)) / hh;
  }
  reflectionCamera->setProjectionMatrix(projection);

  reflectionCamera->cullingMask = m_ReflectLayers & ~(1 << kHiddenLayer);
  reflectionCamera->targetTexture = m_ReflectionTexture;

  globals.invertCulling = true;
  reflectionCamera->transform().setPosition(newpos);
  const Vec3 euler = cam->transform().eulerAngles();
  reflectionCamera->transform().setEulerAngles({0, euler.y, euler.z});
  reflectionCamera->render();
  reflectionCamera->transform().setPosition(oldpos);
  globals.invertCulling = false;
  ++m_Renders;

  // This renderer's own copies: two mirrors made from one material must not show one
  // picture. The rectangle goes with the picture it was drawn for.
  for (Material* mat : rend->ownMaterials()) {
    if (!mat) continue;
    if (mat->hasProperty("_ReflectionTex")) mat->setTexture("_ReflectionTex", m_ReflectionTexture);
    if (mat->hasProperty("_ReflectionRect"))
      mat->setVector("_ReflectionRect", {r.x0, r.y0, hw, hh});
  }
}

void MirrorReflection::Release() {
  // Materials let go of the texture first, so none keeps drawing a freed picture.
  if (m_ReflectionTexture)
    if (MeshRenderer* rend = object().getComponent<MeshRenderer>())
      for (const std::shared_ptr<Material>& mat : rend->materials)
        if (mat && mat->getTexture("_ReflectionTex").renderTexture == m_ReflectionTexture)
          mat->setTexture("_ReflectionTex", std::shared_ptr<RenderTexture>{});
  m_ReflectionTexture.reset();
  m_OldReflectionTextureSize = 0;
  for (auto& [viewer, entry] : m_ReflectionCameras)
    if (SceneObject* o = entry.object.get()) scene().destroy(*o);
  m_ReflectionCameras.clear();
}

void MirrorReflection::onDisable() {
  Release();
}

void MirrorReflection::onDestroy() {
  Release();
}

}  // namespace carpark

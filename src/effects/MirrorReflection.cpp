#include "effects/MirrorReflection.h"

#include <algorithm>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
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
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
    m_ReflectionTexture.reset();
    const int size = std::clamp(m_TextureSize, 16, 4096);
    m_ReflectionTexture =
        std::make_shared<RenderTexture>(size, size, 16, "__MirrorReflection" + idOf(this));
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

void MirrorReflection::onBeforeDraw(Camera& viewer) {
  if (!enabled()) return;
  MeshRenderer* rend = object().getComponent<MeshRenderer>();
  if (!rend || !rend->sharedMaterial() || !rend->enabled()) return;
  Camera* cam = Camera::current();
  if (!cam || s_InsideRendering) return;
  (void)viewer;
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
  reflectionCamera->setProjectionMatrix(cam->calculateObliqueMatrix(clipPlane));

  reflectionCamera->cullingMask = m_ReflectLayers & ~(1 << kHiddenLayer);
  reflectionCamera->targetTexture = m_ReflectionTexture;

  globals.invertCulling = true;
  reflectionCamera->transform().setPosition(newpos);
  const Vec3 euler = cam->transform().eulerAngles();
  reflectionCamera->transform().setEulerAngles({0, euler.y, euler.z});
  reflectionCamera->render();
  reflectionCamera->transform().setPosition(oldpos);
  globals.invertCulling = false;

  // This renderer's own copies: two mirrors made from one material must not show one
  // picture.
  for (Material* mat : rend->ownMaterials())
    if (mat && mat->hasProperty("_ReflectionTex"))
      mat->setTexture("_ReflectionTex", m_ReflectionTexture);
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

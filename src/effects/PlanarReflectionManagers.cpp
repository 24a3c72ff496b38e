#include "effects/PlanarReflectionManagers.h"

#include <algorithm>

#include "effects/MirrorReflection.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderGlobals.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"

namespace carpark {

using namespace platform;

// All four corners lie in the screen's plane (z = 0): a quad bent out of it would leave a
// sliver of the floor without its reflection.
const std::array<Vec3, 4> PlanarReflectionManagers::kQuadCorners = {Vec3{0, 0, 0}, Vec3{0, 1, 0},
                                                                    Vec3{1, 1, 0}, Vec3{1, 0, 0}};
const std::array<Vec2, 4> PlanarReflectionManagers::kQuadUVs = {Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1},
                                                                Vec2{0, 0}};

void PlanarReflectionManagers::onStart() {
  SceneObject& go = scene().createObject("ReflectionCamera");
  Camera& cam = go.addComponent<Camera>();
  // Drawn only on demand, after the main camera.
  cam.setEnabled(false);
  reflectionCam = Ref<Camera>(&cam);
  Camera* main = Camera::main(scene());
  if (!main) main = object().getComponent<Camera>();
  mainCamera = Ref<Camera>(main);
  // The scene names a shared material: this reflection's texture goes into a copy of it.
  if (floorMaterial) floorMaterial = std::make_shared<Material>(*floorMaterial);
  // Half the screen each way: the sheen on a floor is seen through its own colour at
  // about half strength, where the softer picture does not show, and a software GL pays
  // for every pixel of what is a second full render of the scene.
  const Screen& screen = Screen::of(engine());
  const float scale = std::clamp(Quality::of(engine()).reflectionScale, 0.25f, 1.0f);
  renderTarget = std::make_shared<RenderTexture>(
      std::max(1, static_cast<int>(static_cast<float>(screen.width) * scale)),
      std::max(1, static_cast<int>(static_cast<float>(screen.height) * scale)), 24,
      "PlanarReflection");
}

void PlanarReflectionManagers::onFrame() {
  RenderGlobals::of(engine()).setFloat("_reflectionFactor", reflectionFactor);
}

void PlanarReflectionManagers::onCameraDrawn() {
  Camera* main = mainCamera.get();
  // Only after the main camera's own picture (not after its reflection's).
  if (!main || Camera::current() != main || !reflectionCam) return;
  RenderReflection();
}

void PlanarReflectionManagers::RenderReflection() {
  Camera* cam = reflectionCam.get();
  Camera* main = mainCamera.get();
  SceneObject* plane = reflectionPlane.get();
  if (!cam || !main || !plane || !renderTarget) return;
  // Only the floor's part of the screen pays for the second scene: none when the floor is
  // off screen (or seen from below, where it shows no reflection).
  // Without a renderer of its own the plane reaches as far as the camera sees.
  Bounds floorBounds;
  if (MeshRenderer* r = plane->getComponent<MeshRenderer>(); r && r->mesh && r->enabled()) {
    floorBounds = r->worldBounds();
  } else {
    const float reach = std::max(1.0f, main->farClipPlane);
    const Vec3 under = plane->transform().inverseTransformPoint(main->eyePosition());
    floorBounds = Bounds{Vec3{under.x, 0, under.z}, Vec3{reach, 0, reach}}.transformed(
        plane->transform().localToWorld());
  }
  floorRect = screenRectOf(main->viewProjectionMatrix(), floorBounds);
  if (floorRect.empty()) return;
  if (Vec3::dot(main->eyePosition() - plane->transform().position(), plane->transform().up()) <=
      0.0f)
    return;
  // Its picture covers that part at the quality's share of the screen's pixels, in steps of
  // 32 so that a camera on the move does not make it anew every frame.
  const Screen& screen = Screen::of(engine());
  const float wanted = Quality::of(engine()).reflectionScale;
  if (!(wanted > 0.0f)) return;  // the quality has the reflection off
  const float scale = std::clamp(wanted, 0.25f, 1.0f);
  auto step = [](float pixels) { return std::max(32, (static_cast<int>(pixels) + 31) / 32 * 32); };
  const int w = step(floorRect.width() * static_cast<float>(screen.width) * scale);
  const int h = step(floorRect.height() * static_cast<float>(screen.height) * scale);
  if (renderTarget->width() != w || renderTarget->height() != h) renderTarget->setSize(w, h);
  cam->copyFrom(*main);
  // The mirrored picture without the sun's shadow: a second shadow pass every frame costs
  // more than it shows in a floor's sheen.
  cam->drawShadows = false;
  const Transform& p = plane->transform();
  const Transform& m = main->transform();
  Vec3 forward = p.inverseTransformDirection(m.forward());
  Vec3 up = p.inverseTransformDirection(m.up());
  Vec3 pos = p.inverseTransformPoint(m.position());
  forward.y = -forward.y;
  up.y = -up.y;
  pos.y = -pos.y;
  forward = p.transformDirection(forward);
  up = p.transformDirection(up);
  pos = p.transformPoint(pos);
  cam->transform().setPosition(pos);
  cam->transform().lookAt(pos + forward, up);
  // Clipped at the plane: from below, the floor's own underside (a box's bottom face) and
  // whatever lies under it would cover the mirrored room.
  // The main camera's projection (the picture's own shape is the floor's rectangle).
  cam->setProjectionMatrix(main->projectionMatrix());
  Mat4 projection = cam->calculateObliqueMatrix(
      MirrorReflection::CameraSpacePlane(*cam, p.position(), p.up(), 1.0f, 0.0f));
  // Narrowed to the floor's rectangle, which the mirrored camera sees reversed left to
  // right.
  const ScreenRect& f = floorRect;
  const float cx = (1.0f - f.x1) + (1.0f - f.x0) - 1.0f, cy = f.y0 + f.y1 - 1.0f;
  for (int k = 0; k < 4; ++k) {
    projection.at(0, k) = (projection.at(0, k) - cx * projection.at(3, k)) / f.width();
    projection.at(1, k) = (projection.at(1, k) - cy * projection.at(3, k)) / f.height();
  }
  cam->setProjectionMatrix(projection);
  cam->targetTexture = renderTarget;
  // Mirrors seen in the floor keep the picture they made for the main camera this frame
  // (no mirror inside a mirror), instead of each rendering the scene once more.
  const bool wasInside = MirrorReflection::s_InsideRendering;
  MirrorReflection::s_InsideRendering = true;
  cam->render();
  MirrorReflection::s_InsideRendering = wasInside;
  DrawQuad();
}

void PlanarReflectionManagers::DrawQuad() {
  if (!floorMaterial) return;
  floorMaterial->setTexture("_ReflectionTex", renderTarget);
  if (SceneObject* plane = reflectionPlane.get()) {
    // Where the floor is, for a pass that shows the reflection only there: its height and,
    // from its renderer, its extent.
    if (floorMaterial->hasProperty("_PlaneY"))
      floorMaterial->setFloat("_PlaneY", plane->transform().position().y);
    if (floorMaterial->hasProperty("_FloorRect"))
      if (MeshRenderer* r = plane->getComponent<MeshRenderer>(); r && r->mesh) {
        const Bounds b = r->worldBounds();
        floorMaterial->setVector("_FloorRect", {b.center.x, b.center.z, b.extents.x, b.extents.z});
      }
  }
  // Over the floor's rectangle only; the picture's corners map onto it as onto the whole
  // screen.
  const ScreenRect& f = floorRect;
  const std::array<Vec3, 4> corners = {Vec3{f.x0, f.y0, 0}, Vec3{f.x0, f.y1, 0},
                                       Vec3{f.x1, f.y1, 0}, Vec3{f.x1, f.y0, 0}};
  if (RenderModule* module = engine().findModule<RenderModule>())
    module->drawViewportQuad(*floorMaterial, corners, kQuadUVs);
}

void PlanarReflectionManagers::onDestroy() {
  if (floorMaterial && floorMaterial->getTexture("_ReflectionTex").renderTexture == renderTarget)
    floorMaterial->setTexture("_ReflectionTex", std::shared_ptr<RenderTexture>{});
  renderTarget.reset();
  if (Camera* cam = reflectionCam.get()) scene().destroy(cam->object());
  reflectionCam = Ref<Camera>();
}

}  // namespace carpark

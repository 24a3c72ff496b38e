/*
 * Times how long a small fixed scene takes to draw, as a measure of the machine's speed. The scene
 * is built in a temporary Scene whose camera draws into its own texture, then rendered once
 * untimed and several times timed, with a wait for the backend after each draw. One clock, started
 * before the scene is built, is held against the budget throughout. The scene is unloaded before
 * the median is reported.
 */
#include "platform/render/QualityProbe.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

namespace platform {

namespace {

// A coat of 0 leaves both clear-coat values unset, so the material keeps whatever the shader gives
// by default.
std::shared_ptr<Material> physical(Color color, float metallic, float roughness, float coat) {
  auto m = std::make_shared<Material>(builtinShader("Physical"), "Probe");
  m->setColor("_Color", color);
  m->setFloat("_Metallic", metallic);
  m->setFloat("_Roughness", roughness);
  if (coat > 0.0f) {
    m->setFloat("_ClearCoat", coat);
    m->setFloat("_ClearCoatRoughness", 0.05f);
  }
  return m;
}

void addShape(Scene& scene, const std::shared_ptr<Mesh>& mesh,
              const std::shared_ptr<Material>& material, Vec3 position, Vec3 scale) {
  SceneObject& o = scene.createObject("Shape");
  o.transform().setPosition(position);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = mesh;
  r.materials = {material};
}

// What a level shows most of: a wide shadowed ground, cars' paint and chrome, the sun, a
// couple of lamps, the whole screen covered.
Camera& buildLot(Scene& scene, int width, int height) {
  // Each shape is built once and shared by its renderers, so the row of eight adds draws but no
  // further geometry.
  auto ground = std::make_shared<Mesh>(makePlane(80.0f, 4));
  auto box = std::make_shared<Mesh>(makeBox());
  auto ball = std::make_shared<Mesh>(makeSphere(12, 24));
  addShape(scene, ground, physical({0.35f, 0.36f, 0.38f, 1}, 0.0f, 0.85f, 0.0f), {0, 0, 0},
           Vec3::one());
  const auto paint = physical({0.7f, 0.08f, 0.06f, 1}, 0.3f, 0.4f, 1.0f);
  const auto chrome = physical({0.9f, 0.9f, 0.9f, 1}, 1.0f, 0.1f, 0.0f);
  for (int i = 0; i < 8; ++i) {
    // Spaced 3 m apart from -10.5 to 10.5, which centres the row on the camera's x of 0.
    const float x = -10.5f + 3.0f * static_cast<float>(i);
    addShape(scene, box, paint, {x, 0.7f, 8.0f}, {1.8f, 1.2f, 4.2f});
    addShape(scene, ball, chrome, {x, 0.5f, 5.0f}, {0.9f, 0.9f, 0.9f});
  }
  SceneObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  Light& sunLight = sun.addComponent<Light>();
  sunLight.type = LightType::Directional;
  sunLight.shadows = LightShadows::Soft;
  for (float x : {-6.0f, 6.0f}) {
    SceneObject& lamp = scene.createObject("Lamp");
    lamp.transform().setPosition({x, 3.0f, 6.0f});
    Light& l = lamp.addComponent<Light>();
    l.type = LightType::Point;
    l.range = 12.0f;
    l.intensity = 1.5f;
  }
  SceneObject& eye = scene.createObject("Camera");
  eye.transform().setPosition({0, 4.0f, -6.0f});
  eye.transform().lookAt({0, 0.5f, 8.0f});
  Camera& camera = eye.addComponent<Camera>();
  // The camera draws into this texture instead of the screen, so the probe's picture stays out of
  // sight.
  camera.targetTexture = std::make_shared<RenderTexture>(width, height, 24, "QualityProbe");
  return camera;
}

}  // namespace

std::optional<QualityProbeResult> measureProbeFrame(Engine& engine,
                                                    const QualityProbeOptions& options) {
  RenderModule* render = engine.findModule<RenderModule>();
  // Without real drawing the times would mean nothing, so the caller gets no result rather than a
  // very fast one.
  if (!render || !render->backend().drawsItems()) return std::nullopt;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto spent = [&start] {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  Scene scene(engine, "QualityProbe", -1);
  Camera& camera =
      buildLot(scene, std::clamp(options.width, 16, 4096), std::clamp(options.height, 16, 4096));
  scene.activate();
  RenderBackend& backend = render->backend();
  render->renderCamera(scene, camera);
  // A GL driver may queue work and return early; without this wait, leftover work from the first
  // draw would be counted in the next one's time.
  backend.finish();
  std::vector<double> times;
  // A machine whose first draw alone used the budget is slow enough: that draw (which also
  // built the programs, so it errs towards slow) is the measure.
  if (spent() >= options.budgetSeconds) times.push_back(spent() * 1000.0);
  // At least one time is recorded even if frames is 0 or less, which the median below relies on.
  // The budget is checked only between draws, so a slow draw can overrun it. With a 0.25 s budget,
  // a first draw ending at 0.3 s is already in the list as 300 ms and the loop does not run.
  while (static_cast<int>(times.size()) < std::max(1, options.frames) &&
         (times.empty() || spent() < options.budgetSeconds)) {
    const Clock::time_point t0 = Clock::now();
    render->renderCamera(scene, camera);
    backend.finish();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  scene.unloadAll();
  std::sort(times.begin(), times.end());
  QualityProbeResult result;
  // For an even count this takes the upper of the two middle times: 10, 11, 12 and 30 ms give 12,
  // so one stray slow draw does not skew the result.
  result.milliseconds = times[times.size() / 2];
  result.frames = static_cast<int>(times.size());
  result.seconds = spent();
  return result;
}

}  // namespace platform

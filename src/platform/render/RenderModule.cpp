#include "platform/render/RenderModule.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/core/Scene.h"
#include "platform/render/BoxTree.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderGlobals.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/render/Skybox.h"

namespace platform {

struct RenderModule::Candidate {
  MeshRenderer* renderer;
  Bounds bounds;
  int layer;
};

struct RenderModule::CullIndex {
  /// The frame list the tree was built for, and each one's box then.
  std::vector<MeshRenderer*> renderers;
  std::vector<Bounds> boxes;
  BoxTree tree;
  /// Positions in this frame's list whose box is not the one in the tree (they moved).
  std::vector<int> moved;
  /// This frame's list is the one the tree was built for.
  bool current = false;
  int framesSinceBuild = 0;

  void refresh(const std::vector<Candidate>& list) {
    ++framesSinceBuild;
    current = false;
    moved.clear();
    bool same = list.size() == renderers.size();
    for (size_t i = 0; same && i < list.size(); ++i) same = list[i].renderer == renderers[i];
    if (same) {
      for (size_t i = 0; i < list.size(); ++i)
        if (!sameBox(list[i].bounds, boxes[i])) moved.push_back(static_cast<int>(i));
      // Mostly moving: the tree would hand back stale places; build it again.
      if (moved.size() * 4 <= list.size() + 64) {
        current = true;
        return;
      }
    }
    // A list that keeps changing (renderers made or dropped every frame) is culled box by
    // box rather than rebuilt each frame.
    if (!same && framesSinceBuild < 16 && !renderers.empty()) return;
    renderers.clear();
    boxes.clear();
    for (const Candidate& c : list) {
      renderers.push_back(c.renderer);
      boxes.push_back(c.bounds);
    }
    tree.build(boxes);
    moved.clear();
    framesSinceBuild = 0;
    current = true;
  }

  static bool sameBox(const Bounds& a, const Bounds& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
  }
};

namespace {

std::shared_ptr<const Shader> builtin(const char* name) {
  for (auto& s : builtinShaders())
    if (s->name == name) return s;
  return nullptr;
}

template <class F>
void forEachLiveComponent(SceneObject& object, F&& f) {
  // Steps may add components; walk by index over the ones present now.
  const size_t n = object.components().size();
  for (size_t i = 0; i < n && i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (c && c->created() && c->isActiveAndEnabled() && !object.destroyPending()) f(*c);
  }
}

/// The objects one cull has seen: open addressing over a table at least twice the number
/// of renderers, so nothing is allocated per object.
class ObjectSet {
 public:
  explicit ObjectSet(size_t most) {
    size_t n = 16;
    while (n < most * 2) n <<= 1;
    slots_.assign(n, nullptr);
  }
  /// True when `o` was not in the set yet.
  bool insert(const SceneObject* o) {
    const size_t mask = slots_.size() - 1;
    size_t i =
        static_cast<size_t>((reinterpret_cast<uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
        mask;
    while (slots_[i]) {
      if (slots_[i] == o) return false;
      i = (i + 1) & mask;
    }
    slots_[i] = o;
    return true;
  }

 private:
  std::vector<const SceneObject*> slots_;
};

/// What gathering asks of a renderer, without leaving this file: on, in the scene, shown,
/// with a mesh.
bool drawable(const MeshRenderer& r) {
  return r.enabled() && r.created() && !r.destroyPending() && r.mesh &&
         !r.object().destroyPending() && r.object().activeInHierarchy();
}

float luminance(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

}  // namespace

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  defaultMaterial_ = std::make_shared<Material>(builtin("Standard"), "Default");
  defaultSky_ = std::make_shared<Material>(builtin("Skybox/Gradient"), "Sky");
}

RenderModule::~RenderModule() = default;

RenderModule& RenderModule::install(Engine& engine, std::unique_ptr<RenderBackend> backend) {
  Screen::of(engine);
  ScreenLayers::of(engine);
  Quality::of(engine);
  auto module = std::make_unique<RenderModule>(std::move(backend));
  RenderModule& ref = *module;
  ref.engine_ = &engine;
  engine.addModule(std::move(module));
  return ref;
}

RenderModule& RenderModule::installHeadless(Engine& engine) {
  return install(engine, std::make_unique<HeadlessBackend>());
}

std::vector<RenderModule::Candidate> RenderModule::gatherRenderers(Scene& scene,
                                                                   bool unseen) const {
  std::vector<Candidate> out;
  const auto& all = scene.componentsOf<MeshRenderer>();
  out.reserve(all.size());
  for (Component* c : all) {
    auto* r = static_cast<MeshRenderer*>(c);
    if (!drawable(*r)) continue;
    if (unseen) r->setSeen(false);
    out.push_back({r, r->worldBounds(), r->object().layer()});
  }
  return out;
}

CameraView RenderModule::cull(Scene& scene, Camera& camera, const std::vector<Candidate>& renderers,
                              bool recheck) const {
  Engine& engine = scene.engine();
  const Quality& quality = Quality::of(engine);
  RenderSettings& settings = scene.service<RenderSettings>();

  CameraView view;
  view.camera = &camera;
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.position = camera.eyePosition();
  view.forward = camera.viewDirection();
  view.nearPlane = std::max(0.01f, camera.nearClipPlane);
  view.farPlane = std::max(view.nearPlane * 1.001f, camera.farClipPlane);
  view.width = camera.pixelWidth();
  view.height = camera.pixelHeight();
  view.target = camera.targetTexture;
  view.clear = camera.clearFlags;
  view.clearColor = camera.clearColor;
  view.sky = settings.skybox ? settings.skybox.get() : defaultSky_.get();
  if (Skybox* own = camera.object().getComponent<Skybox>();
      own && own->isActiveAndEnabled() && own->material)
    view.sky = own->material.get();
  view.ambient = settings.ambientLight;
  view.fogColor = settings.fogColor;
  view.fogDensity = settings.fog ? std::max(0.0f, settings.fogDensity) : 0.0f;
  view.shadowDistance = std::max(1.0f, quality.shadowDistance);
  view.shadowResolution = Clamp(quality.shadowResolution, 256, 4096);
  view.textureLimit = Clamp(quality.masterTextureLimit, 0, 4);
  view.anisotropy = Clamp(quality.anisotropy, 1, 16);
  view.skyCubeSize = Clamp(quality.skyCubeSize, 16, 256);
  view.physicalStandard = quality.physicalStandard;
  view.globals = engine.find<RenderGlobals>();
  view.invertCulling = view.globals && view.globals->invertCulling;

  const Frustum frustum = Frustum::fromMatrix(view.projection * view.view);

  // The sun: the brightest directional light. Lamps: those whose reach touches the view,
  // the most telling first, up to the quality budget.
  float sunScore = -1.0f;
  struct Scored {
    float score;
    LampItem lamp;
  };
  std::vector<Scored> lamps;
  for (Light* light : Light::allLights(scene)) {
    Vec3 color{light->color.r * light->intensity, light->color.g * light->intensity,
               light->color.b * light->intensity};
    if (light->type == LightType::Directional) {
      float score = luminance(light->color) * light->intensity;
      if (score > sunScore) {
        sunScore = score;
        view.sun.present = true;
        view.sun.direction = light->direction().normalized();
        view.sun.color = color;
        view.sun.shadows = light->shadows != LightShadows::None;
        // A soft edge takes four lookups a pixel; the cheaper tiers keep it hard.
        view.sun.soft = light->shadows == LightShadows::Soft && quality.shadowFilterTaps > 1;
      }
      continue;
    }
    float range = std::max(0.01f, light->range);
    Vec3 pos = light->transform().position();
    if (!frustum.intersects(Bounds{pos, Vec3{range, range, range}})) continue;
    if (light->intensity <= 0.0f) continue;
    LampItem lamp;
    lamp.type = light->type;
    lamp.position = pos;
    lamp.direction = light->direction().normalized();
    lamp.color = color;
    lamp.range = range;
    lamp.spotCos = std::cos(Clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    float distance = Vec3::distance(pos, view.position);
    float score = luminance(light->color) * light->intensity / std::max(1.0f, distance - range);
    lamps.push_back({score, lamp});
  }
  std::stable_sort(lamps.begin(), lamps.end(),
                   [](const Scored& a, const Scored& b) { return a.score > b.score; });
  const size_t maxLamps = static_cast<size_t>(Clamp(quality.pixelLightCount, 0, 16));
  for (size_t i = 0; i < lamps.size() && i < maxLamps; ++i) view.lamps.push_back(lamps[i].lamp);
  view.lampsPerObject = Clamp(quality.lampsPerObject, 1, 16);

  const bool shadows =
      quality.shadows && camera.drawShadows && view.sun.present && view.sun.shadows;
  const float shadowReach = view.shadowDistance;
  // With a tree over the frame's list, only the renderers in branches that touch the view
  // (or the shadow's reach) can be seen; they are visited in list order, as if every one
  // were tested.
  CullIndex* index = index_.get();
  const bool useIndex = index && index->current && &renderers == frameRenderers_;
  const bool withItems = backend_->drawsItems();
  // Per position in the list: 1 to be tested, 2 wholly in view (no test needed).
  std::vector<uint8_t> picked;
  size_t pickedCount = 0;
  if (useIndex) {
    const bool reachShadows = shadows && withItems;
    picked.assign(renderers.size(), 0);
    index->tree.query(
        [&](const Bounds& node, float largest) {
          // A wholly seen branch still goes through the shadow test box by box.
          if (frustum.encloses(node)) return BoxTree::Reach::All;
          if (frustum.intersects(node)) return BoxTree::Reach::Some;
          if (!reachShadows) return BoxTree::Reach::None;
          const Vec3 d = Vec3::max(
              Vec3::max(node.min() - view.position, view.position - node.max()), Vec3::zero());
          const float reach = shadowReach + largest;
          return d.sqrLength() <= reach * reach ? BoxTree::Reach::Some : BoxTree::Reach::None;
        },
        [&](int i, bool all) {
          picked[static_cast<size_t>(i)] = all ? 2 : 1;
          ++pickedCount;
        });
    // The moved ones are not where the tree has them.
    for (int i : index->moved) {
      pickedCount += picked[static_cast<size_t>(i)] == 0;
      picked[static_cast<size_t>(i)] = 1;
    }
  }
  ObjectSet seenObjects(useIndex ? pickedCount : renderers.size());
  // Since the gathering, a renderer may have gone out of play (switched off, hidden,
  // destroyed) or lost its mesh.
  const bool playChanged = recheck && scene.playChanges() != framePlayChanges_;
  auto consider = [&](const Candidate& c, bool inView) {
    if (!camera.drawsLayer(c.layer)) return;
    // A renderer out of view matters only for the sun's shadow.
    const bool seen = inView || frustum.intersects(c.bounds);
    if (!seen && !(shadows && withItems)) return;
    if (recheck && (playChanged ? !drawable(*c.renderer) : !c.renderer->mesh)) return;
    MeshRenderer& r = *c.renderer;
    const Mat4* model = withItems ? &r.transform().localToWorld() : nullptr;
    const int parts = r.mesh->subMeshCount();
    auto materialOf = [&](int i) {
      const Material* m = nullptr;
      if (!r.materials.empty()) {
        size_t k = std::min(static_cast<size_t>(i), r.materials.size() - 1);
        m = r.materials[k].get();
      }
      if (!m || !m->shader()) m = defaultMaterial_.get();
      return m;
    };
    auto addItems = [&](std::vector<DrawItem>& out, float d2) {
      for (int i = 0; i < parts; ++i) {
        const Material* m = materialOf(i);
        DrawItem item;
        item.mesh = r.mesh;
        item.subMesh = i;
        item.material = m;
        item.model = *model;
        item.queue = m->renderQueue();
        item.distance2 = d2;
        item.receiveShadows = r.receiveShadows;
        out.push_back(std::move(item));
      }
    };
    float d2 = (c.bounds.center - view.position).sqrLength();
    if (seen) {
      r.setSeen(true);
      view.itemCount += parts;
      if (withItems) addItems(view.items, d2);
      if (r.object().mayHave(ComponentStep::BeforeDraw) && seenObjects.insert(&r.object()))
        view.objects.push_back(&r.object());
    }
    if (shadows && withItems && r.castShadows) {
      float reach = shadowReach + c.bounds.extents.length();
      if (d2 <= reach * reach) {
        size_t before = view.shadowCasters.size();
        addItems(view.shadowCasters, d2);
        // Transparent surfaces cast no shadow.
        view.shadowCasters.erase(
            std::remove_if(view.shadowCasters.begin() + static_cast<std::ptrdiff_t>(before),
                           view.shadowCasters.end(),
                           [](const DrawItem& it) { return it.queue >= 2500; }),
            view.shadowCasters.end());
      }
    }
  };
  if (useIndex) {
    for (size_t i = 0; i < picked.size(); ++i)
      if (picked[i]) consider(renderers[i], picked[i] == 2);
  } else {
    for (const Candidate& c : renderers) consider(c, false);
  }

  // Opaque grouped by queue, material and mesh (so the backend can batch), transparent
  // from far to near.
  std::stable_sort(view.items.begin(), view.items.end(), [](const DrawItem& a, const DrawItem& b) {
    bool ta = a.queue >= 2500, tb = b.queue >= 2500;
    if (ta != tb) return tb;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (ta) return a.distance2 > b.distance2;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.subMesh < b.subMesh;
  });
  std::stable_sort(view.shadowCasters.begin(), view.shadowCasters.end(),
                   [](const DrawItem& a, const DrawItem& b) {
                     if (a.mesh != b.mesh) return a.mesh < b.mesh;
                     return a.subMesh < b.subMesh;
                   });
  return view;
}

void RenderModule::drawView(CameraView& view) {
  Camera& camera = *view.camera;
  camera.rendering = true;
  // A camera drawn from inside another's step hands "current" back when it is done.
  Camera* outer = Camera::current();
  Camera::setCurrent(&camera);
  for (SceneObject* o : view.objects)
    forEachLiveComponent(*o, [&](Component& c) { c.onBeforeDraw(camera); });

  ImageEffectContext effects(camera);
  forEachLiveComponent(camera.object(), [&](Component& c) { c.onImageEffect(effects); });
  effects.finish();
  view.effects = std::move(effects.passes);
  view.effectSourceNames = std::move(effects.sourceNames);
  backend_->drawCamera(view);
  CameraView* outerView = drawn_;
  drawn_ = &view;
  forEachLiveComponent(camera.object(), [&](Component& c) { c.onCameraDrawn(); });
  drawn_ = outerView;
  // The image effects after the camera's own steps have added to its picture, as the
  // picture's last steps.
  backend_->finishCamera(view);
  camera.rendering = false;
  Camera::setCurrent(outer);
}

void RenderModule::render(Engine& engine, Scene& scene) {
  auto start = std::chrono::steady_clock::now();
  engine_ = &engine;
  Screen& screen = Screen::of(engine);
  screen.width = std::max(1, screen.width);
  screen.height = std::max(1, screen.height);
  backend_->beginFrame(screen.width, screen.height);

  std::vector<Candidate> renderers = gatherRenderers(scene, true);
  framePlayChanges_ = scene.playChanges();
  // Cameras drawn from inside this frame's steps (mirrors) cull the same gathered list.
  frameRenderers_ = &renderers;
  if (!index_) index_ = std::make_unique<CullIndex>();
  index_->refresh(renderers);
  std::vector<CameraView> views;
  for (Camera* camera : Camera::allCameras(scene))
    views.push_back(cull(scene, *camera, renderers, false));

  // Visibility: renderers seen now against those visible after the last frame (which may
  // since have been disabled, hidden or destroyed), those first, in the order they became
  // visible, then this frame's renderers in creation order.
  bool listChanged = false;
  auto report = [&](MeshRenderer* r, int change) {
    if (change == 0 || !r->object().activeInHierarchy()) return;
    forEachLiveComponent(r->object(), [&](Component& c) {
      if (change > 0)
        c.onVisible();
      else
        c.onInvisible();
    });
  };
  std::vector<MeshRenderer*> wasVisible;
  wasVisible.reserve(visible_.size());
  for (Ref<MeshRenderer>& ref : visible_) {
    MeshRenderer* r = ref.get();
    if (!r) {
      listChanged = true;
      continue;
    }
    if (!r->enabled() || !r->created() || !r->object().activeInHierarchy() || !r->mesh)
      r->setSeen(false);
    wasVisible.push_back(r);
  }
  // Each renderer reports once: one that was visible is settled by its first
  // applySighting, so this frame's list only adds those that just came into view.
  std::vector<MeshRenderer*> cameIntoView;
  for (MeshRenderer* r : wasVisible) {
    const int change = r->applySighting();
    if (change != 0) listChanged = true;
    report(r, change);
  }
  for (Candidate& c : renderers) {
    const int change = c.renderer->applySighting();
    if (change > 0) {
      listChanged = true;
      cameIntoView.push_back(c.renderer);
    }
    report(c.renderer, change);
  }
  if (listChanged) {
    std::vector<Ref<MeshRenderer>> nowVisible;
    for (MeshRenderer* r : wasVisible)
      if (r->isVisible()) nowVisible.emplace_back(r);
    for (MeshRenderer* r : cameIntoView) nowVisible.emplace_back(r);
    visible_ = std::move(nowVisible);
  }

  stats_ = {};
  for (CameraView& view : views) {
    stats_.cameras += 1;
    stats_.items += view.itemCount;
    stats_.shadowCasters += static_cast<int>(view.shadowCasters.size());
    drawView(view);
  }

  ScreenLayers& layers = ScreenLayers::of(engine);
  screenList_.clear();
  for (auto& layer : layers.layers)
    if (layer) layer(scene, screenList_, screen.size());
  backend_->drawScreen(screenList_, screen.width, screen.height);
  screenList_.clear();
  frameRenderers_ = nullptr;
  backend_->endFrame();
  stats_.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool RenderModule::drawViewportQuad(const Material& material, const std::array<Vec3, 4>& corners,
                                    const std::array<Vec2, 4>& uvs) {
  if (!drawn_ || !material.shader()) return false;
  backend_->drawViewportQuad(*drawn_, material, corners, uvs);
  return true;
}

void RenderModule::renderCamera(Scene& scene, Camera& camera) {
  if (camera.rendering || !camera.created()) return;
  if (frameRenderers_) {
    // The frame's renderers and their bounds, gathered once: the draw steps that run
    // before a camera is drawn move no renderer, but one may have been switched off.
    CameraView view = cull(scene, camera, *frameRenderers_, true);
    drawView(view);
    return;
  }
  std::vector<Candidate> renderers = gatherRenderers(scene, false);
  CameraView view = cull(scene, camera, renderers, false);
  drawView(view);
}

}  // namespace platform

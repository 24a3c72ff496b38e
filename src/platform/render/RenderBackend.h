// What the render module hands a backend each frame: per camera the matrices, the target,
// the lamps and the draws it culled; then the screen-space layer. The GL backend draws
// them; the headless backend only keeps count, so tests can see what each camera drew.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"

namespace platform {

class Camera;
class SceneObject;
struct RenderGlobals;

/// One sub-mesh of one renderer with one material, at a world pose.
struct DrawItem {
  std::shared_ptr<Mesh> mesh;
  int subMesh = 0;
  const Material* material = nullptr;
  Mat4 model;
  int queue = 2000;
  /// Squared distance from the camera to the renderer's centre (for sorting).
  float distance2 = 0.0f;
  bool receiveShadows = true;
};

/// A lamp as the shaders see it: colour already multiplied by intensity.
struct LampItem {
  LightType type = LightType::Point;
  Vec3 position;
  /// The direction the light travels.
  Vec3 direction = Vec3::forward();
  Vec3 color;
  float range = 10.0f;
  /// Cosine of half the spot angle.
  float spotCos = 0.0f;
};

struct SunItem {
  bool present = false;
  Vec3 direction{0.3f, -0.8f, 0.5f};
  Vec3 color{1, 1, 1};
  bool shadows = false;
  /// A filtered edge (four lookups) rather than a plain one.
  bool soft = false;
};

/// Everything one camera's draw needs.
struct CameraView {
  Camera* camera = nullptr;
  Mat4 view;
  Mat4 projection;
  Vec3 position;
  Vec3 forward;
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  int width = 1;
  int height = 1;
  /// Null: the screen.
  std::shared_ptr<RenderTexture> target;
  CameraClear clear = CameraClear::Skybox;
  Color clearColor;
  /// The sky drawn when clearing to the sky; null clears to clearColor.
  const Material* sky = nullptr;
  Color ambient;
  Color fogColor;
  /// 0 for no fog.
  float fogDensity = 0.0f;
  SunItem sun;
  std::vector<LampItem> lamps;
  /// Most lamps one draw takes: the nearest of `lamps` that reach its object's bounds.
  int lampsPerObject = 4;
  /// The objects whose renderers this camera sees and that may have a draw step
  /// (onBeforeDraw), each once.
  std::vector<SceneObject*> objects;
  /// Opaque first (grouped by material and mesh), then transparent back to front.
  std::vector<DrawItem> items;
  /// What casts the sun's shadow near this camera (empty when there is no shadow).
  std::vector<DrawItem> shadowCasters;
  /// How many items there are, also when the backend asked for none.
  int itemCount = 0;
  float shadowDistance = 60.0f;
  int shadowResolution = 2048;
  /// Values every shader may read unless a material sets its own (null: none).
  const RenderGlobals* globals = nullptr;
  /// Draw back faces instead of front faces (mirrored cameras).
  bool invertCulling = false;
  /// Texture sizes halved this many times (0..4).
  int textureLimit = 0;
  /// Anisotropic filtering of mipmapped pictures (1 = off .. 16).
  int anisotropy = 1;
  /// Edge of the sky's reflection cube in pixels.
  int skyCubeSize = 64;
  /// Standard materials shade physically (else the classic one-sun way).
  bool physicalStandard = true;
  /// Full-screen passes the camera's image effects asked for, in order.
  std::vector<ImageEffectPass> effects;
  /// Names the camera's own picture has for those passes.
  std::vector<std::string> effectSourceNames;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// The start of a frame drawn to a screen of `width` x `height` pixels.
  virtual void beginFrame(int /*width*/, int /*height*/) {}
  /// Draws the camera's scene. With image effects the picture waits for finishCamera, so
  /// that quads laid over it in between (drawViewportQuad) go under the effects too.
  virtual void drawCamera(const CameraView& view) = 0;
  /// False for a backend that draws nothing: the views it gets count their items but leave
  /// the item and shadow lists empty (culling still sees and reports the same).
  virtual bool drawsItems() const { return true; }
  /// Runs the camera's image effects into its target (after its onCameraDrawn step).
  virtual void finishCamera(const CameraView& /*view*/) {}
  /// A quad with `material` over the target of `view`, just drawn (reflections laid over
  /// a floor). Corners in the target's unit square (x right, y up); z is ignored.
  virtual void drawViewportQuad(const CameraView& /*view*/, const Material& /*material*/,
                                const std::array<Vec3, 4>& /*corners*/,
                                const std::array<Vec2, 4>& /*uvs*/) {}
  /// The UI and overlays, after every camera.
  virtual void drawScreen(const DrawList2D& /*list*/, int /*width*/, int /*height*/) {}
  virtual void endFrame() {}
  /// Waits until everything drawn so far is finished (to time a frame honestly).
  virtual void finish() {}
  /// The last finished picture of the screen: RGBA rows top to bottom. False when the
  /// backend has no pictures (headless).
  virtual bool readScreen(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
    return false;
  }
};

}  // namespace platform

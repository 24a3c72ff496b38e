// A camera component: what part of the scene is seen from its object (perspective, with
// near and far clip planes), which layers it draws, where the picture goes (the screen or
// a render texture) and in what order cameras draw (lowest depth first).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Frustum.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderTexture.h"

namespace platform {

class Scene;

/// What a camera does with its target before drawing.
enum class CameraClear {
  Skybox,      ///< the scene's sky, or clearColor when the scene has none
  SolidColor,  ///< clearColor
  Depth,       ///< keeps what earlier cameras drew, clears the depth (overlays, cockpits)
  Nothing,
};

class Camera : public Component {
 public:
  /// Vertical field of view, degrees (clamped to 1..179 when used).
  float fieldOfView = 60.0f;
  /// Metres from the camera; near is at least 0.01 and far beyond near when used.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Cameras draw from the lowest depth up; equal depths in creation order.
  float depth = 0.0f;
  /// Bit i set: objects on layer i are drawn. All layers by default.
  int cullingMask = -1;
  /// Draw into this texture instead of the screen (null: the screen).
  std::shared_ptr<RenderTexture> targetTexture;
  CameraClear clearFlags = CameraClear::Skybox;
  Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};
  /// Parallel projection showing `orthographicSize` metres above and below the centre.
  bool orthographic = false;
  float orthographicSize = 5.0f;
  /// Whether the sun's shadow is drawn in this camera's picture (reflection cameras leave
  /// it out: a second shadow pass costs more than it shows in a mirror).
  bool drawShadows = true;

  /// Width over height of the target: the render texture, else the screen.
  float aspect() const;
  /// Pixel size of the target.
  int pixelWidth() const;
  int pixelHeight() const;

  /// World to eye space (OpenGL's: the camera looks down -z there): the one set, else the
  /// object's pose.
  Mat4 worldToCameraMatrix() const;
  /// Eye space to clip space: the one set, else from the field of view (or orthographic
  /// size), clip planes and aspect.
  Mat4 projectionMatrix() const;
  /// Fixes the matrices (mirrors, oblique near planes) until reset.
  void setWorldToCameraMatrix(const Mat4& m);
  void resetWorldToCameraMatrix() { customView_ = false; }
  void setProjectionMatrix(const Mat4& m);
  void resetProjectionMatrix() { customProjection_ = false; }
  /// The projection with its near plane replaced by `clipPlane` (a, b, c, d in eye space,
  /// a·x + b·y + c·z + d = 0, the kept side positive), so nothing behind a mirror is drawn.
  Mat4 calculateObliqueMatrix(const std::array<float, 4>& clipPlane) const;
  /// The eye position and viewing direction in world space, from the matrix in use.
  Vec3 eyePosition() const;
  Vec3 viewDirection() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
  Frustum frustum() const { return Frustum::fromMatrix(viewProjectionMatrix()); }
  /// Whether objects on `layer` (0..31) are drawn by this camera.
  bool drawsLayer(int layer) const;

  /// A world point in target pixels (origin bottom left); z is the distance in front of
  /// the camera (negative behind it).
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// The same in 0..1 of the target.
  Vec3 worldToViewportPoint(Vec3 world) const;
  /// The ray from the camera through a target pixel (origin bottom left).
  Ray screenPointToRay(Vec2 pixel) const;
  Ray viewportPointToRay(Vec2 viewport) const;

  /// Takes every setting of `other` (lens, clip planes, clear, layers, target, depth) and
  /// its world pose; custom matrices are dropped.
  void copyFrom(const Camera& other);

  /// Draws this camera now, outside the frame's camera order (reflections, previews). Does
  /// nothing without a renderer or when called while this camera is already drawing.
  void render();

  /// The camera being drawn right now (during its onBeforeDraw, onImageEffect and
  /// onCameraDrawn steps), or nullptr between draws.
  static Camera* current();

  /// The first enabled camera tagged "MainCamera" in the scene, or nullptr.
  static Camera* main(const Scene& scene);
  /// Every enabled camera on an active object, in drawing order.
  static std::vector<Camera*> allCameras(const Scene& scene);

  /// Renderer internals: set while this camera's draw is under way.
  bool rendering = false;
  static void setCurrent(Camera* camera);

 private:
  bool customView_ = false;
  bool customProjection_ = false;
  Mat4 view_;
  Mat4 projection_;
};

}  // namespace platform

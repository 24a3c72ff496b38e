// A reflecting surface (a side mirror, a glossy floor tile): whenever a camera is about to
// draw its object and sees its reflecting side, the scene is drawn once more from that
// camera's mirror image, clipped at the surface and narrowed to the part of the screen the
// surface covers, into a texture that every material of the object with "_ReflectionTex"
// samples ("_ReflectionRect" tells it which part of the screen the picture covers). The
// picture is as many pixels as the surface covers on screen, rounded up to a power of two
// and at most m_TextureSize and the quality's mirror size, and is drawn again every
// `Quality::mirrorEveryNthFrame` frames (every other frame at most when it is 64 pixels or
// fewer on screen). One hidden reflection camera per viewing camera;
// while any mirror renders, no other mirror updates (two facing mirrors show each other's
// last picture instead of recursing).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"

namespace carpark {

class MirrorReflection : public platform::Component {
 public:
  /// Layer never shown in a mirror, whatever m_ReflectLayers says.
  static constexpr int kHiddenLayer = 4;

  bool m_DisablePixelLights = true;
  int m_TextureSize = 256;
  float m_ClipPlaneOffset = 0.07f;
  int m_ReflectLayers = -1;

  struct ReflectionCamera {
    platform::Ref<platform::Camera> viewer;
    platform::Ref<platform::SceneObject> object;
    platform::Ref<platform::Camera> camera;
  };
  /// Viewing camera to its reflection camera.
  std::unordered_map<const platform::Camera*, ReflectionCamera> m_ReflectionCameras;
  std::shared_ptr<platform::RenderTexture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  static bool s_InsideRendering;
  /// Pictures drawn so far (each one reflection pass).
  int m_Renders = 0;

  void onEnable() override;
  void onBeforeDraw(platform::Camera& camera) override;
  void onDisable() override;
  void onDestroy() override;

  /// The matrix mirroring points about `plane` (x, y, z normal, w offset).
  static platform::Mat4 CalculateReflectionMatrix(const std::array<float, 4>& plane);
  /// The plane through `pos` with normal `normal` in `cam`'s eye space, facing `sideSign`.
  static std::array<float, 4> CameraSpacePlane(const platform::Camera& cam, platform::Vec3 pos,
                                               platform::Vec3 normal, float sideSign,
                                               float clipPlaneOffset);

 private:
  platform::Camera* CreateMirrorObjects(platform::Camera& viewer);
  // Whether this frame's view of the mirror needs a new picture, and its size and screen
  // rectangle.
  bool PlanFrame(const platform::Camera& viewer, const platform::MeshRenderer& rend);
  int m_PlannedWidth = 16, m_PlannedHeight = 16;
  platform::ScreenRect m_PlannedRect;
  static void UpdateCameraModes(const platform::Camera& src, platform::Camera& dest);
  void DropCamerasOfGoneViewers();
  void Release();
};

}  // namespace carpark

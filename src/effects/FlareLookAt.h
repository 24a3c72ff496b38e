// A flare sprite that faces the camera while it is on screen and hides while something
// stands between it and the camera (tested every `updateInterval` seconds, not every
// frame).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace carpark {

class FlareLookAt : public platform::Component {
 public:
  bool canCompute = false;
  platform::Ref<platform::SceneObject> cam;
  float updateInterval = 0.3f;
  bool Raycast = true;
  platform::Ref<platform::MeshRenderer> renderM;

  void onStart() override;
  void onVisible() override { canCompute = true; }
  void onInvisible() override { canCompute = false; }
  void onFrame() override;
  /// One occlusion test: shows the renderer when the line to the camera is clear.
  void TestOcclusion();
  /// The timed occlusion tests, every `updateInterval` seconds of game time.
  platform::Routine Occlusion();
};

}  // namespace carpark

// The settings panel: on/off toggles for the scenes' ambient sound, the light shafts, colour
// grading, bloom, the frame counter and vertical sync. Each change is stored as 3 or 0 at
// the end of its frame and applied at once.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class Text;
class Toggle;
}  // namespace platform

namespace carpark {

class Settings : public platform::Component {
 public:
  platform::Ref<platform::Toggle> AmbientSound;
  platform::Ref<platform::Toggle> Shaft;
  platform::Ref<platform::Toggle> colorGrading;
  platform::Ref<platform::Toggle> bloom;
  platform::Ref<platform::Toggle> ShowFPS;
  platform::Ref<platform::Toggle> vSync;
  /// Labels of the anti-aliasing and texture-quality buttons.
  platform::Ref<platform::Text> antiAliasingText;
  platform::Ref<platform::Text> textureText;

  /// Shows each toggle as stored (without calling its bindings), then applies everything.
  void onStart() override;

  void Set_AmbientSound();
  void Set_Shaft();
  void Set_colorGrading();
  void Set_ShowFPS();
  void Set_bloom();
  void Set_vSync();
  /// Steps "AntiAliasing" through off, 2x, 4x, 8x and applies it.
  void Next_AntiAliasing();
  /// Steps "TextureSampler" through full, half and quarter size and applies it.
  void Next_TextureSampler();

  /// Applies one setting by name through the scene's SettingsLoader camera.
  void UpdateSettings(std::string name);

  platform::Routine AmbientSound_Save();
  platform::Routine Shaft_Save();
  platform::Routine colorGrading_Save();
  platform::Routine ShowFPS_Save();
  platform::Routine Bloom_Save();
  platform::Routine vSync_Save();

 private:
  /// Waits for the frame's end, stores `toggle`'s state under `key`, applies `name`.
  platform::Routine save(platform::Ref<platform::Toggle> toggle, std::string key, std::string name);
  platform::Camera* mainCamera();
  void showQualityLabels();
  int antiAliasingStep();
};

}  // namespace carpark

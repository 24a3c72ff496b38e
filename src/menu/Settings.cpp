/*
 * Keeps the panel's toggles and labels, the preference store and the running engine in step. At
 * start the controls are filled from the store before the stored settings are applied. A toggle's
 * change goes from its Set_ method to a routine that writes the store at the end of the frame and
 * then applies the setting by name; the stepping buttons do the same at once. Applying reads the
 * value back from the store, so the write has to come first on both paths.
 */
#include "menu/Settings.h"

#include "menu/MenuRules.h"
#include "menu/SettingsApply.h"
#include "menu/SettingsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Quality.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "state/Keys.h"

namespace carpark {

using namespace menu;

namespace {

// Without a preference store the toggle shows what switchOn makes of 0. An empty toggle reference
// is skipped, so a panel may lack some of the controls.
void showStored(platform::Engine& engine, const platform::Ref<platform::Toggle>& toggle,
                std::string_view key) {
  const auto* store = engine.find<platform::PreferenceStore>();
  if (toggle) toggle->setIsOnWithoutNotify(switchOn(store ? store->getInt(key) : 0));
}

}  // namespace

void Settings::onStart() {
  showStored(engine(), AmbientSound, keys::kAmbientSound);
  showStored(engine(), Shaft, keys::kShaft);
  showStored(engine(), colorGrading, keys::kColorGrading);
  showStored(engine(), ShowFPS, keys::kShowFps);
  showStored(engine(), bloom, keys::kBloom);
  showStored(engine(), vSync, keys::kVSync);
  showQualityLabels();
  applyAllSettings(engine(), mainCamera());
}

// The anti-aliasing button's value: the player's stored choice, or, before they made one,
// the step the quality tier's multisampling stands at.
int Settings::antiAliasingStep() {
  const auto* store = engine().find<platform::PreferenceStore>();
  if (store && store->hasKey(keys::kAntiAliasing)) return store->getInt(keys::kAntiAliasing);
  const int samples = platform::Quality::of(engine()).antiAliasing;
  // Rounds down to the nearest step the button knows: 8 samples give 3, 4 give 2, 2 give 1, and 0
  // or 1 give 0; 6 would give 2.
  return samples >= 8 ? 3 : samples >= 4 ? 2 : samples >= 2 ? 1 : 0;
}

void Settings::showQualityLabels() {
  const auto* store = engine().find<platform::PreferenceStore>();
  if (antiAliasingText) antiAliasingText->text = antiAliasingLabel(antiAliasingStep());
  if (textureText)
    textureText->text = textureLabel(store ? store->getInt(keys::kTextureSampler) : 0);
}

// Steps on from what the label shows, not from the bare stored number. With nothing stored and the
// tier at 4 samples, the step is 2, so nextAntiAliasing(2) is stored; from then on the key exists
// and the choice overrides the tier.
void Settings::Next_AntiAliasing() {
  auto* store = engine().find<platform::PreferenceStore>();
  if (!store) return;
  store->setInt(keys::kAntiAliasing, nextAntiAliasing(antiAliasingStep()));
  UpdateSettings("AntiAliasing");
  showQualityLabels();
}

void Settings::Next_TextureSampler() {
  auto* store = engine().find<platform::PreferenceStore>();
  if (!store) return;
  store->setInt(keys::kTextureSampler, nextTextureSampler(store->getInt(keys::kTextureSampler)));
  UpdateSettings("TextureSampler");
  showQualityLabels();
}

platform::Camera* Settings::mainCamera() {
  // Looked up each time: the loader may find its camera only when it starts.
  auto* loader = scene().findComponent<SettingsLoader>(true);
  // A null camera is allowed: applySetting skips the camera effects and still sets the quality
  // values.
  return loader ? loader->camera() : nullptr;
}

void Settings::UpdateSettings(std::string name) {
  applySetting(engine(), mainCamera(), name);
}

// The strings are taken by value because the coroutine keeps its parameters across the wait; a
// view or reference could outlive the caller's temporaries.
platform::Routine Settings::save(platform::Ref<platform::Toggle> toggle, std::string key,
                                 std::string name) {
  // The toggle is read after the wait, so one switched on and off within a frame is stored as off.
  co_await platform::EndOfFrame();
  if (!toggle) co_return;
  if (auto* store = engine().find<platform::PreferenceStore>())
    store->setInt(key, switchValue(toggle->isOn()));
  UpdateSettings(name);
}

// Each of these only pairs a toggle with its key and setting name. The name must match a branch of
// applySetting exactly, since an unknown one is ignored.
platform::Routine Settings::AmbientSound_Save() {
  return save(AmbientSound, std::string(keys::kAmbientSound), "AmbientSound");
}
platform::Routine Settings::Shaft_Save() {
  return save(Shaft, std::string(keys::kShaft), "Shaft");
}
platform::Routine Settings::colorGrading_Save() {
  return save(colorGrading, std::string(keys::kColorGrading), "ColorGrading");
}
platform::Routine Settings::ShowFPS_Save() {
  return save(ShowFPS, std::string(keys::kShowFps), "ShowFPS");
}
platform::Routine Settings::Bloom_Save() {
  return save(bloom, std::string(keys::kBloom), "Bloom");
}
platform::Routine Settings::vSync_Save() {
  return save(vSync, std::string(keys::kVSync), "vSync");
}

void Settings::Set_AmbientSound() {
  startRoutine(AmbientSound_Save(), "AmbientSound_Save");
}
void Settings::Set_Shaft() {
  startRoutine(Shaft_Save(), "Shaft_Save");
}
void Settings::Set_colorGrading() {
  startRoutine(colorGrading_Save(), "colorGrading_Save");
}
void Settings::Set_ShowFPS() {
  startRoutine(ShowFPS_Save(), "ShowFPS_Save");
}
void Settings::Set_bloom() {
  startRoutine(Bloom_Save(), "Bloom_Save");
}
void Settings::Set_vSync() {
  startRoutine(vSync_Save(), "vSync_Save");
}

}  // namespace carpark

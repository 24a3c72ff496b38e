/*
 * Carries stored settings into the engine: a name selects a branch, which reads its key from the
 * preference store and changes a camera effect, the frame counter, the ambient loops or a Quality
 * field. Values are read afresh on each call, so callers store a new choice before applying it.
 * Effects are looked up through the Registry by type name, which spares this code from knowing
 * their classes.
 */
#include "menu/SettingsApply.h"

#include <optional>

#include "menu/AmbientLoop.h"
#include "menu/FPS.h"
#include "menu/MenuRules.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Quality.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"

namespace carpark::menu {

namespace {

// Without a preference store every setting reads as 0.
int stored(platform::Engine& engine, std::string_view key) {
  const auto* store = engine.find<platform::PreferenceStore>();
  return store ? store->getInt(key) : 0;
}

void applyFrameCounter(platform::SceneObject& object, bool on) {
  if (on) {
    // Applying the switch again (panel start, then the toggle) keeps one counter.
    if (!object.getComponent<FPS>()) object.addComponent<FPS>();
    return;
  }
  // Removes every counter on the object, not just the first one found.
  for (FPS* counter : object.getComponents<FPS>()) object.scene().destroy(*counter);
}

}  // namespace

// Compares registered names in component order, so with two of the same type the earlier one is
// returned. Without a Registry nothing can be named and the result is null.
platform::Component* findEffect(const platform::SceneObject& object, std::string_view typeName) {
  const auto* registry = object.scene().engine().find<platform::Registry>();
  if (!registry) return nullptr;
  for (const auto& component : object.components()) {
    if (!component) continue;
    if (registry->typeName(*component) == typeName) return component.get();
  }
  return nullptr;
}

// A false result also covers a missing Registry; in both cases nothing is changed.
bool switchEffect(const platform::SceneObject& object, std::string_view typeName, bool on) {
  platform::Component* effect = findEffect(object, typeName);
  if (!effect) return false;
  effect->setEnabled(on);
  return true;
}

void applySetting(platform::Engine& engine, platform::Camera* camera, std::string_view name) {
  platform::Quality& quality = platform::Quality::of(engine);
  if (name == "Shaft") {
    if (camera)
      switchEffect(camera->object(), kSunShaftsType, switchOn(stored(engine, keys::kShaft)));
  } else if (name == "ColorGrading") {
    if (camera)
      switchEffect(camera->object(), kColorGradingType,
                   switchOn(stored(engine, keys::kColorGrading)));
  } else if (name == "ShowFPS") {
    if (camera) applyFrameCounter(camera->object(), switchOn(stored(engine, keys::kShowFps)));
  } else if (name == "Bloom") {
    if (camera) switchEffect(camera->object(), kBloomType, switchOn(stored(engine, keys::kBloom)));
  } else if (name == "AntiAliasing") {
    // Until the player picks one on the panel, the quality tier's multisampling holds.
    const auto* store = engine.find<platform::PreferenceStore>();
    // A stored step for which antiAliasingSamples gives no value leaves the current sample count
    // in place.
    if (store && store->hasKey(keys::kAntiAliasing))
      if (auto samples = antiAliasingSamples(store->getInt(keys::kAntiAliasing)))
        quality.antiAliasing = *samples;
  } else if (name == "TextureSampler") {
    // Unlike anti-aliasing this is written even when the player has chosen nothing, in which case
    // the limit comes from whatever the store returns for the key.
    quality.masterTextureLimit = textureLimit(stored(engine, keys::kTextureSampler));
  } else if (name == "AmbientSound") {
    AmbientLoop::applyAll(engine);
  } else if (name == "vSync") {
    // The count is replaced only when vSyncCount gives one for the stored value; otherwise the
    // engine keeps its own.
    if (auto count = vSyncCount(stored(engine, keys::kVSync))) quality.vSyncCount = *count;
  }
}

void applyAllSettings(platform::Engine& engine, platform::Camera* camera) {
  for (std::string_view name : {"Resolution", "AntiAliasing", "TextureSampler", "ColorGrading",
                                "ShowFPS", "Bloom", "vSync", "Shaft"})
    applySetting(engine, camera, name);
}

}  // namespace carpark::menu

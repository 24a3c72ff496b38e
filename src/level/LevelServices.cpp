/*
 * Gathers what level components share: the preference store, result keys, ads, the player's body
 * and leaving a scene. The store is looked up through the component's engine on each call; without
 * one, reads give 0 and writes are dropped. recordKey and currentLevelId also consult
 * LevelLoader::instance, so they reflect the scene's prefix and layouts only after the loader's
 * onCreate has run.
 */
#include "level/LevelServices.h"

#include "ads/AdsManagerWrapper.h"
#include "level/LevelLoader.h"
#include "level/LevelRules.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Balance.h"
#include "state/Keys.h"

namespace carpark {

namespace {
platform::PreferenceStore* storeOf(const platform::Component& c) {
  return c.engine().find<platform::PreferenceStore>();
}
}  // namespace

int readInt(const platform::Component& c, std::string_view key) {
  auto* s = storeOf(c);
  return s ? s->getInt(key) : 0;
}
float readFloat(const platform::Component& c, std::string_view key) {
  auto* s = storeOf(c);
  return s ? s->getFloat(key) : 0.0f;
}
void writeInt(const platform::Component& c, std::string_view key, int value) {
  if (auto* s = storeOf(c)) s->setInt(key, value);
}
void writeFloat(const platform::Component& c, std::string_view key, float value) {
  if (auto* s = storeOf(c)) s->setFloat(key, value);
}
void addInt(const platform::Component& c, std::string_view key, int delta) {
  if (auto* s = storeOf(c)) addToStored(*s, key, delta);
}

std::string recordKey(std::string_view dayKey) {
  std::string key;
  // Without a loader the prefix stays empty and the day key is returned unchanged; with "Night" it
  // is put in front.
  if (LevelLoader* loader = LevelLoader::instance.get()) key = loader->keyPrefix;
  key += dayKey;
  return key;
}

int currentLevelId(const platform::Component& c) {
  int id = readInt(c, keys::kLevelId);
  // Clamps the returned value only and, unlike LevelLoader, writes nothing back: with 10 layouts a
  // stored 12 reads as 9.
  if (LevelLoader* loader = LevelLoader::instance.get(); loader && loader->levelCount() > 0)
    return clampLevel(id, loader->levelCount());
  // With no layouts to count there is no upper limit to apply, so only negative numbers are
  // corrected.
  return id < 0 ? 0 : id;
}

void showRewardedOffer() {
  platform::logInfo("level ads: offer");
  // Instance may be null, in which case the offer is logged but not shown.
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance) {
    // The reward goes to whichever facade is alive when the ad is watched.
    ads->ShowRewardedInterStitialHandler(
        [] {
          if (AdsManagerWrapper* a = AdsManagerWrapper::Instance) a->giveReward();
        },
        ads->msgrewardTxt, true);
  }
}

void showLevelAds() {
  showRewardedOffer();
  platform::logInfo("level ads: rect banner");
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance)
    ads->ShowRectBanner(platform::ads::AdPosition::BottomRight,
                        platform::ads::AdSize::mediumRectangle());
}

void hideRectBanner() {
  platform::logInfo("level ads: hide rect banner");
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance) ads->HideRectBanner();
}

platform::RigidBody* playerBody(const platform::Component& c) {
  // Found by tag on each call, so no reference to the player is kept here; a missing player or
  // body gives null, and freezePlayer then does nothing.
  platform::SceneObject* player = c.scene().findWithTag("Player");
  return player ? player->getComponent<platform::RigidBody>() : nullptr;
}

void freezePlayer(const platform::Component& c) {
  if (platform::RigidBody* body = playerBody(c)) body->setKinematic(true);
}

void leaveTo(platform::Component& c, const std::string& scene) {
  // The time scale sits on the engine and the audio pause is static, so neither belongs to the
  // scene being left. Both are set back to running before the load, which lets a paused level be
  // left directly.
  c.engine().time().setTimeScale(1.0f);
  platform::AudioListener::setPaused(false);
  // A failed load is only logged, and by then time and sound are already running again.
  if (!c.engine().loadScene(scene)) platform::logError("cannot load scene '" + scene + "'");
}

}  // namespace carpark

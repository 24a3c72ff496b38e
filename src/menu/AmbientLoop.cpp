/*
 * Brings a scene's loops in line with the stored switch. Each loop applies it once at start; after
 * that nothing here polls the store, so a changed setting takes effect through applyAll.
 */
#include "menu/AmbientLoop.h"

#include "menu/MenuRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"

namespace carpark {

void AmbientLoop::onStart() {
  if (!source) source = object().getComponent<platform::AudioSource>();
  apply();
}

void AmbientLoop::apply() {
  platform::AudioSource* s = source.get();
  if (!s) return;
  const auto* store = engine().find<platform::PreferenceStore>();
  const bool on = menu::switchOn(store ? store->getInt(keys::kAmbientSound) : 0);
  s->loop = true;
  // Acting only on a difference keeps repeated calls from restarting a loop already playing.
  if (on && !s->isPlaying()) s->play();
  if (!on && s->isPlaying()) s->stop();
}

void AmbientLoop::applyAll(platform::Engine& engine) {
  for (AmbientLoop* loop : engine.activeScene().findComponents<AmbientLoop>(true))
    if (loop->enabled() && loop->object().activeInHierarchy()) loop->apply();
}

}  // namespace carpark

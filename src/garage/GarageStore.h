// How garage components reach the preference store and the car on show.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"

namespace carpark {

/// The engine's store, or null in a world without one (then everything reads 0).
inline platform::PreferenceStore* prefsOf(const platform::Component& c) {
  return c.engine().find<platform::PreferenceStore>();
}
inline int readInt(const platform::Component& c, std::string_view key) {
  auto* s = prefsOf(c);
  return s ? s->getInt(key) : 0;
}
inline void writeInt(const platform::Component& c, std::string_view key, int value) {
  if (auto* s = prefsOf(c)) s->setInt(key, value);
}
/// "CarID" as stored; negative values read as 0 so computed keys stay well formed.
int chosenCar(const platform::Component& c);
/// The car on show: the active object tagged "Player", or null.
platform::SceneObject* carOnShow(const platform::Component& c);

}  // namespace carpark

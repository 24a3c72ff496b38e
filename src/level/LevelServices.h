// What the level components share: the preference store reached from a component (absent
// in tools that run without one: reads give 0, writes are dropped), the ad placements of
// the level screens, and leaving a scene with sound and time restored.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Component;
class RigidBody;
}  // namespace platform

namespace carpark {

int readInt(const platform::Component& c, std::string_view key);
float readFloat(const platform::Component& c, std::string_view key);
void writeInt(const platform::Component& c, std::string_view key, int value);
void writeFloat(const platform::Component& c, std::string_view key, float value);
/// Adds `delta` to a stored integer, stopping at the int32 limits rather than wrapping.
void addInt(const platform::Component& c, std::string_view key, int delta);

/// The key under which this scene's levels keep the result `dayKey` ("Star0", "TotalPassed"):
/// `dayKey` itself, or with the shown LevelLoader's keyPrefix in front.
std::string recordKey(std::string_view dayKey);

/// The stored "LevelID", never negative and, when the scene has a LevelLoader, within its
/// layouts: results are never filed under a level that does not exist.
int currentLevelId(const platform::Component& c);

/// The rewarded-interstitial offer (reward: the facade's own coin reward) and then the
/// medium rectangle at the bottom right. Nothing when there is no ad facade. Each request
/// is also a "level ads: ..." line in the platform log, so a run shows where ads were asked.
void showLevelAds();
/// Only the offer (level selection's start button).
void showRewardedOffer();
void hideRectBanner();

/// The rigid body of the object tagged "Player", or null.
platform::RigidBody* playerBody(const platform::Component& c);
/// Freezes the player car in place (kinematic).
void freezePlayer(const platform::Component& c);

/// Time scale 1 and sound on, then loads `scene` at the start of the next frame. Leaving
/// a paused level by any button must never carry the pause into the next scene.
void leaveTo(platform::Component& c, const std::string& scene);

}  // namespace carpark

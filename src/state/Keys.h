// The names under which the game saves its state in the preference store. Every key the
// game reads or writes comes from here, so a typo cannot split one value into two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/PreferenceStore.h"

namespace carpark {

/// "Yes" for ownership (cars, parts), the first-run mark, and the graphics and sound toggles.
inline constexpr int32_t kYes = 3;
/// "Yes" for the player's consent, the notice panel having been seen, and ads removed.
inline constexpr int32_t kAgreed = 1;

namespace keys {

inline constexpr std::string_view kFirstRun = "FirstRun";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kCoin = "Coin";
inline constexpr std::string_view kLevelNum = "LevelNum";
inline constexpr std::string_view kLevelId = "LevelID";
// Saved under this spelling; correcting it would orphan every existing save.
inline constexpr std::string_view kLevelComplete = "LevelComplate";
inline constexpr std::string_view kLevelXp = "LevelXP";
inline constexpr std::string_view kTotalPassed = "TotalPassed";
inline constexpr std::string_view kPassedLevels = "PassedLevels";
inline constexpr std::string_view kTotalFailed = "TotalFailed";
inline constexpr std::string_view kTotalCollisions = "TotalCollisions";
inline constexpr std::string_view kCarId = "CarID";
/// The selected car's colour; carColor(c) is each car's own.
inline constexpr std::string_view kCarColor = "CarColor";
inline constexpr std::string_view kControlType = "ControlType";
inline constexpr std::string_view kShaft = "Shaft";
inline constexpr std::string_view kBloom = "Bloom";
inline constexpr std::string_view kColorGrading = "colorGrading";
inline constexpr std::string_view kShowFps = "ShowFPS";
inline constexpr std::string_view kVSync = "vSync";
inline constexpr std::string_view kAmplifyColor = "amplifyColor";
inline constexpr std::string_view kAntiAliasing = "AntiAliasing";
inline constexpr std::string_view kTextureSampler = "TextureSampler";
inline constexpr std::string_view kAmbientSound = "AmbientSound";
inline constexpr std::string_view kSea = "Sea";
inline constexpr std::string_view kTermsShown = "TermsShown";
inline constexpr std::string_view kUserConsent = "userConsent";
inline constexpr std::string_view kRemoveAds = "RemoveAds";
inline constexpr std::string_view kNoticePanel = "noticepanel";
/// The best pass drives beside the player as a ghost (kYes) or not (anything else).
inline constexpr std::string_view kGhost = "Ghost";
/// The graphics quality tier: 0 Low, 1 Medium, 2 High. Absent until a first windowed start
/// has measured the machine and picked one.
inline constexpr std::string_view kQualityTier = "QualityTier";

// Keys with a number in them. Numbers are plain decimal (no sign, no leading zeros); a
// negative number is a bug in the caller and throws std::invalid_argument rather than
// quietly naming some other value.

/// Stars earned on level L: "Star12".
std::string star(int level);
/// Best time on level L, minutes and seconds parts: "Minutes12", "Seconds12".
std::string minutes(int level);
std::string seconds(int level);

/// Car c owned: "Car3".
std::string car(int car);
/// Upgrade levels of car c: "Engine3", "Speed3", "Brake3".
std::string engine(int car);
std::string speed(int car);
std::string brake(int car);
/// Colours chosen for car c: "CarColor3", "NeonColor3".
std::string carColor(int car);
std::string neonColor(int car);

/// Part i of car c owned: "3Ring5", "3Roof5", "3Spoiler5".
std::string ring(int car, int part);
std::string roof(int car, int part);
std::string spoiler(int car, int part);
/// The part fitted to car c: "3RingID", "3RoofID", "3SpoilerID".
std::string ringId(int car);
std::string roofId(int car);
std::string spoilerId(int car);
/// Car c's stock mirror owned: "3Mirror0".
std::string mirror0(int car);

/// The night lot files its results (stars, best times, unlocked levels, attempt counts)
/// under the day lot's keys with this in front ("NightStar0", "NightLevelNum"), so playing
/// one lot never overwrites the other's records. Coins and experience are the player's and
/// stay shared.
inline constexpr std::string_view kNightPrefix = "Night";
std::string night(std::string_view dayKey);

/// The kind the game reads `key` as (every key above, the computed ones with any plain
/// decimal number, the night lot's too), or nullopt for a key the game does not use. The
/// best-time parts are floats; everything else is an integer.
std::optional<platform::PreferenceStore::Kind> storedKind(std::string_view key);

}  // namespace keys
}  // namespace carpark

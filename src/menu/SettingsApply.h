// Applying one stored graphics setting by name: the camera's image effects (found by the
// type names they are registered under), the frame counter on the camera's object, and the
// engine's quality settings. Shared by the settings panel and the per-scene loader, so a
// setting chosen in a menu looks the same in every scene that follows.
#pragma once

#include <string_view>

namespace platform {
class Camera;
class Component;
class Engine;
class SceneObject;
}  // namespace platform

namespace carpark::menu {

/// The registered type names of the camera effects the settings switch.
inline constexpr std::string_view kSunShaftsType = "SunShafts";
inline constexpr std::string_view kBloomType = "Bloom";
inline constexpr std::string_view kColorGradingType = "MobileColorGrading";

/// The first component on `object` registered under `typeName`, or null.
platform::Component* findEffect(const platform::SceneObject& object, std::string_view typeName);
/// Enables or disables that effect; false when the object does not carry it.
bool switchEffect(const platform::SceneObject& object, std::string_view typeName, bool on);

/// Applies the stored setting `name` ("Shaft", "ColorGrading", "ShowFPS", "Bloom",
/// "AntiAliasing", "TextureSampler", "vSync", "AmbientSound"; any other name does nothing). Camera effects
/// need `camera`; without one they are skipped and the quality settings still apply.
void applySetting(platform::Engine& engine, platform::Camera* camera, std::string_view name);

/// Every setting, in the settings panel's start-up order.
void applyAllSettings(platform::Engine& engine, platform::Camera* camera);

}  // namespace carpark::menu

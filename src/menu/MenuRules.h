// The menus' rules as plain functions: what a stored graphics switch means, the clock and
// frame-counter texts, which mode-menu level buttons unlock, the loading bar's step and
// the garage-scene test. The components apply them; keeping them free of scene objects
// lets a table of cases check each one.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace carpark::menu {

/// A stored graphics switch is on only when it holds exactly 3; 1, 2 or junk read as off.
bool switchOn(int stored);
/// The stored value of a switch: 3 on, 0 off.
int switchValue(bool on);

/// Multisampling for a stored "AntiAliasing": 0, 1, 2, 3 give 0, 2, 4, 8 samples; any other
/// value leaves the current setting alone (nullopt).
std::optional<int> antiAliasingSamples(int stored);
/// Vertical-sync count for a stored "vSync": 0 gives 0, 3 gives 1, anything else nullopt.
std::optional<int> vSyncCount(int stored);
/// Texture limit for a stored "TextureSampler", kept within 0..4 (the halvings the renderer
/// offers): a negative or huge value from an edited save must not reach the renderer.
int textureLimit(int stored);

/// The anti-aliasing button's next stored value: 0, 1, 2, 3, then 0 again (anything else
/// starts over at 0). Its label: "Off", "2x", "4x", "8x" ("Off" for values outside).
int nextAntiAliasing(int stored);
std::string antiAliasingLabel(int stored);
/// The texture-quality button's next stored value: 0 (full), 1 (half), 2 (quarter), 0 ...
/// Its label: "Full", "Half", "Quarter", "1/8", "1/16" by the limit applied.
int nextTextureSampler(int stored);
std::string textureLabel(int stored);

/// One step of the counter's smoothing: deltaTime + (frame - deltaTime) x 0.1.
float smoothFrameTime(float deltaTime, float frameSeconds);
/// "16.7 ms (60 fps)" for a smoothed frame time; empty while it is not above 0 (a first
/// frame, a zero-length step), which would otherwise print an infinite rate.
std::string frameCounterText(float deltaTime);
/// Label height and font size of the counter on a screen `screenHeight` pixels high.
int frameCounterSize(int screenHeight);

/// "9 : 5" for 9:05: hour and minute in plain decimal without leading zeros.
std::string clockText(int hour, int minute);
/// The date at midnight in the general date-and-time pattern: "12/24/2026 12:00:00 AM".
std::string dateText(const std::tm& localTime);

/// How many of the mode menu's level buttons after the first unlock: every i from 0 while
/// i + 1 is below the button count, i is below `completed` and i is below the lock-image
/// count (button i + 1 and lock image i must both exist).
int modeMenuUnlocks(int completed, int buttons, int lockImages);

/// The loading bar's value after one frame: grows by speed x seconds while it is not past
/// the target; then stays.
float loadingFill(float current, float target, float speed, float seconds);
/// The fill fraction shown for a value: current / target, 1 for a target of 0 or less.
float loadingFraction(float current, float target);

/// Whether `sceneName` is the garage: it contains `garageSceneName` (case-sensitive).
bool isGarageScene(std::string_view sceneName, std::string_view garageSceneName);

}  // namespace carpark::menu

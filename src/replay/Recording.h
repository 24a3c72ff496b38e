// A recorded level attempt: a header saying what was played (game version, scene, level
// and layout with a checksum of the layout, the car with its upgrades and accessories, the
// save as the attempt found it, how the attempt ended), then what each frame received
// (its length, the time scale, what the input component handed to the car), and the car's
// path for a ghost. Files hold one zlib-compressed body behind a short plain prefix:
//   "CPRPLAY" 0x1a, format version (1 byte), body length (4 bytes, little end), body.
// Readers refuse anything else with one line; no field is trusted before it is checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "vehicle/DriverInput.h"

namespace carpark::replay {

/// The format written now; files of any other version are refused as out of date.
inline constexpr uint8_t kFormatVersion = 1;
/// The largest body a reader inflates (a minute is a few kilobytes; this is hours).
inline constexpr size_t kMaxBodyBytes = 16u << 20;

/// How the recorded attempt ended, as the run's report gave it.
struct AttemptResult {
  /// "passed", "failed" or "running" (the recording stopped before the attempt ended).
  std::string result = "running";
  int32_t collisions = 0;
  int32_t stars = 0;
  int32_t coinsAwarded = 0;
  /// Seconds left on the countdown.
  float timeLeft = 0;
  /// -1: no trailer in the level; 0 not hitched; 1 hitched.
  int8_t trailer = -1;

  bool operator==(const AttemptResult&) const = default;
};

/// One stored value of the save.
struct SavedValue {
  std::string key;
  bool isFloat = false;
  int32_t intValue = 0;
  float floatValue = 0;

  bool operator==(const SavedValue&) const = default;
};

struct Header {
  /// The game version that recorded it; another version may drive differently.
  std::string gameVersion;
  std::string scene;
  /// The level number ("LevelID") and the name of the layout shown for it.
  int32_t level = 0;
  std::string layout;
  /// layoutChecksum() of the layout as the recording game built it.
  uint64_t layoutChecksum = 0;
  /// The car ("CarID"), its upgrade levels and the parts fitted (-1: none).
  int32_t car = 0;
  int32_t engine = 0, speed = 0, brake = 0;
  int32_t rim = -1, roof = -1, spoiler = -1;
  int32_t paint = 0, neon = 0;
  /// Every value of the save when the attempt began: a replay plays on a copy of it, so it
  /// meets the same car and settings, and never writes the player's own save.
  std::vector<SavedValue> save;
  AttemptResult attempt;

  bool operator==(const Header&) const = default;
};

/// One frame as the game ran it.
struct Frame {
  /// Real seconds the frame lasted.
  double seconds = 0;
  /// The time scale when the frame began and when its physics steps were counted (a pause
  /// pressed inside the frame makes them differ).
  float scaleAtStart = 1;
  float scaleAtPhysics = 1;
  /// The input component handed the car this input in this frame.
  bool handedOver = false;
  DriverInput input;

  bool operator==(const Frame&) const = default;
};

/// Where the car was, for a ghost: seconds of game time since the attempt began.
struct PathPoint {
  float time = 0;
  platform::Vec3 position;
  platform::Quat rotation;
};

/// `p` as a file keeps it: time to the millisecond, position to the centimetre, rotation
/// to 1/4096. A recorder stores points so, and reading gives back exactly what it stored.
PathPoint quantized(const PathPoint& p);

struct Recording {
  Header header;
  std::vector<Frame> frames;
  std::vector<PathPoint> path;

  /// Seconds of game time the recorded frames span (what a replay takes to watch).
  double gameSeconds() const;
};

/// The bytes of a recording file.
std::vector<uint8_t> encode(const Recording& recording);
/// The recording in `bytes`, or nullopt with `error` set to one line saying why
/// ("not a replay file", "made by a newer format", "damaged: ...").
std::optional<Recording> decode(std::string_view bytes, std::string& error);

/// Reads `file`; nullopt with `error` one line naming the file and the reason.
std::optional<Recording> readFile(const std::filesystem::path& file, std::string& error);
/// Writes `recording` to `file` so that a crash leaves the old file or the new one, never
/// half of either: a temporary file beside it, flushed to disk, then renamed over it.
/// False with `error` set when it cannot.
bool writeFile(const std::filesystem::path& file, const Recording& recording, std::string& error);

/// The better of two passes: fewer collisions, then more time left.
bool betterPass(const AttemptResult& candidate, const AttemptResult& best);

}  // namespace carpark::replay

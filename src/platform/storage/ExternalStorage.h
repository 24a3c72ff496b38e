// The phone's external storage on a desktop: device paths under "/mnt/sdcard/" map into
// one folder of ours (by default the "sdcard" folder inside the data folder), so the game
// keeps its own paths. Nothing outside that folder can be named through it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class ExternalStorage {
 public:
  /// The device path prefix that maps to root().
  static constexpr std::string_view kDeviceRoot = "/mnt/sdcard/";

  explicit ExternalStorage(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  /// The desktop path of a device path under kDeviceRoot (a trailing slash or none), or
  /// nullopt for any other path and for one with a ".." part.
  std::optional<std::filesystem::path> resolve(std::string_view devicePath) const;

  /// Whether `dir` is a folder.
  static bool folderExists(const std::filesystem::path& dir);
  /// Creates `dir` with any missing parents; false (no throw) when it cannot.
  static bool createFolder(const std::filesystem::path& dir);
  /// The regular files directly inside `dir` (no sub-folders), sorted by name so a listing
  /// is the same on every run; empty when the folder is missing or unreadable.
  static std::vector<std::filesystem::path> listFiles(const std::filesystem::path& dir);

 private:
  std::filesystem::path root_;
};

}  // namespace platform

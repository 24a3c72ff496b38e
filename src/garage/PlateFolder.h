// The number-plate folder: which of its files are pictures, the one at a position, and a
// picture read and decoded off the main thread. Shared by the car's plate loader and the
// garage's plate preview.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/PictureDecoder.h"

namespace platform {
class Component;
class Texture;
}  // namespace platform

namespace carpark {

/// The default plate folder, a device path.
inline constexpr const char* kPlateFolder = "/mnt/sdcard/Tarvello/Plate/";

/// The desktop folder `devicePath` names through the engine's external storage, or
/// nullopt (no storage, or a path outside it).
std::optional<std::filesystem::path> plateFolderOf(const platform::Component& c,
                                                   const std::string& devicePath);
/// Makes the plate folder `devicePath` names when it is missing, so a player finds where to
/// put pictures as soon as the garage has opened. Returns whether the folder is there; a
/// folder that cannot be made (a read-only disk) is no error.
bool ensurePlateFolder(const platform::Component& c, const std::string& devicePath = kPlateFolder);
/// The picture files (.png, .jpg, .jpeg) directly inside `folder`, sorted by name; other
/// files do not count toward a position.
std::vector<std::filesystem::path> plateFiles(const std::filesystem::path& folder);
/// The picture at `index`, or nullopt (negative, past the end, or no folder).
std::optional<std::filesystem::path> plateFileAt(const std::filesystem::path& folder, int index);

/// A picture being read and decoded on a worker thread.
class PictureLoad {
 public:
  explicit PictureLoad(std::filesystem::path file);
  /// Waits for the worker, so a load dropped with its owner never outlives it.
  ~PictureLoad();
  bool done() const;
  /// The result once done(): a texture named after the file, or null with the reason
  /// logged (one line).
  std::shared_ptr<platform::Texture> take();
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::future<platform::DecodedPicture> result_;
};

}  // namespace carpark

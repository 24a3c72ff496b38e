// Choosing a picture from the player's device into a folder of the game's: in the browser the
// page's file picker (the phone's gallery or files); on the desktop there is no picker, and
// players put files in the folder themselves.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

/// Whether this build has a picker.
bool canPickPictures();

/// Opens the picker; once the player has chosen a PNG or JPEG of at most `maxBytes`, it is
/// written into `folder` as "plate.png" or "plate.jpg" (the folder's other pictures are
/// removed, so the chosen one is the folder's first) and `done` runs on the main thread with
/// the file's path. A cancelled, unreadable or oversize choice changes nothing and calls
/// `done` with an empty path and the reason logged. Returns false when no picker opened.
bool pickPicture(const std::filesystem::path& folder, size_t maxBytes,
                 std::function<void(const std::filesystem::path& file)> done);

}  // namespace platform

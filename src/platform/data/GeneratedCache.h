// Copies of what the game makes in code (sounds, pictures), kept between runs in a folder
// under the data folder so a second start reads them instead of making them again. Each
// file is named by what it holds and the version of the code that made it, and carries
// its length and a checksum: a file that does not match reads as absent and is made again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

/// <dir>/<kind>/<name>-<version>.bin; empty when `dir` is empty or `name` is not a plain
/// file name.
std::filesystem::path generatedCacheFile(const std::filesystem::path& dir, std::string_view kind,
                                         std::string_view name, uint32_t version);
/// The bytes kept in `file`, or nothing when it is missing, short, or fails its check.
std::optional<std::vector<uint8_t>> readGenerated(const std::filesystem::path& file);
/// Keeps `bytes` in `file` (written aside, then renamed over it, so a reader never sees
/// half a file). False, and nothing kept, when the folder cannot be made or written.
bool writeGenerated(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace platform

// Pictures from outside the game (a player's number plates): PNG through libpng and JPEG
// through libjpeg-turbo, with the header read first and limits on file size, dimensions
// and memory checked before anything large is allocated. Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct PictureLimits {
  size_t maxFileBytes = 16u << 20;
  int maxWidth = 4096;
  int maxHeight = 4096;
  /// Decoded RGBA bytes (width x height x 4).
  size_t maxPixelBytes = 64u << 20;
};

struct DecodedPicture {
  int width = 0;
  int height = 0;
  /// RGBA, 8 bits a channel, rows top to bottom.
  std::vector<uint8_t> rgba;
  /// Why it failed; empty on success.
  std::string error;
  bool ok() const { return error.empty() && width > 0 && height > 0; }
};

/// Decodes PNG or JPEG bytes (told apart by their signature).
DecodedPicture decodePicture(const uint8_t* data, size_t size, const PictureLimits& limits = {});
/// Reads and decodes a file; a file over maxFileBytes is refused before it is read.
DecodedPicture loadPictureFile(const std::filesystem::path& file, const PictureLimits& limits = {});
/// The size a PNG or JPEG would decode to, from its header alone, checked against `limits`
/// as decodePicture checks it (nothing is decoded). False with `error` set otherwise; a
/// picture that passes may still fail to decode.
bool pictureSize(const uint8_t* data, size_t size, const PictureLimits& limits, int& width,
                 int& height, std::string& error);
/// Whether a file name ends in .png, .jpg or .jpeg (any letter case).
bool isPictureName(const std::filesystem::path& file);

}  // namespace platform

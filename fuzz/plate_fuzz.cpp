// Fuzzes the decoder of the player's plate pictures (PNG through libpng, JPEG through
// libjpeg-turbo) with small limits, so oversized headers are refused rather than decoded.
// A success must hold exactly width x height RGBA pixels within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/storage/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::PictureLimits limits;
  limits.maxWidth = 1024;
  limits.maxHeight = 1024;
  limits.maxPixelBytes = 1024 * 1024 * 4;
  limits.maxFileBytes = 1 << 20;
  const platform::DecodedPicture p = platform::decodePicture(data, size, limits);
  if (p.ok()) {
    if (p.width > limits.maxWidth || p.height > limits.maxHeight) std::abort();
    if (p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4)
      std::abort();
  } else if (p.error.empty()) {
    std::abort();
  }
  return 0;
}

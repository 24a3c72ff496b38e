// A picture in memory (RGBA, 8 bits a channel, rows top to bottom) that any backend can
// draw. The GL backend uploads it on first use and again whenever `version` changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {})
      : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  const std::string& name() const { return name_; }
  /// Replaces the pixels; bumps the version so backends re-upload.
  void setPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
  }
  uint64_t version() const { return version_; }
  /// The pixels are sRGB-encoded colours that shading decodes to linear light as it samples
  /// them (a model's base-colour and emission pictures); false for data and for pictures
  /// the shaders take as display colours. Set before the first draw.
  bool srgb = false;
  /// Backend cache slot (the GL texture name); 0 when not uploaded yet.
  mutable uint32_t backendHandle = 0;
  mutable uint64_t backendVersion = 0;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::string name_;
  uint64_t version_ = 1;
};

}  // namespace platform

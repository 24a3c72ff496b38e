// A picture in memory (RGBA, 8 bits a channel, rows top to bottom) that any backend can
// draw. The GL backend uploads it on first use and again whenever `version` changes. A
// picture may be painted later than it is named: its size is known at once, its pixels
// when first asked for (when first drawn), so a run that never shows it never paints it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DeferredValue.h"

namespace platform {

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {})
      : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)) {}

  /// `paint` makes the width × height × 4 bytes when they are first needed; a shorter or
  /// longer result is cut or padded with transparent black.
  Texture(int width, int height, std::function<std::vector<uint8_t>()> paint,
          std::string name = {})
      : width_(width), height_(height), name_(std::move(name)) {
    const size_t bytes = static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4;
    deferred_.emplace([paint = std::move(paint), bytes] {
      std::vector<uint8_t> px = paint();
      px.resize(bytes, 0);
      return px;
    });
  }

  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixels, painted now when they do not exist yet.
  const std::vector<uint8_t>& pixels() const { return deferred_ ? deferred_->get() : pixels_; }
  /// True once the pixels exist; never waits.
  bool ready() const { return !deferred_ || deferred_->ready(); }
  const std::string& name() const { return name_; }
  /// Replaces the pixels; bumps the version so backends re-upload.
  void setPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    deferred_.reset();
    ++version_;
  }
  /// Replaces the pixels with ones `paint` makes when they are next read (a picture that
  /// changes often but is seldom read: a run without a screen never reads the font's);
  /// bumps the version.
  void setPixelsLater(int width, int height, std::function<std::vector<uint8_t>()> paint) {
    width_ = width;
    height_ = height;
    pixels_.clear();
    const size_t bytes = static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4;
    deferred_.emplace([paint = std::move(paint), bytes] {
      std::vector<uint8_t> px = paint();
      px.resize(bytes, 0);
      return px;
    });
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
  std::optional<DeferredValue<std::vector<uint8_t>>> deferred_;
  std::string name_;
  uint64_t version_ = 1;
};

}  // namespace platform

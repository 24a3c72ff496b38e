// A picture the GPU draws into: a camera can render into it and a material can sample it.
// Only its size lives here; backends keep the GPU copy and rebuild it when `version`
// changes. Dropping the last shared_ptr frees the GPU copy within a frame or two.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class RenderTexture {
 public:
  /// `width` and `height` in pixels (at least 1); `depthBits` 0, 16 or 24.
  RenderTexture(int width, int height, int depthBits = 24, std::string name = {});
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  /// Render textures alive in the process (a level reload must not add to it).
  static int liveCount();

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  /// Resizes; the contents are lost.
  void setSize(int width, int height);
  /// Kept for scene code that marks reflection textures; drawing ignores it.
  bool isPowerOfTwo = false;
  uint64_t version() const { return version_; }

 private:
  int width_;
  int height_;
  int depthBits_;
  std::string name_;
  uint64_t version_ = 1;
};

}  // namespace platform

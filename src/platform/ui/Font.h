// A TrueType font for UI text and overlay labels, with one glyph atlas: each glyph is
// rendered the first time it is asked for at a pixel size, so text stays sharp at every
// canvas scale. Loading may happen on any thread; glyphs and the atlas are used on the
// main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

class Font {
 public:
  /// Pixel sizes are limited to this range (a huge size would fill the atlas at once).
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 256;
  /// The font UI text uses unless it names another.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  /// The titles' face (scene files name it "Display"), from the fonts-league-spartan package.
  static constexpr const char* kDisplayPath =
      "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";

  /// One rendered glyph at one pixel size. Boxes are in pixels relative to the pen on the
  /// baseline, y up.
  struct Glyph {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    /// Atlas coordinates of the box (v down); equal for glyphs with no pixels (space).
    Vec2 uv0, uv1;
    bool hasPixels() const { return x1 > x0 && y1 > y0; }
  };
  /// Line metrics in pixels at one pixel size; descent is negative.
  struct Metrics {
    float ascent = 0, descent = 0, lineGap = 0;
    float lineHeight() const { return ascent - descent + lineGap; }
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Reads a font file; nullptr with `error` set when it is missing or not a font.
  static std::shared_ptr<Font> load(const std::filesystem::path& path, std::string& error);
  /// A font from the bytes of a .ttf file; nullptr with `error` set when they are not one.
  static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes, std::string& error);
  /// The shared default font, loaded on first use. nullptr (logged once) when the font
  /// file is not installed: text then draws nothing but everything else works.
  static std::shared_ptr<Font> defaultFont();

  /// `pixelSize` is clamped to kMinPixelSize..kMaxPixelSize. A code point the font lacks
  /// gives the font's missing-glyph box.
  const Glyph& glyph(char32_t codePoint, int pixelSize);
  /// Extra advance between two code points, pixels.
  float kerning(char32_t left, char32_t right, int pixelSize) const;
  Metrics metrics(int pixelSize) const;
  /// Holds coverage in alpha (white colour). Glyphs added since the last call are copied
  /// in now, so ask for it after laying text out.
  std::shared_ptr<const Texture> atlas();
  /// Glyphs rendered so far (all sizes).
  size_t glyphCount() const { return glyphs_.size(); }
  /// Changes whenever atlas coordinates handed out earlier become wrong (the atlas grew
  /// or was cleared), so cached layouts know to redo themselves.
  uint64_t atlasGeneration() const { return generation_; }

  static int clampPixelSize(int pixelSize);

 private:
  struct Impl;
  Font();
  Glyph render(char32_t codePoint, int pixelSize);
  bool place(int w, int h, int& x, int& y);
  void clearAtlas();
  /// Draws the glyphs placed since the last call into the atlas's pixels (made white and
  /// clear on first use).
  void paintPending();

  std::unique_ptr<Impl> impl_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  mutable std::unordered_map<uint64_t, float> kerning_;
  uint64_t generation_ = 0;
  std::shared_ptr<Texture> atlas_;
  std::vector<uint8_t> pixels_;
  // Glyphs placed in the atlas whose coverage is not drawn yet.
  struct PendingGlyph {
    int index;
    float scale;
    int x, y, w, h;
  };
  std::vector<PendingGlyph> unpainted_;
  bool dirty_ = false;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  // Shelf packing: glyphs go left to right along the current shelf.
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace platform

#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
// Empty pixels around each glyph so bilinear filtering never picks up a neighbour.
constexpr int kPadding = 1;

uint64_t glyphKey(char32_t cp, int size) {
  return (static_cast<uint64_t>(size) << 32) | static_cast<uint64_t>(cp);
}

}  // namespace

struct Font::Impl {
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  // A font size is the em square's height, as type sizes usually are; a line is taller
  // (ascent plus descent, 1.16 em for the default font).
  float scaleFor(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

int Font::clampPixelSize(int pixelSize) {
  return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

std::shared_ptr<Font> Font::load(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open font file " + path.string();
    return nullptr;
  }
  // One read of the whole file: a byte-at-a-time stream copy of a 0.7 MB font was a
  // tenth of a headless start.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  if (size <= 0 || !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read font file " + path.string();
    return nullptr;
  }
  auto font = fromBytes(std::move(bytes), error);
  if (!font) error = path.string() + ": " + error;
  return font;
}

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, std::string& error) {
  // The font parser trusts table offsets, so at least make sure the header it reads first
  // is there. Fonts come from the game's own files, not from the player.
  if (bytes.size() < 12) {
    error = "not a TrueType font (too short)";
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->impl_->bytes = std::move(bytes);
  const unsigned char* data = font->impl_->bytes.data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
    error = "not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent,
                        &font->impl_->lineGap);
  font->atlasWidth_ = kAtlasWidth;
  font->atlasHeight_ = kAtlasStartHeight;
  // The atlas's pixels (and every glyph's bitmap) are made when a backend first reads
  // them: a run without a screen lays text out with the glyph boxes alone.
  font->atlas_ = std::make_shared<Texture>(kAtlasWidth, kAtlasStartHeight, std::vector<uint8_t>{},
                                           "font atlas");
  font->dirty_ = true;
  return font;
}

std::shared_ptr<Font> Font::defaultFont() {
  // Loaded once even when scene files are read on a worker thread at the same time.
  static const std::shared_ptr<Font> font = [] {
    std::string error;
    auto f = load(kDefaultPath, error);
    if (!f) logError("UI text has no font: " + error);
    return f;
  }();
  return font;
}

Font::Metrics Font::metrics(int pixelSize) const {
  const float s = impl_->scaleFor(clampPixelSize(pixelSize));
  return {impl_->ascent * s, impl_->descent * s, impl_->lineGap * s};
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) const {
  // Looking pairs up in the font's tables is slow next to everything else in a layout.
  const uint64_t key = (static_cast<uint64_t>(left & 0x1FFFFF) << 21) | (right & 0x1FFFFF);
  auto [it, added] = kerning_.try_emplace(key, 0.0f);
  if (added) {
    const int a = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(left));
    const int b = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(right));
    it->second = static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, a, b));
  }
  return it->second * impl_->scaleFor(clampPixelSize(pixelSize));
}

const Font::Glyph& Font::glyph(char32_t codePoint, int pixelSize) {
  pixelSize = clampPixelSize(pixelSize);
  // Surrogates and values past Unicode's end are not characters; show the missing box.
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
  const uint64_t key = glyphKey(codePoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g = render(codePoint, pixelSize);
  return glyphs_.emplace(key, g).first->second;
}

Font::Glyph Font::render(char32_t codePoint, int pixelSize) {
  const stbtt_fontinfo& info = impl_->info;
  const float scale = impl_->scaleFor(pixelSize);
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  g.advance = advance * scale;
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &ix0, &iy0, &ix1, &iy1);
  const int w = ix1 - ix0, h = iy1 - iy0;
  if (w <= 0 || h <= 0) return g;
  int x = 0, y = 0;
  if (!place(w, h, x, y)) {
    // Every size of every glyph seen so far did not fit: start again. Text laid out
    // earlier this frame may show wrong glyphs for one frame; the next layout is right.
    logWarning("UI font atlas full; clearing it");
    clearAtlas();
    if (!place(w, h, x, y)) return g;
  }
  unpainted_.push_back(PendingGlyph{index, scale, x, y, w, h});
  dirty_ = true;
  // The bitmap box has y down from the baseline; glyph boxes are y up.
  g.x0 = static_cast<float>(ix0);
  g.x1 = static_cast<float>(ix1);
  g.y0 = static_cast<float>(-iy1);
  g.y1 = static_cast<float>(-iy0);
  const float aw = static_cast<float>(atlasWidth_), ah = static_cast<float>(atlasHeight_);
  g.uv0 = {x / aw, y / ah};
  g.uv1 = {(x + w) / aw, (y + h) / ah};
  return g;
}

bool Font::place(int w, int h, int& x, int& y) {
  if (w + 2 * kPadding > atlasWidth_) return false;
  if (shelfX_ + w + 2 * kPadding > atlasWidth_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  while (shelfY_ + h + 2 * kPadding > atlasHeight_) {
    if (atlasHeight_ >= kAtlasMaxHeight) return false;
    // Growing keeps existing pixels where they are; only v coordinates change, so glyphs
    // placed earlier get their v range rescaled.
    const int newHeight = std::min(atlasHeight_ * 2, kAtlasMaxHeight);
    const float ratio = static_cast<float>(atlasHeight_) / static_cast<float>(newHeight);
    if (!pixels_.empty()) {
      pixels_.resize(static_cast<size_t>(atlasWidth_) * newHeight * 4, 0);
      for (size_t i = static_cast<size_t>(atlasWidth_) * atlasHeight_ * 4; i < pixels_.size();
           i += 4)
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    }
    for (auto& [key, g] : glyphs_) {
      g.uv0.y *= ratio;
      g.uv1.y *= ratio;
    }
    atlasHeight_ = newHeight;
    ++generation_;
  }
  x = shelfX_ + kPadding;
  y = shelfY_ + kPadding;
  shelfX_ += w + 2 * kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * kPadding);
  return true;
}

std::shared_ptr<const Texture> Font::atlas() {
  // One copy per frame rather than one per glyph, and that made only when a backend reads
  // the picture: a run without a screen lays text out but never copies the atlas. The
  // atlas belongs to this font, and is read only while its text is drawn.
  if (dirty_) {
    atlas_->setPixelsLater(atlasWidth_, atlasHeight_, [this] {
      paintPending();
      return pixels_;
    });
    dirty_ = false;
  }
  return atlas_;
}

void Font::paintPending() {
  if (pixels_.empty()) {
    pixels_.assign(static_cast<size_t>(atlasWidth_) * atlasHeight_ * 4, 0);
    for (size_t i = 0; i < pixels_.size(); i += 4)
      pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
  }
  std::vector<uint8_t> coverage;
  for (const PendingGlyph& p : unpainted_) {
    coverage.assign(static_cast<size_t>(p.w) * p.h, 0);
    stbtt_MakeGlyphBitmap(&impl_->info, coverage.data(), p.w, p.h, p.w, p.scale, p.scale, p.index);
    for (int row = 0; row < p.h; ++row)
      for (int col = 0; col < p.w; ++col)
        pixels_[(static_cast<size_t>(p.y + row) * atlasWidth_ + (p.x + col)) * 4 + 3] =
            coverage[static_cast<size_t>(row) * p.w + col];
  }
  unpainted_.clear();
}

void Font::clearAtlas() {
  dirty_ = true;
  ++generation_;
  glyphs_.clear();
  unpainted_.clear();
  for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 0;
  shelfX_ = shelfY_ = shelfHeight_ = 0;
}

}  // namespace platform

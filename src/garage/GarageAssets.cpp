#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "garage/CarBodies.h"
#include "garage/CarShapes.h"
#include "garage/GarageComponents.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

namespace carpark {

namespace {

// The body of car `car`; numbers beyond the table get the last one.
const CarShape& bodyOf(int car) {
  return kCarBodies[car >= 0 && car < kCarBodyCount ? car : kCarBodyCount - 1];
}

// The plate every car wears until the player gives it a picture of their own: a white plate
// with a dark rim, a blue band at the left and "PARK 24" in the titles' bold face.
constexpr int kPlateW = 260, kPlateH = 60;
constexpr const char* kPlateWords = "PARK 24";

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kPlateWhite{244, 244, 236}, kPlateInk{22, 24, 32}, kPlateBand{28, 70, 160};

void put(std::vector<uint8_t>& px, int x, int y, Rgb c, float cover = 1.0f) {
  if (x < 0 || y < 0 || x >= kPlateW || y >= kPlateH) return;
  uint8_t* p = &px[static_cast<size_t>((y * kPlateW + x) * 4)];
  const auto mix = [cover](uint8_t under, uint8_t over) {
    return static_cast<uint8_t>(std::lround(under + (over - under) * cover));
  };
  p[0] = mix(p[0], c.r), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.b), p[3] = 255;
}

// Letters from the font's glyph atlas, centred in the part right of the band; false when no
// font could be read.
bool letter(std::vector<uint8_t>& px, int left) {
  std::string error;
  auto font = platform::Font::load(platform::Font::kDisplayPath, error);
  if (!font) font = platform::Font::defaultFont();
  if (!font) return false;
  const int size = 52;
  float width = 0, top = -1e9f, bottom = 1e9f;
  std::vector<platform::Font::Glyph> glyphs;
  for (const char* c = kPlateWords; *c; ++c) {
    const platform::Font::Glyph g = font->glyph(static_cast<char32_t>(*c), size);
    glyphs.push_back(g);
    width += g.advance;
    if (c[1])
      width += font->kerning(static_cast<char32_t>(c[0]), static_cast<char32_t>(c[1]), size);
    if (g.hasPixels()) top = std::max(top, g.y1), bottom = std::min(bottom, g.y0);
  }
  if (top < bottom) return false;
  const auto atlas = font->atlas();
  const std::vector<uint8_t>& ap = atlas->pixels();
  const int aw = atlas->width(), ah = atlas->height();
  float pen = left + (kPlateW - left - width) * 0.5f;
  // The ink's middle on the plate's middle (rows run down).
  const float baseline = kPlateH * 0.5f + (top + bottom) * 0.5f;
  for (size_t k = 0; k < glyphs.size(); ++k) {
    const platform::Font::Glyph& g = glyphs[k];
    if (g.hasPixels()) {
      const int gw = static_cast<int>(std::lround(g.x1 - g.x0));
      const int gh = static_cast<int>(std::lround(g.y1 - g.y0));
      const int ax = static_cast<int>(std::lround(g.uv0.x * aw));
      const int ay = static_cast<int>(std::lround(g.uv0.y * ah));
      const int dx = static_cast<int>(std::lround(pen + g.x0));
      const int dy = static_cast<int>(std::lround(baseline - g.y1));
      for (int j = 0; j < gh; ++j)
        for (int i = 0; i < gw; ++i) {
          if (ax + i >= aw || ay + j >= ah) continue;
          const uint8_t a = ap[static_cast<size_t>(((ay + j) * aw + ax + i) * 4 + 3)];
          if (a) put(px, dx + i, dy + j, kPlateInk, a / 255.0f);
        }
    }
    pen += g.advance;
    if (k + 1 < glyphs.size())
      pen += font->kerning(static_cast<char32_t>(kPlateWords[k]),
                           static_cast<char32_t>(kPlateWords[k + 1]), size);
  }
  return true;
}

std::vector<uint8_t> paintPlate() {
  std::vector<uint8_t> px(static_cast<size_t>(kPlateW * kPlateH * 4));
  const int rim = 3, radius = 7, band = 26;
  for (int y = 0; y < kPlateH; ++y)
    for (int x = 0; x < kPlateW; ++x) {
      // Distance outside the rounded corner, for a rim that follows it.
      const int cx = std::clamp(x, radius, kPlateW - 1 - radius);
      const int cy = std::clamp(y, radius, kPlateH - 1 - radius);
      const float out = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
      const bool edge =
          x < rim || y < rim || x >= kPlateW - rim || y >= kPlateH - rim || out > radius - rim;
      put(px, x, y, edge ? kPlateInk : x < band ? kPlateBand : kPlateWhite);
    }
  if (!letter(px, band)) {
    // No font on this system: blocks where the letters go still read as a plate.
    for (int y = 18; y < 42; ++y)
      for (int x = band + 16; x < kPlateW - 16; ++x)
        if ((x - band - 16) % 30 < 20) put(px, x, y, kPlateInk);
  }
  return px;
}

std::shared_ptr<platform::Texture> defaultPlatePicture() {
  // Painted when first drawn: a run without a screen never needs the font.
  return std::make_shared<platform::Texture>(kPlateW, kPlateH, paintPlate, "PlateDefault");
}

}  // namespace

void installGarageAssets(platform::Assets& assets) {
  // The shapes are built when a scene first asks for one (then kept), not at start-up: the
  // consent screen and the menus before the garage need none of them.
  auto makers = std::make_shared<std::map<std::string, std::function<platform::Mesh()>>>();
  for (int car = 0; car < kCarBodyCount; ++car)
    (*makers)["CarBody" + std::to_string(car)] = [car] {
      return makeCarShape(bodyOf(car), "carBody");
    };
  for (int rim = 0; rim <= 10; ++rim)
    (*makers)["Rim" + std::to_string(rim)] = [rim] { return makeRim(rim); };
  for (int roof = 1; roof <= 4; ++roof)
    (*makers)["RoofItem" + std::to_string(roof)] = [roof] { return makeRoofItem(roof); };
  for (int sp = 1; sp <= 4; ++sp)
    (*makers)["Spoiler" + std::to_string(sp)] = [sp] { return makeSpoiler(sp); };
  (*makers)["Plate"] = [] { return makePlate(); };
  (*makers)["NeonStrip"] = [] { return makeNeonStrip(); };
  assets.addFactory<platform::Mesh>(
      [makers](std::string_view name) -> std::shared_ptr<platform::Mesh> {
        auto it = makers->find(std::string(name));
        if (it == makers->end()) return nullptr;
        auto m = std::make_shared<platform::Mesh>(it->second());
        m->setName(it->first);
        return m;
      });

  auto standard = assets.get<platform::Shader>("Standard");
  auto plate = std::make_shared<platform::Material>(standard, "Plate");
  plate->setColor(platform::Color::white());
  plate->setFloat("_Glossiness", 0.3f);
  auto picture = defaultPlatePicture();
  assets.add<platform::Texture>("PlateDefault", picture);
  plate->setMainTexture(picture);
  assets.add<platform::Material>("Plate", plate);

  // Neon: a strong glow the neon loader recolours.
  auto neon = std::make_shared<platform::Material>(standard, "Neon");
  neon->setColor({0.2f, 0.6f, 1.0f, 1});
  neon->setColor("_EmissionColor", {0.8f, 2.4f, 4.0f, 1});
  assets.add<platform::Material>("Neon", neon);
}

}  // namespace carpark

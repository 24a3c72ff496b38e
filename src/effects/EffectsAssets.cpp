#include "effects/EffectsAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace carpark {

using namespace platform;

namespace {

std::shared_ptr<Material> sky(Assets& assets, const char* name, Color top, Color horizon,
                              Color ground, float exposure) {
  auto shader = assets.get<Shader>("Skybox/Gradient");
  if (!shader) return nullptr;
  auto m = std::make_shared<Material>(shader, name);
  m->setColor("_SkyColor", top);
  m->setColor("_HorizonColor", horizon);
  m->setColor("_GroundColor", ground);
  m->setFloat("_Exposure", exposure);
  m->enableKeyword("SKY_CLOUDS");
  assets.add<Material>(name, m);
  return m;
}

// Soft white cloud banks on a clear ground, brightest in a band across the middle; it
// tiles across (whole periods in x) so a scroll never shows a seam.
std::shared_ptr<Texture> cloudBand() {
  constexpr int kW = 256, kH = 64;
  constexpr float kTau = 6.2831853f;
  std::vector<uint8_t> px(static_cast<size_t>(kW * kH * 4));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float u = (x + 0.5f) / kW, v = (y + 0.5f) / kH;
      const float n = 0.5f + 0.3f * std::sin(kTau * (3 * u) + 2.0f * std::sin(kTau * v)) +
                      0.2f * std::sin(kTau * (7 * u + 0.3f)) * std::cos(kTau * 2 * v);
      const float band = std::max(0.0f, 1.0f - std::fabs(v - 0.5f) * 2.2f);
      const float a = std::clamp((n - 0.35f) * 1.8f, 0.0f, 1.0f) * band;
      const size_t i = static_cast<size_t>((y * kW + x) * 4);
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  return std::make_shared<Texture>(kW, kH, std::move(px), "CloudBand");
}

}  // namespace

void installEffectsAssets(Assets& assets) {
  // The day sky is the render layer's "TurningSky"; these two are the other choices of the
  // sky picker, with the same turning clouds.
  sky(assets, "SunsetSky", {0.2f, 0.24f, 0.5f, 1}, {1.0f, 0.56f, 0.32f, 1},
      {0.3f, 0.24f, 0.22f, 1}, 1.0f);
  sky(assets, "OvercastSky", {0.5f, 0.55f, 0.62f, 1}, {0.8f, 0.82f, 0.84f, 1},
      {0.34f, 0.34f, 0.33f, 1}, 0.95f);

  if (auto standard = assets.get<Shader>("Standard")) {
    // A coin that shines in the sun and still reads after dark: glossy, a little self-lit.
    auto gold = std::make_shared<Material>(standard, "CoinGold");
    gold->setColor({1.0f, 0.72f, 0.12f, 1});
    gold->setFloat("_Glossiness", 0.9f);
    gold->setColor("_EmissionColor", {0.45f, 0.3f, 0.02f, 1});
    assets.add<Material>("CoinGold", gold);
    auto face = std::make_shared<Material>(standard, "CoinFace");
    face->setColor({1.0f, 0.88f, 0.35f, 1});
    face->setFloat("_Glossiness", 0.9f);
    face->setColor("_EmissionColor", {0.6f, 0.45f, 0.08f, 1});
    assets.add<Material>("CoinFace", face);
  }
  if (auto planar = assets.get<Shader>("Reflective/Planar")) {
    // Dark polished stone: darker than the road round it, so what it mirrors stands out.
    auto stone = std::make_shared<Material>(planar, "PolishedStone");
    stone->setColor({0.16f, 0.17f, 0.2f, 1});
    stone->setFloat("_reflectionFactor", 0.55f);
    stone->setFloat("_Glossiness", 0.95f);
    assets.add<Material>("PolishedStone", stone);
  }
  if (auto clear = assets.get<Shader>("Unlit/Transparent")) {
    auto band = cloudBand();
    assets.add<Texture>(band->name(), band);
    auto clouds = std::make_shared<Material>(clear, "DriftingClouds");
    clouds->setMainTexture(band);
    clouds->setTextureScale("_MainTex", {2, 1});
    // Moonlit: a cold blue-grey, bright enough to show through the night fog.
    clouds->setColor({0.55f, 0.62f, 0.8f, 0.75f});
    assets.add<Material>("DriftingClouds", clouds);
  }
}

}  // namespace carpark

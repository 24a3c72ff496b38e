#include "vehicle/ParticlePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace carpark {

namespace {

// A white picture whose alpha `shape` gives (0..1 for each texel's x, y in 0..1).
template <class F>
std::shared_ptr<platform::Texture> mask(const char* name, int size, F shape) {
  std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float a = platform::Clamp(shape((x + 0.5f) / size, (y + 0.5f) / size), 0.0f, 1.0f);
      const size_t i = static_cast<size_t>((y * size + x) * 4);
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  return std::make_shared<platform::Texture>(size, size, std::move(px), name);
}

float smoothstep(float e0, float e1, float x) {
  const float t = platform::Clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void installParticlePictures(platform::Assets& assets) {
  // A puff: dense in the middle, fading to nothing at the rim, its edge lumpy with a few
  // overlapping waves so that many puffs do not read as a row of identical discs.
  auto puff = mask("SmokePuff", 64, [](float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy) * 2.0f;
    const float angle = std::atan2(dy, dx);
    const float lumps = 0.08f * std::sin(angle * 5.0f) + 0.05f * std::sin(angle * 9.0f + 1.3f);
    const float body = 1.0f - smoothstep(0.35f, 1.0f, d + lumps);
    const float grain = 0.85f + 0.15f * std::sin(x * 23.0f) * std::sin(y * 19.0f + 0.7f);
    return body * body * grain;
  });
  // A paper oblong twice as wide as it is tall, its corners a touch soft so it stays clean
  // when small.
  auto paper = mask("ConfettiPiece", 32, [](float x, float y) {
    const float edgeX = std::min(x - 0.1f, 0.9f - x) * 32.0f;
    const float edgeY = std::min(y - 0.3f, 0.7f - y) * 32.0f;
    return std::min(edgeX, edgeY) + 0.5f;
  });
  assets.add<platform::Texture>(puff->name(), puff);
  assets.add<platform::Texture>(paper->name(), paper);

  auto alpha = platform::builtinShader("Particles/Alpha");
  auto smoke = std::make_shared<platform::Material>(alpha, "SmokePuff");
  smoke->setMainTexture(puff);
  assets.add<platform::Material>("SmokePuff", smoke);
  auto confetti = std::make_shared<platform::Material>(alpha, "Confetti");
  confetti->setMainTexture(paper);
  assets.add<platform::Material>("Confetti", confetti);
}

}  // namespace carpark

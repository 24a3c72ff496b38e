#include <memory>
#include <string>

#include "garage/CarBodies.h"
#include "garage/CarShapes.h"
#include "garage/GarageComponents.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace carpark {

namespace {

// The body of car `car`; numbers beyond the table get the last one.
const CarShape& bodyOf(int car) {
  return kCarBodies[car >= 0 && car < kCarBodyCount ? car : kCarBodyCount - 1];
}

std::shared_ptr<platform::Texture> defaultPlatePicture() {
  // A white plate with a dark border and a row of dark blocks for letters.
  const int w = 104, h = 24;
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      const bool letter = y >= 6 && y < 18 && x >= 10 && x < 94 && (x - 10) % 12 < 8;
      const uint8_t v = border || letter ? 30 : 235;
      const size_t i = static_cast<size_t>((y * w + x) * 4);
      px[i] = v;
      px[i + 1] = v;
      px[i + 2] = border || letter ? 40 : 225;
      px[i + 3] = 255;
    }
  return std::make_shared<platform::Texture>(w, h, std::move(px), "PlateDefault");
}

}  // namespace

void installGarageAssets(platform::Assets& assets) {
  auto mesh = [&](const std::string& name, platform::Mesh m) {
    m.setName(name);
    assets.add<platform::Mesh>(name, std::make_shared<platform::Mesh>(std::move(m)));
  };
  for (int car = 0; car < kCarBodyCount; ++car)
    mesh("CarBody" + std::to_string(car), makeCarShape(bodyOf(car), "carBody"));
  for (int rim = 0; rim <= 10; ++rim) mesh("Rim" + std::to_string(rim), makeRim(rim));
  for (int roof = 1; roof <= 4; ++roof) mesh("RoofItem" + std::to_string(roof), makeRoofItem(roof));
  for (int sp = 1; sp <= 4; ++sp) mesh("Spoiler" + std::to_string(sp), makeSpoiler(sp));
  mesh("Plate", makePlate());
  mesh("NeonStrip", makeNeonStrip());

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

#include <memory>
#include <string>

#include "garage/CarShapes.h"
#include "garage/GarageComponents.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace carpark {

namespace {

// The ten bodies, by car number: hatch, small hatch, estate, coupe, SUV, pickup, saloon,
// muscle car, van, city car. Lengths stay within the level bays (4.8 x 2.0 m).
CarShape bodyOf(int car) {
  CarShape s;
  switch (car) {
    case 0:
      break;
    case 1:
      s = {3.7f, 1.72f, 0.3f, 0.82f, 0.9f, 1.0f, 0.85f, -1.5f, 0.15f, -1.35f, 1.52f, 0.14f, false};
      break;
    case 2:
      s = {4.5f, 1.8f, 0.3f, 0.8f, 0.92f, 0.98f, 1.05f, -2.1f, 0.3f, -2.0f, 1.48f, 0.15f, false};
      break;
    case 3:
      s = {4.4f, 1.9f, 0.22f, 0.62f, 0.78f, 0.8f, 0.75f, -1.3f, 0.0f, -0.65f, 1.18f, 0.2f, false};
      break;
    case 4:
      s = {4.6f,  1.95f, 0.42f,  1.02f, 1.08f, 1.18f, 1.05f,
           -2.1f, 0.45f, -1.95f, 1.78f, 0.12f, false};
      break;
    case 5:
      s = {4.68f, 1.95f, 0.4f, 0.98f, 1.0f, 1.12f, 1.0f, -0.45f, 0.5f, -0.35f, 1.8f, 0.12f, true};
      break;
    case 6:
      s = {4.66f,  1.85f, 0.28f,  0.8f,  0.88f, 0.96f, 0.95f,
           -1.35f, 0.25f, -0.85f, 1.44f, 0.15f, false};
      break;
    case 7:
      s = {4.66f, 1.95f,  0.26f, 0.78f, 0.86f, 0.92f, 0.55f,
           -1.5f, -0.15f, -1.0f, 1.3f,  0.18f, false};
      break;
    case 8:
      s = {4.6f, 1.9f, 0.35f, 0.95f, 1.0f, 1.08f, 1.65f, -2.2f, 1.0f, -2.15f, 1.92f, 0.1f, false};
      break;
    default:
      s = {3.2f, 1.6f, 0.28f, 0.82f, 0.9f, 0.98f, 0.8f, -1.45f, 0.3f, -1.4f, 1.55f, 0.12f, false};
      break;
  }
  return s;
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
  for (int car = 0; car < 10; ++car)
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

/*
 * Ties names to the renderer's C++ types for a Registry, and fills an Assets store with the
 * shaders, meshes, textures and materials that can be asked for by name. The two public functions
 * share no state. installRenderAssets collects the shaders into one list first, because the
 * materials built later look their shader up in it. Meshes, plain materials, effect materials,
 * model assets and the checker ground follow, and last comes a factory that makes materials from
 * colour strings. Pixel data is computed here from small formulas rather than loaded.
 */
#include "platform/render/RenderComponents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/data/Assets.h"
#include "platform/data/Registry.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/Shader.h"
#include "platform/render/Skybox.h"
#include "platform/render/SunShafts.h"
#include "platform/render/Texture.h"

namespace platform {

void registerRenderComponents(Registry& registry) {
  registry.setModelReader(modelSceneData);
  registry.nameAssetType<Mesh>("Mesh");
  registry.nameAssetType<Material>("Material");
  registry.nameAssetType<Texture>("Texture");
  registry.nameAssetType<RenderTexture>("RenderTexture");
  // The quoted names stand for the enumerators in data, so renaming an enumerator in C++ need not
  // change them, while changing a string changes what data must say.
  registry.addEnum<CameraClear>({{"Skybox", CameraClear::Skybox},
                                 {"SolidColor", CameraClear::SolidColor},
                                 {"Depth", CameraClear::Depth},
                                 {"Nothing", CameraClear::Nothing}});
  registry.addEnum<LightType>({{"Directional", LightType::Directional},
                               {"Point", LightType::Point},
                               {"Spot", LightType::Spot}});
  registry.addEnum<LightShadows>(
      {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});

  // Each field call pairs a name with a pointer to member. The compiler checks the member but not
  // the string, so a misspelt string still builds.
  registry.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .field("targetTexture", &Camera::targetTexture)
      .field("clearFlags", &Camera::clearFlags)
      .field("clearColor", &Camera::clearColor);
  registry.add<Light>("Light")
      .field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows);
  registry.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows);
  registry.add<ParticleSystem>("ParticleSystem")
      .field("rate", &ParticleSystem::rate)
      .field("burst", &ParticleSystem::burst)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("spread", &ParticleSystem::spread)
      .field("gravity", &ParticleSystem::gravity)
      .field("drag", &ParticleSystem::drag)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("colorVariation", &ParticleSystem::colorVariation)
      .field("fadeOnly", &ParticleSystem::fadeOnly)
      .field("spinSpeed", &ParticleSystem::spinSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("additive", &ParticleSystem::additive)
      .field("emitting", &ParticleSystem::emitting)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("seed", &ParticleSystem::seed);
  registry.add<Skybox>("Skybox").field("material", &Skybox::material);
  registry.add<Bloom>("Bloom")
      .field("threshold", &Bloom::threshold)
      .field("intensity", &Bloom::intensity)
      .field("iterations", &Bloom::iterations)
      .field("blurSpread", &Bloom::blurSpread);
  registry.add<SunShafts>("SunShafts")
      .field("sunTransform", &SunShafts::sunTransform)
      .field("sunColor", &SunShafts::sunColor)
      .field("intensity", &SunShafts::intensity)
      .field("blurRadius", &SunShafts::blurRadius)
      .field("maxRadius", &SunShafts::maxRadius);
  registry.add<SceneLighting>("SceneLighting")
      .field("ambientLight", &SceneLighting::ambientLight)
      .field("skybox", &SceneLighting::skybox)
      .field("fog", &SceneLighting::fog)
      .field("fogColor", &SceneLighting::fogColor)
      .field("fogDensity", &SceneLighting::fogDensity);
}

namespace {

// Linear search that returns the first shader with this exact name, or null when there is none. A
// null goes straight into the Material constructor; when culling finds a material whose shader()
// is null, it draws the renderer with the default material instead.
std::shared_ptr<Shader> shaderNamed(const std::vector<std::shared_ptr<Shader>>& all,
                                    std::string_view name) {
  for (auto& s : all)
    if (s->name == name) return s;
  return nullptr;
}

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool parseHexColor(std::string_view text, Color& out) {
  // The length test comes first so that reading text[0] is valid even for an empty name.
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 1, so the seven-character form, which never writes c[3], gives an opaque
  // colour.
  float c[4] = {1, 1, 1, 1};
  // i steps over pairs of digits and the '#' is skipped by k starting at 1. For "#RRGGBB" i is 0,
  // 2, 4 and the last digit read is text[6]; the nine-character form adds i = 6, which reads
  // text[7] and text[8].
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int v = 0;
    for (size_t k = 1; k <= 2; ++k) {
      char ch = text[i + k];
      int d = ch >= '0' && ch <= '9'   ? ch - '0'
              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                       : -1;
      // Leaves before out is written, so a failed parse does not change the caller's colour.
      if (d < 0) return false;
      // The first digit ends up as the high one: "8C" gives 8, then 8 * 16 + 12 = 140, stored as
      // 140 / 255, about 0.549.
      v = v * 16 + d;
    }
    c[i / 2] = static_cast<float>(v) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Opaque grey squares in two shades; size must be positive and squares must not be zero, since it
// divides.
std::shared_ptr<Texture> checker(int size, int squares, uint8_t a, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
  // At least one texel per cell, or asking for more squares than texels would give a cell of 0 and
  // a division by zero below.
  int cell = std::max(1, size / squares);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Cells whose column and row add up to an odd number get a, the others b, so the cell at (0,
      // 0) is b.
      uint8_t v = ((x / cell + y / cell) % 2) ? a : b;
      size_t i = static_cast<size_t>((y * size + x) * 4);
      px[i] = px[i + 1] = px[i + 2] = v;
      px[i + 3] = 255;
    }
  return std::make_shared<Texture>(size, size, std::move(px), "Checker");
}

// A grey picture of `size` squared made by `shade` (0..1 for each texel's x, y in 0..1).
template <class F>
std::shared_ptr<Texture> picture(const char* name, int size, F shade) {
  std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at texel centres: with size 64, x runs from about 0.008 to 0.992, evenly about
      // 0.5. The clamp lets shade overshoot, as the flare does at its centre, without wrapping
      // when cast to a byte.
      const float v = Clamp(shade((x + 0.5f) / size, (y + 0.5f) / size), 0.0f, 1.0f);
      const size_t i = static_cast<size_t>((y * size + x) * 4);
      // Alpha carries the same value as the colour, so dark texels are also transparent ones.
      // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
      px[i] = px[i + 1] = px[i + 2] = px[i + 3] = static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
  return std::make_shared<Texture>(size, size, std::move(px), name);
}

// The materials of the scene effects: water, flares and light shafts, mirrors and the
// planar floor reflection, a turning sky.
void installEffectMaterials(Assets& assets, const std::vector<std::shared_ptr<Shader>>& shaders) {
  constexpr float kTau = 6.2831853f;
  // Waves that tile: whole periods across the square.
  auto waves = picture("WaterWaves", 64, [&](float x, float y) {
    // x and y must keep whole-number factors, or the left and right or top and bottom edges would
    // no longer meet. The two quarter-height sines around 0.5 stay within 0..1.
    return 0.5f + 0.25f * std::sin(kTau * (2 * x + y)) + 0.25f * std::sin(kTau * (3 * y - x));
  });
  auto glow = picture("FlareGlow", 64, [](float x, float y) {
    // Distance from the centre, scaled to be 1 at the middle of an edge and about 1.41 in the
    // corners, where core is therefore held at 0.
    const float d = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f)) * 2.0f;
    const float core = std::max(0.0f, 1.0f - d);
    // A horizontal streak that reaches zero 1/16 of the height from the middle row, which is 4
    // texels of the 64, and fades towards the left and right ends.
    const float streak = std::max(0.0f, 1.0f - std::fabs(y - 0.5f) * 16.0f) * (1.0f - d);
    return core * core + streak * 0.5f;
  });
  // Bright at the top, fading to nothing at the bottom and the sides.
  auto shaft = picture("ShaftGradient", 32, [](float x, float y) {
    const float side = std::max(0.0f, 1.0f - std::fabs(x - 0.5f) * 2.0f);
    return y * side;
  });
  for (auto& t : {waves, glow, shaft}) assets.add<Texture>(t->name(), t);

  auto water = std::make_shared<Material>(shaderNamed(shaders, "Water/Scroll"), "Water");
  water->setMainTexture(waves);
  water->setTexture("_SpecTex", waves);
  // The same picture is used twice at different scales, so the two wave patterns do not lie on top
  // of each other.
  water->setTextureScale("_MainTex", {12, 12});
  water->setTextureScale("_SpecTex", {7, 9});
  assets.add<Material>("Water", water);

  auto additive = shaderNamed(shaders, "Particles/Additive");
  auto flare = std::make_shared<Material>(additive, "Flare");
  flare->setMainTexture(glow);
  flare->setColor("_TintColor", {0.5f, 0.45f, 0.35f, 0.5f});
  assets.add<Material>("Flare", flare);
  auto lightShaft = std::make_shared<Material>(additive, "LightShaft");
  lightShaft->setMainTexture(shaft);
  lightShaft->setColor("_TintColor", {0.5f, 0.47f, 0.4f, 0.35f});
  assets.add<Material>("LightShaft", lightShaft);

  auto planar = shaderNamed(shaders, "Reflective/Planar");
  auto mirror = std::make_shared<Material>(planar, "Mirror");
  mirror->setColor({0.2f, 0.2f, 0.22f, 1});
  // A value set on the material takes precedence over a "_reflectionFactor" in RenderGlobals, so
  // Mirror and ReflectiveTile keep their own strengths, 0.9 and 0.35, though they share a shader.
  mirror->setFloat("_reflectionFactor", 0.9f);
  assets.add<Material>("Mirror", mirror);
  auto tile = std::make_shared<Material>(planar, "ReflectiveTile");
  tile->setColor({0.55f, 0.55f, 0.58f, 1});
  tile->setFloat("_reflectionFactor", 0.35f);
  tile->setFloat("_Glossiness", 0.8f);
  assets.add<Material>("ReflectiveTile", tile);
  auto floor = std::make_shared<Material>(shaderNamed(shaders, "Reflective/PlanarScreen"),
                                          "ReflectiveFloor");
  // No "_reflectionFactor" is set here, which leaves that name open to the value in RenderGlobals.
  floor->setColor({0.9f, 0.9f, 0.95f, 1});
  assets.add<Material>("ReflectiveFloor", floor);

  auto sky = std::make_shared<Material>(shaderNamed(shaders, "Skybox/Gradient"), "TurningSky");
  // The keyword is what sets this sky apart from the RenderModule's default one, which is built on
  // the same shader without it.
  sky->enableKeyword("SKY_CLOUDS");
  assets.add<Material>("TurningSky", sky);
}

}  // namespace

void installRenderAssets(Assets& assets) {
  std::vector<std::shared_ptr<Shader>> shaders;
  // Kept in a local list so that the assets and the materials below are given the same shader
  // objects.
  for (auto& s : builtinShaders()) shaders.push_back(builtinShader(s->name));
  for (auto& s : shaders) assets.add<Shader>(s->name, s);

  // Takes the mesh by value, so the freshly made shape can be named and then moved into shared
  // ownership without touching a caller's copy. The asset name and the mesh's own name stay equal
  // this way.
  auto mesh = [&](const char* name, Mesh m) {
    m.setName(name);
    assets.add<Mesh>(name, std::make_shared<Mesh>(std::move(m)));
  };
  mesh("Box", makeBox());
  mesh("Cylinder", makeCylinder());
  mesh("Cone", makeCone());
  mesh("Sphere", makeSphere());
  mesh("Plane", makePlane());
  mesh("Quad", makeQuad());
  mesh("Wedge", makeWedge());
  mesh("Wheel", makeWheel());
  mesh("CarBody", makeCarBody());
  mesh("TrafficCone", makeTrafficCone());

  auto standard = shaderNamed(shaders, "Standard");
  auto transparent = shaderNamed(shaders, "Transparent/Diffuse");
  // Makes a material, registers it and returns the same pointer, so callers can go on setting
  // properties after registration. Without a shader argument it uses Standard, and gloss is 0.2
  // unless given.
  auto material = [&](const char* name, Color c, float gloss = 0.2f,
                      std::shared_ptr<Shader> shader = nullptr) {
    auto m = std::make_shared<Material>(shader ? shader : standard, name);
    m->setColor(c);
    m->setFloat("_Glossiness", gloss);
    assets.add<Material>(name, m);
    return m;
  };
  material("Default", Color::white());
  material("White", {0.9f, 0.9f, 0.9f, 1});
  material("Black", {0.05f, 0.05f, 0.05f, 1}, 0.5f);
  material("Grey", {0.5f, 0.5f, 0.5f, 1});
  material("Red", {0.8f, 0.08f, 0.06f, 1}, 0.6f);
  material("Blue", {0.1f, 0.25f, 0.75f, 1}, 0.6f);
  material("Green", {0.15f, 0.6f, 0.2f, 1});
  material("Yellow", {0.95f, 0.8f, 0.1f, 1});
  material("Orange", {1.0f, 0.42f, 0.05f, 1});
  material("Asphalt", {0.22f, 0.22f, 0.24f, 1}, 0.05f);
  material("Grass", {0.25f, 0.5f, 0.2f, 1}, 0.0f);
  material("Concrete", {0.62f, 0.6f, 0.56f, 1}, 0.05f);
  material("Tyre", {0.06f, 0.06f, 0.06f, 1}, 0.1f);
  material("Chrome", {0.75f, 0.76f, 0.8f, 1}, 0.9f)->setFloat("_Metallic", 1.0f);
  // The alpha of 0.55 goes with the transparent shader passed here; leaving that argument out
  // would select Standard.
  material("Glass", {0.15f, 0.2f, 0.25f, 0.55f}, 0.9f, transparent);
  // Lamps: dark at "_Intensity" 0 and fully lit from 0.1, the value the car writes for a
  // lamp that is on (the emission colour is ten times the lamp's colour; more saturates).
  for (auto [name, c] : {std::pair{"BrakeLamp", Color{1, 0.05f, 0.02f, 1}},
                         std::pair{"ReverseLamp", Color{1, 1, 0.95f, 1}},
                         std::pair{"IndicatorLamp", Color{1, 0.55f, 0.05f, 1}},
                         std::pair{"HeadLamp", Color{1, 0.97f, 0.85f, 1}}}) {
    // The unlit lamp shows half its colour. BrakeLamp, from (1, 0.05, 0.02), gets a base of (0.5,
    // 0.025, 0.01) and an emission of (10, 0.5, 0.2), which at intensity 0.1 comes back to the
    // lamp's own colour.
    auto m = material(name, Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1}, 0.8f);
    m->setColor("_EmissionColor", {c.r * 10.0f, c.g * 10.0f, c.b * 10.0f, 1.0f});
    m->setFloat("_Intensity", 0.0f);
  }
  // The colour-grading pass's material, as the grading component loads it by name.
  assets.add<Material>("ColorGrading",
                       std::make_shared<Material>(
                           shaderNamed(shaders, "Hidden/Morvane/ColorGrading"), "ColorGrading"));
  installEffectMaterials(assets, shaders);
  installModelAssets(assets);
  // 64 texels over 8 squares gives cells of 8 texels, in greys 200 and 150.
  auto checkerTex = checker(64, 8, 200, 150);
  assets.add<Texture>("Checker", checkerTex);
  auto ground = material("CheckerGround", Color::white(), 0.05f);
  ground->setMainTexture(checkerTex);
  // Ten repeats of an 8-square picture put 80 squares across one unit of texture coordinate.
  ground->setTextureScale("_MainTex", {10, 10});

  // Any "#RRGGBB[AA]" names a lit material of that colour (see-through when AA < FF).
  assets.addFactory<Material>(
      [standard, transparent](std::string_view name) -> std::shared_ptr<Material> {
        Color c;
        // Null says that this factory makes nothing for the name, which covers names that are not
        // colours as well as malformed ones.
        if (!parseHexColor(name, c)) return nullptr;
        // "FF" parses to exactly 1 and stays on Standard, while "FE" gives 254 / 255 and is
        // already transparent. Gloss is not set here, unlike in the named materials above, so the
        // shader's or material's own default applies.
        auto m = std::make_shared<Material>(c.a < 1.0f ? transparent : standard, std::string(name));
        m->setColor(c);
        return m;
      });
}

}  // namespace platform

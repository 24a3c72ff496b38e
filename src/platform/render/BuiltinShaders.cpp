// The built-in shaders: their properties, defaults and GLSL surface code.
#include <memory>
#include <vector>

#include "platform/render/Shader.h"

namespace platform {

namespace {

using Type = ShaderProperty::Type;

ShaderProperty color(const char* name, float r, float g, float b, float a) {
  return {name, Type::Color, {r, g, b, a}};
}
ShaderProperty number(const char* name, float v) {
  return {name, Type::Float, {v, 0, 0, 0}};
}
ShaderProperty texture(const char* name, float shade = 1.0f) {
  return {name, Type::Texture, {shade, shade, shade, shade}};
}

std::shared_ptr<Shader> make(const char* name, ShaderLighting lighting, BlendMode blend,
                             std::vector<ShaderProperty> properties, const char* code) {
  auto s = std::make_shared<Shader>();
  s->name = name;
  s->lighting = lighting;
  s->blend = blend;
  s->properties = std::move(properties);
  s->code = code;
  if (blend != BlendMode::Opaque) {
    s->queue = 3000;
    s->depthWrite = false;
  }
  return s;
}

constexpr const char* kStandard = R"(
void surface(inout Surface s) {
  vec4 c = _Color * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
  s.albedo = c.rgb;
  s.alpha = c.a;
  s.emission = _EmissionColor.rgb * _Intensity;
  s.gloss = _Glossiness;
  s.specular = _Glossiness * 0.6;
}
)";

constexpr const char* kUnlitColor = R"(
void surface(inout Surface s) {
  s.albedo = _Color.rgb;
  s.alpha = _Color.a;
}
)";

constexpr const char* kUnlitTexture = R"(
void surface(inout Surface s) {
  vec4 c = _Color * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
  s.albedo = c.rgb;
  s.alpha = c.a;
}
)";

// Soft additive glow (lens flares, light shafts): twice the tint so 0.5 grey is neutral.
constexpr const char* kAdditive = R"(
void surface(inout Surface s) {
  vec4 c = 2.0 * _TintColor * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
  s.albedo = c.rgb * c.a;
  s.alpha = c.a;
}
)";

// A floor or mirror that mixes in a reflection rendered from the mirrored camera, looked
// up at the fragment's own screen position.
constexpr const char* kReflective = R"(
void surface(inout Surface s) {
  vec4 c = _Color * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
  vec3 r = texture(_ReflectionTex, screenUV()).rgb;
  float k = clamp(_reflectionFactor, 0.0, 1.0);
  s.albedo = c.rgb * (1.0 - k);
  s.emission = r * k;
  s.alpha = c.a;
  s.gloss = _Glossiness;
  s.specular = _Glossiness * 0.6;
}
)";

constexpr const char* kGradientSky = R"(
vec3 sky(vec3 dir) {
  float t = dir.y;
  // sqrt for the sky's curve and repeated squaring for the sun's glow: a software GL
  // pays dearly for pow() on every pixel of the screen.
  vec3 c = t > 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, sqrt(t))
                   : mix(_HorizonColor.rgb, _GroundColor.rgb, sqrt(-t));
  float toSun = max(dot(dir, -uSunDir), 0.0);
  float g2 = toSun * toSun, g4 = g2 * g2, g8 = g4 * g4;
  float disc = smoothstep(0.9990, 0.9996, toSun);
  c += uSunColor * (disc * 3.0 + g8 * g2 * 0.12);
  return c * _Exposure;
}
)";

}  // namespace

std::vector<std::shared_ptr<Shader>> builtinShaders() {
  auto standardProps = [] {
    return std::vector<ShaderProperty>{color("_Color", 1, 1, 1, 1), texture("_MainTex"),
                                       color("_EmissionColor", 0, 0, 0, 0), number("_Intensity", 1),
                                       number("_Glossiness", 0.2f)};
  };
  std::vector<std::shared_ptr<Shader>> out;
  out.push_back(
      make("Standard", ShaderLighting::Lit, BlendMode::Opaque, standardProps(), kStandard));
  out.push_back(make("Unlit/Color", ShaderLighting::Unlit, BlendMode::Opaque,
                     {color("_Color", 1, 1, 1, 1)}, kUnlitColor));
  out.push_back(make("Unlit/Texture", ShaderLighting::Unlit, BlendMode::Opaque,
                     {color("_Color", 1, 1, 1, 1), texture("_MainTex")}, kUnlitTexture));
  out.push_back(make("Transparent/Diffuse", ShaderLighting::Lit, BlendMode::AlphaBlend,
                     standardProps(), kStandard));
  out.push_back(make("Unlit/Transparent", ShaderLighting::Unlit, BlendMode::AlphaBlend,
                     {color("_Color", 1, 1, 1, 1), texture("_MainTex")}, kUnlitTexture));
  auto additive =
      make("Particles/Additive", ShaderLighting::Unlit, BlendMode::Additive,
           {color("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), texture("_MainTex")}, kAdditive);
  additive->cull = CullMode::Off;
  out.push_back(additive);
  out.push_back(
      make("Reflective/Planar", ShaderLighting::Lit, BlendMode::Opaque,
           {color("_Color", 1, 1, 1, 1), texture("_MainTex"), texture("_ReflectionTex", 0.0f),
            number("_reflectionFactor", 0.5f), number("_Glossiness", 0.5f)},
           kReflective));
  auto sky = make(
      "Skybox/Gradient", ShaderLighting::Sky, BlendMode::Opaque,
      {color("_SkyColor", 0.32f, 0.52f, 0.86f, 1), color("_HorizonColor", 0.78f, 0.84f, 0.9f, 1),
       color("_GroundColor", 0.36f, 0.35f, 0.33f, 1), number("_Exposure", 1),
       number("_Rotation", 0)},
      kGradientSky);
  sky->depthWrite = false;
  out.push_back(sky);
  return out;
}

}  // namespace platform

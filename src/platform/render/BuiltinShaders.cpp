// The built-in shaders: their properties, defaults and GLSL surface code.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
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
                             std::vector<ShaderProperty> properties, std::string code) {
  auto s = std::make_shared<Shader>();
  s->name = name;
  s->lighting = lighting;
  s->blend = blend;
  s->properties = std::move(properties);
  s->code = std::move(code);
  if (blend != BlendMode::Opaque) {
    s->queue = 3000;
    s->depthWrite = false;
  }
  return s;
}

// The scenes' own materials on the physically based lighting: the colour (a display
// colour, squared into linear light), smoothness as one minus roughness, an optional
// metallic, and the emission colour times "_Intensity" (the car's lamps switch theirs so).
// Drawn the classic way (when the quality asks), the same values in display colour, with
// the smoothness as the gloss.
constexpr const char* kStandard = R"(
void surface(inout Surface s) {
  vec4 c = _Color * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
  s.alpha = c.a;
  vec3 e = _EmissionColor.rgb * _Intensity;
#ifdef CARPARK_PHYSICAL
  s.albedo = c.rgb * c.rgb;
  s.emission = e * e;
  s.roughness = 1.0 - clamp(_Glossiness, 0.0, 1.0);
  s.metallic = _Metallic;
#else
  s.albedo = c.rgb;
  s.emission = e;
  s.gloss = _Glossiness;
  s.specular = _Glossiness * 0.6;
#endif
}
)";

// Models' materials: metallic-roughness as glTF defines it. "_Color" and "_EmissionColor"
// are display colours like every other colour of ours (the garage's palette writes them),
// squared here into linear light; the picture is decoded from sRGB as it is sampled and the
// vertex colour is linear, as glTF has them. Each map is a variant of its own.
constexpr const char* kPhysical = R"(
void surface(inout Surface s) {
  vec2 uv = vUV * _MainTex_ST.xy + _MainTex_ST.zw;
  vec4 c = vec4(_Color.rgb * _Color.rgb, _Color.a) * texture(_MainTex, uv) * vColor;
#ifdef ALPHA_MASK
  if (c.a < _Cutoff) discard;
  c.a = 1.0;
#endif
  s.albedo = c.rgb;
  s.alpha = c.a;
  s.roughness = _Roughness;
  s.metallic = _Metallic;
#ifdef METALLIC_MAP
  vec4 mr = texture(_MetallicGlossMap, uv);
  s.roughness *= mr.g;
  s.metallic *= mr.b;
#endif
#ifdef NORMAL_MAP
  vec3 tn = texture(_BumpMap, uv).xyz * 2.0 - 1.0;
  tn.xy *= _BumpScale;
  vec3 nn = s.normal;
  vec3 t = normalize(vTangent.xyz - nn * dot(nn, vTangent.xyz));
  vec3 b = cross(nn, t) * vTangent.w;
  s.normal = normalize(t * tn.x + b * tn.y + nn * tn.z);
#endif
#ifdef OCCLUSION_MAP
#ifdef OCCLUSION_UV2
  float ao = texture(_OcclusionMap, vUV2).r;
#else
  float ao = texture(_OcclusionMap, uv).r;
#endif
  s.occlusion = mix(1.0, ao, _OcclusionStrength);
#endif
  vec3 e = _EmissionColor.rgb * _EmissionColor.rgb;
#ifdef EMISSION_MAP
  e *= texture(_EmissionMap, uv).rgb;
#endif
  s.emission = e;
#ifdef CLEAR_COAT
  s.clearCoat = _ClearCoat;
  s.clearCoatRoughness = _ClearCoatRoughness;
#endif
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
  vec4 c = 2.0 * _TintColor * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw) * vColor;
  s.albedo = c.rgb * c.a;
  s.alpha = c.a;
}
)";

// See-through particles (confetti, exhaust): the vertex colour, which carries each particle's
// colour and fade, times the tint and the picture.
constexpr const char* kAlphaParticles = R"(
void surface(inout Surface s) {
  vec4 c = 2.0 * _TintColor * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw) * vColor;
  s.albedo = c.rgb;
  s.alpha = c.a;
}
)";

// A floor or mirror that mixes in a reflection rendered from the mirrored camera, looked
// up at the fragment's own screen position within the part of the screen the reflection's
// picture covers (_ReflectionRect: its corner and size in 0..1 of the screen).
constexpr const char* kReflective = R"(
void surface(inout Surface s) {
  vec4 c = _Color * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
  vec3 r = texture(_ReflectionTex, (screenUV() - _ReflectionRect.xy) / _ReflectionRect.zw).rgb;
  float k = clamp(_reflectionFactor, 0.0, 1.0);
  s.albedo = c.rgb * (1.0 - k);
  s.emission = r * k;
  s.alpha = c.a;
  s.gloss = _Glossiness;
  s.specular = _Glossiness * 0.6;
}
)";

// The planar reflection laid over the screen after the camera has drawn: each pixel's view
// ray meets the floor plane (height _PlaneY) inside the floor's rectangle (_FloorRect:
// centre x, z and half sizes) or the pixel is left alone; the fragment takes the floor's
// depth, so whatever stands on the floor stays in front of its reflection.
constexpr const char* kPlanarScreen = R"(
uniform mat4 uViewProj;
uniform mat4 uInvViewProj;
void surface(inout Surface s) {
  vec2 ndc = screenUV() * 2.0 - 1.0;
  vec4 a = uInvViewProj * vec4(ndc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(ndc, 1.0, 1.0);
  vec3 p0 = a.xyz / a.w, p1 = b.xyz / b.w;
  float t = (_PlaneY - p0.y) / (p1.y - p0.y);
  vec3 hit = mix(p0, p1, t);
  vec2 d = abs(hit.xz - _FloorRect.xy) - _FloorRect.zw;
  if (t <= 0.0 || t >= 1.0 || max(d.x, d.y) > 0.0) discard;
  vec4 clip = uViewProj * vec4(hit, 1.0);
  gl_FragDepth = clip.z / clip.w * 0.5 + 0.5 - 2e-5;
  s.albedo = texture(_ReflectionTex, vUV).rgb * _Color.rgb;
  s.alpha = clamp(_reflectionFactor, 0.0, 1.0) * _Color.a;
}
)";

constexpr const char* kWater = R"(
void surface(inout Surface s) {
  float a = texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw).r;
  float b = texture(_SpecTex, vUV * _SpecTex_ST.xy + _SpecTex_ST.zw).r;
  float w = a * 0.5 + b * 0.5;
  s.albedo = _Color.rgb * (0.75 + 0.5 * w);
  s.alpha = 1.0;
  s.gloss = _Glossiness;
  s.specular = _Glossiness * (0.5 + w);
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
#ifdef SKY_CLOUDS
  // Soft cloud banks that turn with "_Rotation" (degrees about the vertical): a sum of a
  // few waves over the sky's direction, only above the horizon.
  float a = radians(_Rotation);
  vec2 q = vec2(cos(a) * dir.x - sin(a) * dir.z, sin(a) * dir.x + cos(a) * dir.z) /
           (max(t, 0.0) + 0.25);
  float n = sin(q.x * 3.1 + sin(q.y * 2.3)) * sin(q.y * 2.7 + sin(q.x * 1.7)) +
            0.5 * sin(q.x * 7.3 - q.y * 5.1);
  float cloud = smoothstep(0.25, 0.9, n) * smoothstep(0.0, 0.06, t);
  c = mix(c, vec3(0.97, 0.97, 1.0) * (0.75 + 0.25 * t), cloud * 0.8);
#endif
  return c * _Exposure;
}
)";

// Bloom's passes, one variant each: the bright cut at a quarter of the size, the blur down (centre
// and four diagonal taps) and the blur up (a tent of eight taps plus the level of its size on the
// way down). The sum with the picture is part of the final blend.
constexpr const char* kBloom = R"(
vec3 tap(vec2 uv) { return texture(_MainTex, uv).rgb; }
void surface(inout Surface s) {
  vec2 t = uMainTexel.xy;
#if defined(BLOOM_BRIGHT)
  // Four filtered taps between texels: the 4 x 4 block each quarter-size texel covers.
  vec3 c = (tap(vUV + t * vec2(-1.0, -1.0)) + tap(vUV + t * vec2(1.0, -1.0)) +
            tap(vUV + t * vec2(-1.0, 1.0)) + tap(vUV + t * vec2(1.0, 1.0))) * 0.25;
  float b = max(c.r, max(c.g, c.b));
  // What lies above the threshold, rescaled so that white glows fully and squared so that
  // a bright sky just over it stays calm: a picture without a range above white has only
  // its near-white parts to glow.
  float k = max(b - _Threshold, 0.0) / max(1.0 - _Threshold, 1e-3);
  s.albedo = c * (k * k / max(b, 1e-4));
#elif defined(BLOOM_DOWN)
  vec2 o = t * _Spread;
  s.albedo = (tap(vUV) * 4.0 + tap(vUV - o) + tap(vUV + o) + tap(vUV + vec2(o.x, -o.y)) +
              tap(vUV + vec2(-o.x, o.y))) * 0.125;
#else
  vec2 o = t * _Spread;
  s.albedo = (tap(vUV + vec2(-2.0 * o.x, 0.0)) + tap(vUV + vec2(2.0 * o.x, 0.0)) +
              tap(vUV + vec2(0.0, -2.0 * o.y)) + tap(vUV + vec2(0.0, 2.0 * o.y)) +
              (tap(vUV - o) + tap(vUV + o) + tap(vUV + vec2(o.x, -o.y)) +
               tap(vUV + vec2(-o.x, o.y))) * 2.0) / 12.0 + texture(_BloomLevel, vUV).rgb;
#endif
  s.alpha = 1.0;
}
)";

// The sun shafts' first pass: the sky's brightness near the sun (depth 1 is where nothing
// was drawn) taken at six points along the line to the sun. The final gather blurs it
// further along that line, and the final blend lays the rays over the picture as light.
constexpr const char* kSunShafts = R"(
void surface(inout Surface s) {
  vec2 stride = (_SunPosition.xy - vUV) * _BlurStep;
  vec2 uv = vUV;
  float acc = 0.0;
  for (int i = 0; i < 6; ++i) {
    vec3 c = texture(_MainTex, uv).rgb;
    float sky = step(0.99999, texture(_CameraDepthTexture, uv).r);
    vec2 d = uv - _SunPosition.xy;
    d.x *= _SunPosition.z;
    float fall = clamp(1.0 - length(d) / _MaxRadius, 0.0, 1.0);
    // Only sky brighter than most of it gives rays, strongest right at the sun.
    float bright = max(dot(c, vec3(0.3, 0.59, 0.11)) - 0.6, 0.0) * 2.5;
    acc += sky * fall * fall * fall * bright;
    uv += stride;
  }
  s.albedo = vec3(acc / 6.0);
  s.alpha = 1.0;
}
)";

// The final gather, at a quarter of the size: the bloom's last blur up (a tent of eight taps
// plus its first level) in the colour and the shafts' second blur toward the sun in the
// alpha, the one small picture the final blend reads.
constexpr const char* kFinalGather = R"(
void surface(inout Surface s) {
  s.albedo = vec3(0.0);
  s.alpha = 0.0;
#ifdef GATHER_BLOOM
  vec2 o = _BloomSpread / vec2(textureSize(_BloomUp, 0));
  vec3 tent = texture(_BloomUp, vUV + vec2(-2.0 * o.x, 0.0)).rgb +
              texture(_BloomUp, vUV + vec2(2.0 * o.x, 0.0)).rgb +
              texture(_BloomUp, vUV + vec2(0.0, -2.0 * o.y)).rgb +
              texture(_BloomUp, vUV + vec2(0.0, 2.0 * o.y)).rgb +
              (texture(_BloomUp, vUV - o).rgb + texture(_BloomUp, vUV + o).rgb +
               texture(_BloomUp, vUV + vec2(o.x, -o.y)).rgb +
               texture(_BloomUp, vUV + vec2(-o.x, o.y)).rgb) * 2.0;
  s.albedo = tent / 12.0 + texture(_BloomLevel0, vUV).rgb;
#endif
#ifdef GATHER_SHAFTS
  vec2 stride = (_ShaftsSun.xy - vUV) * _ShaftsStep;
  vec2 uv = vUV;
  float acc = 0.0;
  for (int i = 0; i < 6; ++i) {
    acc += texture(_ShaftsMask, uv).r;
    uv += stride;
  }
  s.alpha = acc / 6.0;
#endif
}
)";

// Colour grading: exposure, tone curve, contrast, tint, gamma, saturation and vignette;
// each switch is a variant pair. Its own pass runs it with the gamma curve always on; the
// final blend leaves the curve out when the gamma is 1 (pow() per pixel is dear).
constexpr const char* kGrade = R"(
vec3 grade(vec3 c, vec2 uv) {
  c *= _Exposure;
#ifdef ACES_ON
  c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
#endif
  c = (c - 0.5) * _Contrast + 0.5 + _Color.rgb;
#ifdef FINAL_GAMMA
  c = pow(max(c, vec3(0.0)), vec3(1.0 / max(_Gamma, 1e-3)));
#else
  c = max(c, vec3(0.0));
#endif
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
#ifdef SaturN_ON
  c = mix(vec3(grey), c, _Saturation);
#else
  c = vec3(grey);
#endif
#ifdef Vignette_ON
  vec2 d = uv - 0.5;
  c *= clamp(1.0 - _VignetteIntensity * dot(d, d) * 2.0, 0.0, 1.0);
#endif
  return c;
}
)";

constexpr const char* kColorGrading = R"(
void surface(inout Surface s) {
  s.albedo = grade(texture(_MainTex, vUV).rgb, vUV);
  s.alpha = 1.0;
}
)";

// The last full-size pass of a camera's image effects: the bloom added, the sun shafts laid
// over as light, then the grading, each part a variant. Every step is clamped to 0..1, as
// the picture between separate passes was.
constexpr const char* kFinalBlend = R"(
void surface(inout Surface s) {
#ifdef FINAL_SCALED
  vec3 c = texture(_MainTex, vUV).rgb;
#else
  // The picture is the target's size: one texel each, without filtering.
  vec3 c = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0).rgb;
#endif
#if defined(FINAL_BLOOM) || defined(FINAL_SHAFTS)
  vec4 gathered = texture(_GatherTex, vUV);
#endif
#ifdef FINAL_BLOOM
  c = min(c + gathered.rgb * _BloomIntensity, vec3(1.0));
#endif
#ifdef FINAL_SHAFTS
  vec3 rays = clamp(gathered.a * _ShaftsColor.rgb, 0.0, 1.0);
  c = vec3(1.0) - (vec3(1.0) - c) * (vec3(1.0) - rays);
#endif
#ifdef FINAL_GRADING
  c = grade(c, vUV);
#endif
  s.albedo = c;
  s.alpha = 1.0;
}
)";

}  // namespace

std::shared_ptr<Shader> builtinShader(std::string_view name) {
  // One instance for the process, so every user (and the asset table) shares its programs.
  static const std::vector<std::shared_ptr<Shader>> shaders = builtinShaders();
  for (const auto& s : shaders)
    if (s->name == name) return s;
  return nullptr;
}

std::vector<std::shared_ptr<Shader>> builtinShaders() {
  auto standardProps = [] {
    return std::vector<ShaderProperty>{color("_Color", 1, 1, 1, 1), texture("_MainTex"),
                                       color("_EmissionColor", 0, 0, 0, 0), number("_Intensity", 1),
                                       number("_Glossiness", 0.2f), number("_Metallic", 0)};
  };
  std::vector<std::shared_ptr<Shader>> out;
  // The four shaders of models' materials: opaque or blended, one side or both.
  for (auto [name, blend, cull] :
       {std::tuple{"Physical", BlendMode::Opaque, CullMode::Back},
        std::tuple{"Physical/DoubleSided", BlendMode::Opaque, CullMode::Off},
        std::tuple{"Physical/Transparent", BlendMode::AlphaBlend, CullMode::Back},
        std::tuple{"Physical/TransparentDoubleSided", BlendMode::AlphaBlend, CullMode::Off}}) {
    auto s = make(name, ShaderLighting::Lit, blend,
                  {color("_Color", 1, 1, 1, 1), texture("_MainTex"), number("_Metallic", 1),
                   number("_Roughness", 1), texture("_MetallicGlossMap"), texture("_BumpMap"),
                   number("_BumpScale", 1), texture("_OcclusionMap"),
                   number("_OcclusionStrength", 1), color("_EmissionColor", 0, 0, 0, 1),
                   texture("_EmissionMap"), number("_Cutoff", 0.5f), number("_ClearCoat", 0),
                   number("_ClearCoatRoughness", 0)},
                  kPhysical);
    s->cull = cull;
    s->physical = true;
    s->keywords = {"METALLIC_MAP", "NORMAL_MAP",  "OCCLUSION_MAP", "OCCLUSION_UV2",
                   "EMISSION_MAP", "ALPHA_MASK", "CLEAR_COAT"};
    out.push_back(s);
  }
  auto standard =
      make("Standard", ShaderLighting::Lit, BlendMode::Opaque, standardProps(), kStandard);
  standard->physical = true;
  standard->classicWhenAsked = true;
  out.push_back(standard);
  out.push_back(make("Unlit/Color", ShaderLighting::Unlit, BlendMode::Opaque,
                     {color("_Color", 1, 1, 1, 1)}, kUnlitColor));
  out.push_back(make("Unlit/Texture", ShaderLighting::Unlit, BlendMode::Opaque,
                     {color("_Color", 1, 1, 1, 1), texture("_MainTex")}, kUnlitTexture));
  auto seeThrough = make("Transparent/Diffuse", ShaderLighting::Lit, BlendMode::AlphaBlend,
                         standardProps(), kStandard);
  seeThrough->physical = true;
  seeThrough->classicWhenAsked = true;
  out.push_back(seeThrough);
  out.push_back(make("Unlit/Transparent", ShaderLighting::Unlit, BlendMode::AlphaBlend,
                     {color("_Color", 1, 1, 1, 1), texture("_MainTex")}, kUnlitTexture));
  auto additive =
      make("Particles/Additive", ShaderLighting::Unlit, BlendMode::Additive,
           {color("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), texture("_MainTex")}, kAdditive);
  additive->cull = CullMode::Off;
  out.push_back(additive);
  auto alphaParticles =
      make("Particles/Alpha", ShaderLighting::Unlit, BlendMode::AlphaBlend,
           {color("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), texture("_MainTex")}, kAlphaParticles);
  alphaParticles->cull = CullMode::Off;
  out.push_back(alphaParticles);
  out.push_back(
      make("Reflective/Planar", ShaderLighting::Lit, BlendMode::Opaque,
           {color("_Color", 1, 1, 1, 1), texture("_MainTex"), texture("_ReflectionTex", 0.0f),
            number("_reflectionFactor", 0.5f), number("_Glossiness", 0.5f),
            {"_ReflectionRect", Type::Vector, {0, 0, 1, 1}}},
           kReflective));
  auto planarScreen = make("Reflective/PlanarScreen", ShaderLighting::Unlit, BlendMode::AlphaBlend,
                           {color("_Color", 1, 1, 1, 1),
                            texture("_ReflectionTex", 0.0f),
                            number("_reflectionFactor", 0.5f),
                            number("_PlaneY", 0),
                            {"_FloorRect", Type::Vector, {0, 0, 1000, 1000}}},
                           kPlanarScreen);
  planarScreen->quadDepthTest = true;
  out.push_back(planarScreen);
  auto sky = make(
      "Skybox/Gradient", ShaderLighting::Sky, BlendMode::Opaque,
      {color("_SkyColor", 0.32f, 0.52f, 0.86f, 1), color("_HorizonColor", 0.78f, 0.84f, 0.9f, 1),
       color("_GroundColor", 0.36f, 0.35f, 0.33f, 1), number("_Exposure", 1),
       number("_Rotation", 0)},
      kGradientSky);
  sky->depthWrite = false;
  sky->keywords = {"SKY_CLOUDS"};
  out.push_back(sky);
  // Water: two wave pictures sliding past each other (their offsets scrolled by the
  // scene), glossy so the sun glints on it.
  out.push_back(make("Water/Scroll", ShaderLighting::Lit, BlendMode::Opaque,
                     {color("_Color", 0.15f, 0.35f, 0.5f, 1), texture("_MainTex"),
                      texture("_SpecTex"), number("_Glossiness", 0.85f)},
                     kWater));

  auto effect = [&](const char* name, std::vector<ShaderProperty> props, std::string code,
                    std::vector<std::string> keywords) {
    props.insert(props.begin(), texture("_MainTex"));
    auto e =
        make(name, ShaderLighting::Unlit, BlendMode::Opaque, std::move(props), std::move(code));
    e->cull = CullMode::Off;
    e->keywords = std::move(keywords);
    out.push_back(e);
  };
  effect("Hidden/Bloom",
         {texture("_BloomLevel", 0.0f), number("_Threshold", 0.8f), number("_Spread", 1)}, kBloom,
         {"BLOOM_BRIGHT", "BLOOM_DOWN", "BLOOM_UP"});
  effect("Hidden/SunShafts",
         {texture("_CameraDepthTexture", 0.0f),
          {"_SunPosition", Type::Vector, {0.5f, 0.5f, 1, 0}},
          number("_MaxRadius", 0.75f),
          number("_BlurStep", 0.04f)},
         kSunShafts, {"SHAFTS_MASK"});
  effect("Hidden/FinalGather",
         {texture("_BloomUp", 0.0f),
          texture("_BloomLevel0", 0.0f),
          texture("_ShaftsMask", 0.0f),
          number("_BloomSpread", 1),
          {"_ShaftsSun", Type::Vector, {0.5f, 0.5f, 1, 0}},
          number("_ShaftsStep", 0.075f)},
         kFinalGather, {"GATHER_BLOOM", "GATHER_SHAFTS"});
  auto gradingProps = [] {
    return std::vector<ShaderProperty>{color("_Color", 0, 0, 0, 1),
                                       number("_Contrast", 1),
                                       number("_Gamma", 1),
                                       number("_Exposure", 1),
                                       number("_VignetteIntensity", 0.5f),
                                       number("_Saturation", 1)};
  };
  effect("Hidden/Morvane/ColorGrading", gradingProps(),
         std::string("#define FINAL_GAMMA 1\n") + kGrade + kColorGrading,
         {"SaturN_ON", "SaturN_OFF", "Vignette_ON", "Vignette_OFF", "ACES_ON", "ACES_OFF"});
  auto finalProps = gradingProps();
  finalProps.insert(finalProps.begin(), {texture("_GatherTex", 0.0f), number("_BloomIntensity", 0),
                                         color("_ShaftsColor", 0, 0, 0, 1)});
  effect("Hidden/FinalBlend", std::move(finalProps), std::string(kGrade) + kFinalBlend,
         {"FINAL_BLOOM", "FINAL_SHAFTS", "FINAL_GRADING", "FINAL_GAMMA", "FINAL_SCALED",
          "SaturN_ON", "SaturN_OFF", "Vignette_ON", "Vignette_OFF", "ACES_ON", "ACES_OFF"});
  return out;
}

}  // namespace platform

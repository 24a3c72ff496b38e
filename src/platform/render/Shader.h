// How a material is drawn: lit or unlit surface, or sky; its blending, culling and queue;
// the properties it reads (with defaults); and optionally its own GLSL surface code.
// Shaders are assets (Assets::get<Shader>("Standard")); built-in ones come from
// installRenderAssets.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ShaderLighting {
  Lit,    ///< sun with shadows, lamps, ambient, fog
  Unlit,  ///< the surface colour as it is (fog still applies)
  Sky,    ///< drawn behind everything when a camera clears to the sky
};
enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class CullMode { Back, Front, Off };

struct ShaderProperty {
  enum class Type { Float, Color, Vector, Texture };
  std::string name;
  Type type = Type::Float;
  /// Float: [0]; Color and Vector: all four; Texture: the colour of the texture used when
  /// none is set (white or black).
  std::array<float, 4> defaultValue{0, 0, 0, 0};
};

class Shader {
 public:
  std::string name;
  ShaderLighting lighting = ShaderLighting::Lit;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthWrite = true;
  /// Draw order: lower queues first; below 2500 opaque (grouped by material and mesh so
  /// equal ones batch), from 2500 transparent, drawn back to front.
  int queue = 2000;
  std::vector<ShaderProperty> properties;
  /// GLSL defining `void surface(inout Surface s)` (Lit and Unlit) or `vec3 sky(vec3 dir)`
  /// (Sky). Every property is declared as a uniform of its name (textures also as
  /// NAME_ST, scale xy and offset zw); the vertex data arrive as vWorldPos, vNormal, vUV,
  /// and screenUV() gives the fragment's 0..1 screen position; sky code may also read
  /// uSunDir (the direction sunlight travels) and uSunColor. Surface has albedo, alpha,
  /// emission, normal, gloss (0..1) and specular (0..1). Enabled material keywords are
  /// #defined. In an image-effect pass vUV runs 0..1 over the screen.
  std::string code;
  /// The keywords the shader is built in variants for: each enabled one the material has
  /// is #defined and makes a program of its own (a software GL runs both sides of every
  /// branch, so switches are variants, not uniforms). Empty: every enabled keyword.
  std::vector<std::string> keywords;
  /// A viewport quad with this shader keeps the depth test against what its camera drew
  /// (its code may write gl_FragDepth), so it shows only where its surface is in front.
  bool quadDepthTest = false;
  /// Physically based: `surface` fills Surface's metallic, roughness and occlusion with the
  /// albedo and emission in linear light, and the lighting is GGX with Smith visibility and
  /// Schlick's Fresnel, the sky's reflection filtered by roughness and its diffuse light.
  bool physical = false;
  /// Physically based, but drawn with the classic one-sun shading (no sky light) when the
  /// quality asks for it: the scenes' own Standard materials, whose code has both.
  bool classicWhenAsked = false;

  const ShaderProperty* findProperty(std::string_view propertyName) const {
    for (const ShaderProperty& p : properties)
      if (p.name == propertyName) return &p;
    return nullptr;
  }
  bool transparent() const { return queue >= 2500; }
};

/// The shaders installRenderAssets adds: "Physical" (models' metallic-roughness materials;
/// also "Physical/DoubleSided", "Physical/Transparent", "Physical/TransparentDoubleSided"),
/// "Standard", "Unlit/Color", "Unlit/Texture",
/// "Transparent/Diffuse", "Unlit/Transparent", "Particles/Additive", "Particles/Alpha", "Reflective/Planar",
/// "Reflective/PlanarScreen" (a planar reflection laid over the screen),
/// "Skybox/Gradient", and the image-effect shaders "Hidden/Bloom", "Hidden/SunShafts" and
/// "Hidden/Morvane/ColorGrading". Each call makes new instances.
std::vector<std::shared_ptr<Shader>> builtinShaders();
/// The process's one instance of the built-in shader `name` (the asset table holds the same
/// ones), or null.
std::shared_ptr<Shader> builtinShader(std::string_view name);

}  // namespace platform

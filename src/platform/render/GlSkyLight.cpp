// The sky's light for physically based materials: the camera's sky drawn into a cube map
// when it changes, then each mipmap level of a second cube filtered with the GGX lobe of
// its roughness (level 0 sharp, the last one rough), so a shader reads a reflection at
// any roughness, and the diffuse light around a normal, with one lookup each.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/GlBackendImpl.h"
#include "platform/render/GlPassTimes.h"

namespace platform {

using gl::api;

namespace {

// Each face's matrix (columns, as GL takes them) from a pixel's (ndc x, ndc y, 1) to the
// direction a cube map looks up there.
constexpr float kFaces[6][9] = {
    {0, 0, -1, 0, -1, 0, 1, 0, 0},   // +x
    {0, 0, 1, 0, -1, 0, -1, 0, 0},   // -x
    {1, 0, 0, 0, 0, 1, 0, 1, 0},     // +y
    {1, 0, 0, 0, 0, -1, 0, -1, 0},   // -y
    {1, 0, 0, 0, -1, 0, 0, 0, 1},    // +z
    {-1, 0, 0, 0, -1, 0, 0, 0, -1},  // -z
};

// Importance-sampled GGX around each direction (taking view = normal, as split-sum
// filtering does), reading a blurrier level of the source where a sample stands for more
// of the sphere than one texel, so few samples give no speckles.
const char* const kFilterFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform samplerCube uSource;
uniform mat3 uFace;
uniform float uRoughness;
uniform float uSourceSize;
const float kPi = 3.14159265;
const int kSamples = 48;
float radicalInverse(uint bits) {
  bits = (bits << 16u) | (bits >> 16u);
  bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
  bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
  bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
  bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
  return float(bits) * 2.3283064365386963e-10;
}
void main() {
  vec3 n = normalize(uFace * vec3(vNdc, 1.0));
  if (uRoughness < 0.01) {
    fragColor = vec4(textureLod(uSource, n, 0.0).rgb, 1.0);
    return;
  }
  vec3 up = abs(n.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
  vec3 t = normalize(cross(up, n));
  vec3 b = cross(n, t);
  float a = uRoughness * uRoughness;
  float a2 = a * a;
  float texelAngle = 4.0 * kPi / (6.0 * uSourceSize * uSourceSize);
  vec3 sum = vec3(0.0);
  float weight = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    vec2 xi = vec2((float(i) + 0.5) / float(kSamples), radicalInverse(uint(i)));
    float phi = 2.0 * kPi * xi.x;
    float cosT = sqrt((1.0 - xi.y) / (1.0 + (a2 - 1.0) * xi.y));
    float sinT = sqrt(max(1.0 - cosT * cosT, 0.0));
    vec3 h = t * (sinT * cos(phi)) + b * (sinT * sin(phi)) + n * cosT;
    vec3 l = 2.0 * dot(n, h) * h - n;
    float nl = dot(n, l);
    if (nl > 0.0) {
      float d = cosT * cosT * (a2 - 1.0) + 1.0;
      float pdf = a2 / (kPi * d * d) * 0.25;
      float sampleAngle = 1.0 / (float(kSamples) * pdf + 1e-4);
      float lod = max(0.5 * log2(sampleAngle / texelAngle) + 1.0, 0.0);
      sum += textureLod(uSource, l, lod).rgb * nl;
      weight += nl;
    }
  }
  fragColor = vec4(sum / max(weight, 1e-4), 1.0);
}
)";

void makeCube(GLuint& id, int size, int levels) {
  if (!id) api.GenTextures(1, &id);
  api.BindTexture(GL_TEXTURE_CUBE_MAP, id);
  for (int level = 0; level < levels; ++level) {
    const int s = std::max(1, size >> level);
    for (GLenum f = 0; f < 6; ++f)
      api.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, level, GL_RGBA8, s, s, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
  }
  api.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
  api.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, levels - 1);
  api.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  api.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
    api.TexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
}

}  // namespace

void GlBackend::Impl::updateSkyLight(const CameraView& v) {
  SkyLight& s = skyLight;
  const bool drawable = v.clear == CameraClear::Skybox || v.clear == CameraClear::SolidColor;
  const Material* sky =
      v.clear == CameraClear::Skybox && v.sky && v.sky->shader() &&
              v.sky->shader()->lighting == ShaderLighting::Sky
          ? v.sky
          : nullptr;
  const Vec3 sunDir = v.sun.present ? v.sun.direction : Vec3{0, -1, 0};
  const Vec3 sunColor = v.sun.present ? v.sun.color : Vec3{};
  bool stale = !s.valid || s.size != skyLightSize;
  if (drawable && !stale) {
    const bool changed = s.sky != sky || (sky && s.skyVersion != sky->version()) ||
                         (sky && (s.sunDir != sunDir || s.sunColor != sunColor)) ||
                         (!sky && s.clear != v.clearColor);
    // A sky that turns a little every frame is drawn again a few times a second, not every
    // frame; a new sky at once.
    stale = changed && (s.sky != sky || frame >= s.drawnFrame + 20);
  }
  if (stale && (drawable || !s.valid)) {
    if (!s.filterProgram) {
      std::string error;
      s.filterProgram = gl::link(glsl::kFullScreenVertex, kFilterFragment, error);
      if (!s.filterProgram) {
        logError("sky light filter does not build: " + error);
        return;
      }
      s.filterFace = api.GetUniformLocation(s.filterProgram, "uFace");
      s.filterRoughness = api.GetUniformLocation(s.filterProgram, "uRoughness");
      s.filterSource = api.GetUniformLocation(s.filterProgram, "uSource");
      s.filterSourceSize = api.GetUniformLocation(s.filterProgram, "uSourceSize");
      api.GenFramebuffers(1, &s.fbo);
    }
    const int size = std::max(8, skyLightSize);
    const int rawLevels = 1 + static_cast<int>(std::floor(std::log2(size)));
    // Down to 4 x 4: the roughest lobe is wide enough there.
    const int levels = std::max(2, rawLevels - 2);
    if (s.size != size) {
      makeCube(s.raw, size, rawLevels);
      makeCube(s.filtered, size, levels);
      s.size = size;
      s.levels = levels;
    }
    s.sky = sky;
    s.skyVersion = sky ? sky->version() : 0;
    s.sunDir = sunDir;
    s.sunColor = sunColor;
    s.clear = v.clearColor;
    s.drawnFrame = frame;
    s.valid = true;
    ++s.updates;

    api.BindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    api.Disable(GL_DEPTH_TEST);
    api.Disable(GL_BLEND);
    api.Disable(GL_CULL_FACE);
    api.DepthMask(GL_FALSE);
    Program* p = sky ? program(*sky->shader(), sky->keywords(), false) : nullptr;
    api.Viewport(0, 0, size, size);
    for (GLenum f = 0; f < 6; ++f) {
      api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, s.raw, 0);
      if (p) {
        useProgram(*p, *sky);
        if (p->skyRay >= 0) api.UniformMatrix3fv(p->skyRay, 1, GL_FALSE, kFaces[f]);
        drawFullScreenTriangle();
      } else {
        api.ClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
        api.Clear(GL_COLOR_BUFFER_BIT);
      }
    }
    // The camera's own sky draw takes its view rays again.
    if (p) p->frameStamp = 0;
    api.ActiveTexture(GL_TEXTURE0 + kSkyUnit);
    api.BindTexture(GL_TEXTURE_CUBE_MAP, s.raw);
    api.GenerateMipmap(GL_TEXTURE_CUBE_MAP);
    api.UseProgram(s.filterProgram);
    api.Uniform1i(s.filterSource, kSkyUnit);
    api.Uniform1f(s.filterSourceSize, static_cast<float>(size));
    for (int level = 0; level < levels; ++level) {
      const int ls = std::max(1, size >> level);
      api.Viewport(0, 0, ls, ls);
      api.Uniform1f(s.filterRoughness, static_cast<float>(level) / static_cast<float>(levels - 1));
      for (GLenum f = 0; f < 6; ++f) {
        api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                 GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, s.filtered, level);
        api.UniformMatrix3fv(s.filterFace, 1, GL_FALSE, kFaces[f]);
        drawFullScreenTriangle();
      }
    }
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    api.DepthMask(GL_TRUE);
    api.Enable(GL_DEPTH_TEST);
    passtimes::mark("sky light (drawn and filtered)");
  }
  api.ActiveTexture(GL_TEXTURE0 + kSkyUnit);
  api.BindTexture(GL_TEXTURE_CUBE_MAP, s.filtered);
  api.ActiveTexture(GL_TEXTURE0);
}

void GlBackend::Impl::releaseSkyLight() {
  SkyLight& s = skyLight;
  if (s.raw) api.DeleteTextures(1, &s.raw);
  if (s.filtered) api.DeleteTextures(1, &s.filtered);
  if (s.fbo) api.DeleteFramebuffers(1, &s.fbo);
  if (s.filterProgram) api.DeleteProgram(s.filterProgram);
  s = SkyLight{};
}

}  // namespace platform

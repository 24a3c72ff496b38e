#include "platform/render/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/RenderGlobals.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

using gl::api;

constexpr int kMaxLamps = 16;
// Texture units: materials take 0..7, the shadow map sits above them.
constexpr int kShadowUnit = 8;

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUV = aUV;
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  vUV = p * 0.5 + 0.5;
  vWorldPos = vec3(0.0);
  vNormal = vec3(0.0, 0.0, -1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
void main() {
  vUV = aUV;
  vWorldPos = vec3(0.0);
  vNormal = vec3(0.0, 0.0, -1.0);
  gl_Position = vec4(aPosition.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

constexpr const char* kSurfacePrelude = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
out vec4 fragColor;
uniform vec2 uScreenSize;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#if CARPARK_LAMPS > 0
uniform vec4 uLampPos[CARPARK_LAMPS];
uniform vec4 uLampColor[CARPARK_LAMPS];
uniform vec4 uLampDir[CARPARK_LAMPS];
#endif
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowBias;
uniform vec4 uFog;
vec2 screenUV() { return gl_FragCoord.xy / uScreenSize; }
struct Surface {
  vec3 albedo;
  float alpha;
  vec3 emission;
  vec3 normal;
  float gloss;
  float specular;
};
)";

constexpr const char* kSurfaceMain = R"(
// The variant's shadow: 0 none, 1 one filtered lookup, 2 four (a softer edge). Chosen
// when the program is built, since a software GL runs both sides of every branch.
float sunShadow(vec3 n) {
#if CARPARK_SHADOW == 0
  return 1.0;
#else
  vec4 sp = uShadowMatrix * vec4(vWorldPos + n * uShadowBias, 1.0);
  vec3 p = sp.xyz / sp.w * 0.5 + 0.5;
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) *
                 step(p.z, 1.0);
#if CARPARK_SHADOW == 2
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - 0.0008));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - 0.0008));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - 0.0008));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - 0.0008));
  s *= 0.25;
#else
  float s = texture(uShadowMap, vec3(p.xy, p.z - 0.0008));
#endif
  return mix(1.0, mix(0.35, 1.0, s), inside);
#endif
}
void main() {
  Surface s;
  s.albedo = vec3(1.0);
  s.alpha = 1.0;
  s.emission = vec3(0.0);
  vec3 n0 = normalize(vNormal);
  if (!gl_FrontFacing) n0 = -n0;
  s.normal = n0;
  s.gloss = 0.0;
  s.specular = 0.0;
  surface(s);
  vec3 color;
#ifdef CARPARK_LIT
  vec3 n = normalize(s.normal);
  vec3 v = normalize(uCameraPos - vWorldPos);
  float shininess = mix(8.0, 256.0, clamp(s.gloss, 0.0, 1.0));
  // Schlick's stand-in for pow(x, n): a software GL spends far less on a division.
  vec3 diffuse = uAmbient * (0.8 + 0.2 * n.y);
  vec3 spec = vec3(0.0);
  vec3 l = -uSunDir;
  float ndl = max(dot(n, l), 0.0);
  float sh = sunShadow(n) * step(1e-4, ndl);
  diffuse += uSunColor * (ndl * sh);
  float x = max(dot(n, normalize(l + v)), 0.0);
  spec += uSunColor * ((x / (shininess - shininess * x + x)) * sh);
#if CARPARK_LAMPS > 0
  // A fixed number of slots per program (unused ones are black), so the loop unrolls.
  // Lamps light diffusely only: their highlights cost more than they show.
  for (int i = 0; i < CARPARK_LAMPS; ++i) {
    vec3 d = uLampPos[i].xyz - vWorldPos;
    float dist = length(d);
    vec3 ld = d / max(dist, 1e-4);
    float att = clamp(1.0 - dist / uLampColor[i].w, 0.0, 1.0);
    att *= att;
    float cone = smoothstep(uLampDir[i].w, mix(uLampDir[i].w, 1.0, 0.2), dot(-ld, uLampDir[i].xyz));
    att *= uLampPos[i].w > 1.5 ? cone : 1.0;
    diffuse += uLampColor[i].rgb * (max(dot(n, ld), 0.0) * att);
  }
#endif
  color = s.albedo * diffuse + spec * s.specular + s.emission;
#else
  color = s.albedo + s.emission;
#endif
#if CARPARK_FOG
  float fd = length(uCameraPos - vWorldPos) * uFog.a;
  color = mix(uFog.rgb, color, exp(-fd * fd));
#endif
  fragColor = vec4(color, s.alpha);
}
)";

constexpr const char* kSkyPrelude = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
)";

constexpr const char* kSkyMain = R"(
void main() {
  vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - uCameraPos);
  fragColor = vec4(sky(dir), 1.0);
}
)";

constexpr const char* kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

constexpr const char* kScreenFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uMode;
void main() {
  vec4 t = vec4(1.0);
  if (uMode == 1) t = texture(uTexture, vec2(vUV.x, 1.0 - vUV.y));
  if (uMode == 2) t = vec4(1.0, 1.0, 1.0, texture(uTexture, vec2(vUV.x, 1.0 - vUV.y)).a);
  fragColor = t * vColor;
}
)";

GLuint compile(GLenum type, const std::string& source, std::string& error) {
  GLuint s = api.CreateShader(type);
  const char* text = source.c_str();
  api.ShaderSource(s, 1, &text, nullptr);
  api.CompileShader(s);
  GLint ok = 0;
  api.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    api.GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    api.DeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const std::string& vertex, const std::string& fragment, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    api.DeleteShader(vs);
    return 0;
  }
  GLuint p = api.CreateProgram();
  api.AttachShader(p, vs);
  api.AttachShader(p, fs);
  api.LinkProgram(p);
  api.DeleteShader(vs);
  api.DeleteShader(fs);
  GLint ok = 0;
  api.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    api.GetProgramInfoLog(p, sizeof log, nullptr, log);
    error = log;
    api.DeleteProgram(p);
    return 0;
  }
  return p;
}

bool validIdentifier(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

void setMatrix(GLint loc, const Mat4& m) {
  if (loc >= 0) api.UniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}
void setVec3(GLint loc, Vec3 v) {
  if (loc >= 0) api.Uniform3f(loc, v.x, v.y, v.z);
}

// What a lit program is built for: lamp slots (0, 1, 2, 4, 8 or 16), the shadow lookup
// (0 none, 1 hard, 2 soft) and fog.
struct Variant {
  int lamps = 0;
  int shadow = 0;
  bool fog = false;
};

}  // namespace

struct GlBackend::Impl {
  struct PropertySlot {
    std::string name;
    ShaderProperty::Type type;
    GLint location = -1;
    GLint stLocation = -1;
    std::array<float, 4> fallback{};
    int unit = 0;
  };
  struct Program {
    GLuint id = 0;
    ShaderLighting lighting = ShaderLighting::Lit;
    GLint viewProj = -1, screenSize = -1, cameraPos = -1, sunDir = -1, sunColor = -1, ambient = -1,
          lampPos = -1, lampColor = -1, lampDir = -1, shadowMap = -1, shadowMatrix = -1,
          shadowBias = -1, fog = -1, invViewProj = -1;
    std::vector<PropertySlot> properties;
    uint64_t frameStamp = 0;
    int lampSlots = 0;
  };
  struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
  };
  struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    uint64_t version = 0;
    GLuint id = 0;
    int levels = 1;
  };
  struct GpuTarget {
    std::weak_ptr<RenderTexture> owner;
    uint64_t version = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct Scratch {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  std::map<std::pair<const Shader*, std::string>, Program> programs;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  std::unordered_map<const RenderTexture*, GpuTarget> targets;
  std::set<const Shader*> reportedFailures;
  Program depthProgram;
  GLuint screenProgram = 0;
  GLint screenSizeLoc = -1, screenTexLoc = -1, screenModeLoc = -1;
  GLuint instanceBuffer = 0;
  GLuint emptyVao = 0;
  GLuint screenVao = 0, screenVbo = 0;
  GLuint quadVao = 0, quadVbo = 0;
  GLuint whiteTexture = 0, blackTexture = 0;
  // Shadow maps are used in turn, so one camera's shadow pass never has to wait for an
  // earlier camera's draw that still reads the map before it.
  static constexpr int kShadowMaps = 3;
  GLuint shadowFbos[kShadowMaps] = {}, shadowTextures[kShadowMaps] = {};
  int shadowSizes[kShadowMaps] = {};
  int shadowTurn = 0;
  GLuint shadowTexture = 0;
  Scratch scratch[2];
  // Multisampled drawing of the screen: drawn here, resolved into the window before the
  // screen layer (0 samples draws straight into the window).
  int samples = 0;
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  int msaaWidth = 0, msaaHeight = 0, msaaSamples = 0;
  bool msaaResolved = true;

  GLuint screenFbo() const { return samples > 0 && msaaFbo ? msaaFbo : 0; }

  void ensureMsaa() {
    if (samples <= 0) return;
    if (msaaFbo && msaaWidth == screenWidth && msaaHeight == screenHeight && msaaSamples == samples)
      return;
    if (!msaaFbo) {
      api.GenFramebuffers(1, &msaaFbo);
      api.GenRenderbuffers(1, &msaaColor);
      api.GenRenderbuffers(1, &msaaDepth);
    }
    msaaWidth = screenWidth;
    msaaHeight = screenHeight;
    msaaSamples = samples;
    api.BindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    api.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, msaaWidth, msaaHeight);
    api.BindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    api.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, msaaWidth,
                                       msaaHeight);
    api.BindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logWarning("Multisampling with " + std::to_string(samples) +
                 " samples is not available; drawing without");
      samples = 0;
    }
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void resolveMsaa() {
    if (msaaResolved) return;
    msaaResolved = true;
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    api.BlitFramebuffer(0, 0, msaaWidth, msaaHeight, 0, 0, msaaWidth, msaaHeight,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  std::vector<float> instanceData;
  int screenWidth = 1, screenHeight = 1;
  uint64_t frame = 0;
  uint64_t cameraStamp = 0;
  int drawCalls = 0;
  int textureLimit = 0;
  // Frame-wide values of the camera being drawn.
  const CameraView* view = nullptr;
  Mat4 viewProj, shadowMatrix;
  bool shadowOn = false;
  float shadowBias = 0.05f;
  int targetWidth = 1, targetHeight = 1;

  GLuint makeSolidTexture(uint8_t v) {
    GLuint t = 0;
    api.GenTextures(1, &t);
    api.BindTexture(GL_TEXTURE_2D, t);
    uint8_t px[4] = {v, v, v, 255};
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
  }

  void locateCommon(Program& p) {
    auto loc = [&](const char* n) { return api.GetUniformLocation(p.id, n); };
    p.viewProj = loc("uViewProj");
    p.screenSize = loc("uScreenSize");
    p.cameraPos = loc("uCameraPos");
    p.sunDir = loc("uSunDir");
    p.sunColor = loc("uSunColor");
    p.ambient = loc("uAmbient");
    p.lampPos = loc("uLampPos");
    p.lampColor = loc("uLampColor");
    p.lampDir = loc("uLampDir");
    p.shadowMap = loc("uShadowMap");
    p.shadowMatrix = loc("uShadowMatrix");
    p.shadowBias = loc("uShadowBias");
    p.fog = loc("uFog");
    p.invViewProj = loc("uInvViewProj");
  }

  // A program for `shader` with `keywords`; `fullScreen` draws a screen-filling triangle
  // instead of meshes (image-effect passes). nullptr when it does not build.
  Program* program(const Shader& shader, const std::set<std::string, std::less<>>& keywords,
                   bool fullScreen, Variant variant = Variant{}, bool quad = false) {
    fullScreen = fullScreen || quad;
    if (shader.lighting != ShaderLighting::Lit || fullScreen) variant.lamps = variant.shadow = 0;
    std::string key = (quad         ? "#quad#"
                       : fullScreen ? "#fullscreen#"
                                    : "#") +
                      std::to_string(variant.lamps) + "#" + std::to_string(variant.shadow) +
                      (variant.fog ? "#fog" : "");
    for (const std::string& k : keywords) key += "|" + k;
    auto found = programs.find({&shader, key});
    if (found != programs.end()) return found->second.id ? &found->second : nullptr;

    std::string declarations;
    int unit = 0;
    Program p;
    p.lighting = shader.lighting;
    for (const ShaderProperty& prop : shader.properties) {
      if (!validIdentifier(prop.name)) continue;
      switch (prop.type) {
        case ShaderProperty::Type::Float:
          declarations += "uniform float " + prop.name + ";\n";
          break;
        case ShaderProperty::Type::Color:
        case ShaderProperty::Type::Vector:
          declarations += "uniform vec4 " + prop.name + ";\n";
          break;
        case ShaderProperty::Type::Texture:
          declarations +=
              "uniform sampler2D " + prop.name + ";\nuniform vec4 " + prop.name + "_ST;\n";
          break;
      }
      PropertySlot slot;
      slot.name = prop.name;
      slot.type = prop.type;
      slot.fallback = prop.defaultValue;
      if (prop.type == ShaderProperty::Type::Texture) slot.unit = unit < 8 ? unit++ : 7;
      p.properties.push_back(slot);
    }
    std::string defines = "#define CARPARK_LAMPS " + std::to_string(variant.lamps) +
                          "\n#define CARPARK_SHADOW " + std::to_string(variant.shadow) +
                          "\n#define CARPARK_FOG " + (variant.fog ? "1" : "0") + "\n";
    p.lampSlots = variant.lamps;
    for (const std::string& k : keywords)
      if (validIdentifier(k)) defines += "#define " + k + " 1\n";
    std::string vertex, fragment;
    if (shader.lighting == ShaderLighting::Sky) {
      vertex = kFullScreenVertex;
      fragment =
          "#version 330 core\n" + defines + kSkyPrelude + declarations + shader.code + kSkyMain;
    } else {
      vertex = quad ? kQuadVertex : fullScreen ? kFullScreenVertex : kMeshVertex;
      if (shader.lighting == ShaderLighting::Lit && !fullScreen)
        defines += "#define CARPARK_LIT 1\n";
      fragment = "#version 330 core\n" + defines + kSurfacePrelude + declarations + shader.code +
                 kSurfaceMain;
    }
    std::string error;
    p.id = link(vertex, fragment, error);
    if (!p.id) {
      if (reportedFailures.insert(&shader).second)
        logError("Shader '" + shader.name + "' does not build: " + error);
      programs[{&shader, key}] = p;
      return nullptr;
    }
    locateCommon(p);
    api.UseProgram(p.id);
    for (PropertySlot& slot : p.properties) {
      slot.location = api.GetUniformLocation(p.id, slot.name.c_str());
      if (slot.type == ShaderProperty::Type::Texture) {
        slot.stLocation = api.GetUniformLocation(p.id, (slot.name + "_ST").c_str());
        if (slot.location >= 0) api.Uniform1i(slot.location, slot.unit);
      }
    }
    if (p.shadowMap >= 0) api.Uniform1i(p.shadowMap, kShadowUnit);
    auto [it, inserted] = programs.emplace(std::make_pair(&shader, key), p);
    (void)inserted;
    return &it->second;
  }

  GpuMesh* mesh(const std::shared_ptr<Mesh>& m) {
    GpuMesh& g = meshes[m.get()];
    if (g.vao && g.owner.lock() == m && g.version == m->version()) return &g;
    if (!g.vao) {
      api.GenVertexArrays(1, &g.vao);
      api.GenBuffers(1, &g.vbo);
      api.GenBuffers(1, &g.ibo);
    }
    g.owner = m;
    g.version = m->version();
    std::vector<float> data;
    data.reserve(m->vertices.size() * 8);
    for (size_t i = 0; i < m->vertices.size(); ++i) {
      Vec3 p = m->vertices[i];
      Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3::up();
      Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2{};
      data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Indices past the vertices would read outside the buffer; drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(m->indices.size());
    const uint32_t count = static_cast<uint32_t>(m->vertices.size());
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
      if (a < count && b < count && c < count)
        indices.insert(indices.end(), {a, b, c});
      else
        indices.insert(indices.end(), {0, 0, 0});
    }
    api.BindVertexArray(g.vao);
    api.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                   data.data(), GL_STATIC_DRAW);
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    api.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    api.EnableVertexAttribArray(0);
    api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    api.EnableVertexAttribArray(1);
    api.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(3 * sizeof(float)));
    api.EnableVertexAttribArray(2);
    api.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(6 * sizeof(float)));
    for (GLuint i = 3; i < 7; ++i) {
      api.EnableVertexAttribArray(i);
      api.VertexAttribDivisor(i, 1);
    }
    api.BindVertexArray(0);
    return &g;
  }

  GLuint texture(const std::shared_ptr<const Texture>& t) {
    if (!t || t->width() <= 0 || t->height() <= 0 ||
        t->pixels().size() < static_cast<size_t>(t->width()) * t->height() * 4)
      return 0;
    GpuTexture& g = textures[t.get()];
    if (!g.id || g.owner.lock() != t || g.version != t->version()) {
      if (!g.id) api.GenTextures(1, &g.id);
      g.owner = t;
      g.version = t->version();
      api.BindTexture(GL_TEXTURE_2D, g.id);
      // Rows go in bottom first so that v = 0 is the picture's bottom edge.
      const int w = t->width(), h = t->height();
      std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4);
      for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * w * 4],
                    &t->pixels()[static_cast<size_t>(h - 1 - y) * w * 4],
                    static_cast<size_t>(w) * 4);
      api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     flipped.data());
      api.GenerateMipmap(GL_TEXTURE_2D);
      api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      g.levels = 1 + static_cast<int>(std::floor(std::log2(std::max(w, h))));
    }
    api.BindTexture(GL_TEXTURE_2D, g.id);
    // The quality's texture limit skips the largest mipmap levels.
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(textureLimit, g.levels - 1));
    return g.id;
  }

  GpuTarget* target(const std::shared_ptr<RenderTexture>& rt) {
    GpuTarget& g = targets[rt.get()];
    if (g.fbo && g.owner.lock() == rt && g.version == rt->version()) return &g;
    if (!g.fbo) {
      api.GenFramebuffers(1, &g.fbo);
      api.GenTextures(1, &g.color);
    }
    if (g.depth) {
      api.DeleteRenderbuffers(1, &g.depth);
      g.depth = 0;
    }
    g.owner = rt;
    g.version = rt->version();
    g.width = rt->width();
    g.height = rt->height();
    api.BindTexture(GL_TEXTURE_2D, g.color);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
    if (rt->depthBits() > 0) {
      api.GenRenderbuffers(1, &g.depth);
      api.BindRenderbuffer(GL_RENDERBUFFER, g.depth);
      api.RenderbufferStorage(GL_RENDERBUFFER,
                              rt->depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              g.width, g.height);
      api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    }
    if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      logError("Render texture '" + rt->name() + "' cannot be drawn into");
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return &g;
  }

  void ensureScratch(Scratch& s, int w, int h) {
    if (s.fbo && s.width == w && s.height == h) return;
    if (!s.fbo) {
      api.GenFramebuffers(1, &s.fbo);
      api.GenTextures(1, &s.color);
      api.GenRenderbuffers(1, &s.depth);
    }
    s.width = w;
    s.height = h;
    api.BindTexture(GL_TEXTURE_2D, s.color);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.BindRenderbuffer(GL_RENDERBUFFER, s.depth);
    api.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    api.BindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The next shadow map in turn, made `size` pixels square; returns its framebuffer.
  GLuint nextShadowMap(int size) {
    shadowTurn = (shadowTurn + 1) % kShadowMaps;
    GLuint& shadowFbo = shadowFbos[shadowTurn];
    shadowTexture = shadowTextures[shadowTurn];
    if (shadowFbo && shadowSizes[shadowTurn] == size) return shadowFbo;
    if (!shadowFbo) {
      api.GenFramebuffers(1, &shadowFbo);
      api.GenTextures(1, &shadowTextures[shadowTurn]);
      shadowTexture = shadowTextures[shadowTurn];
    }
    shadowSizes[shadowTurn] = size;
    api.BindTexture(GL_TEXTURE_2D, shadowTexture);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                   GL_FLOAT, nullptr);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    api.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    api.DrawBuffer(GL_NONE);
    api.ReadBuffer(GL_NONE);
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return shadowFbo;
  }

  // The value of a property: the material's, else the render-wide one, else the default.
  std::array<float, 4> value(const Material& m, const PropertySlot& slot) const {
    auto& own = m.values();
    if (auto it = own.find(slot.name); it != own.end()) return it->second;
    if (view && view->globals) {
      auto& g = view->globals->values;
      if (auto it = g.find(slot.name); it != g.end()) return it->second;
    }
    return slot.fallback;
  }

  void bindMaterial(Program& p, const Material& m) {
    for (const PropertySlot& slot : p.properties) {
      if (slot.type != ShaderProperty::Type::Texture) {
        if (slot.location < 0) continue;
        auto v = value(m, slot);
        if (slot.type == ShaderProperty::Type::Float)
          api.Uniform1f(slot.location, v[0]);
        else
          api.Uniform4f(slot.location, v[0], v[1], v[2], v[3]);
        continue;
      }
      MaterialTexture t = m.getTexture(slot.name);
      if (t.empty() && view && view->globals) {
        auto& g = view->globals->textures;
        if (auto it = g.find(slot.name); it != g.end()) t = it->second;
      }
      GLuint id = 0;
      if (t.picture) id = texture(t.picture);
      if (t.renderTexture) id = target(t.renderTexture)->color;
      if (!id) id = slot.fallback[0] > 0.5f ? whiteTexture : blackTexture;
      api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
      api.BindTexture(GL_TEXTURE_2D, id);
      if (slot.stLocation >= 0)
        api.Uniform4f(slot.stLocation, t.scale.x, t.scale.y, t.offset.x, t.offset.y);
    }
    api.ActiveTexture(GL_TEXTURE0);
  }

  // Camera-wide uniforms, once per program per camera.
  void bindFrame(Program& p) {
    if (p.frameStamp == cameraStamp) return;
    p.frameStamp = cameraStamp;
    const CameraView& v = *view;
    setMatrix(p.viewProj, viewProj);
    setMatrix(p.invViewProj, viewProj.inverse());
    if (p.screenSize >= 0)
      api.Uniform2f(p.screenSize, static_cast<float>(targetWidth),
                    static_cast<float>(targetHeight));
    setVec3(p.cameraPos, v.position);
    Vec3 sunDir = v.sun.present ? v.sun.direction : Vec3{0, -1, 0};
    setVec3(p.sunDir, sunDir);
    setVec3(p.sunColor, v.sun.present ? v.sun.color : Vec3{});
    setVec3(p.ambient, {v.ambient.r, v.ambient.g, v.ambient.b});
    if (p.fog >= 0) api.Uniform4f(p.fog, v.fogColor.r, v.fogColor.g, v.fogColor.b, v.fogDensity);
    const int n = std::min(static_cast<int>(v.lamps.size()), p.lampSlots);
    if (p.lampSlots > 0 && p.lampPos >= 0) {
      // Slots past the lamps stay black with a tiny reach, so they add nothing.
      float pos[kMaxLamps * 4] = {}, col[kMaxLamps * 4] = {}, dir[kMaxLamps * 4] = {};
      for (int i = n; i < p.lampSlots; ++i) col[i * 4 + 3] = 1e-3f;
      for (int i = 0; i < n; ++i) {
        const LampItem& l = v.lamps[static_cast<size_t>(i)];
        float type = l.type == LightType::Spot ? 2.0f : 1.0f;
        float* a = pos + i * 4;
        float* b = col + i * 4;
        float* c = dir + i * 4;
        a[0] = l.position.x, a[1] = l.position.y, a[2] = l.position.z, a[3] = type;
        b[0] = l.color.x, b[1] = l.color.y, b[2] = l.color.z, b[3] = l.range;
        c[0] = l.direction.x, c[1] = l.direction.y, c[2] = l.direction.z, c[3] = l.spotCos;
      }
      api.Uniform4fv(p.lampPos, p.lampSlots, pos);
      if (p.lampColor >= 0) api.Uniform4fv(p.lampColor, p.lampSlots, col);
      if (p.lampDir >= 0) api.Uniform4fv(p.lampDir, p.lampSlots, dir);
    }
    setMatrix(p.shadowMatrix, shadowMatrix);
    if (p.shadowBias >= 0) api.Uniform1f(p.shadowBias, shadowBias);
  }

  void applyState(const Shader& s, bool invert) {
    switch (s.blend) {
      case BlendMode::Opaque:
        api.Disable(GL_BLEND);
        break;
      case BlendMode::AlphaBlend:
        api.Enable(GL_BLEND);
        api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        api.Enable(GL_BLEND);
        api.BlendFunc(GL_ONE, GL_ONE);
        break;
    }
    api.DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (s.cull == CullMode::Off) {
      api.Disable(GL_CULL_FACE);
    } else {
      api.Enable(GL_CULL_FACE);
      bool back = (s.cull == CullMode::Back) != invert;
      api.CullFace(back ? GL_BACK : GL_FRONT);
    }
  }

  // Instanced draws of `items` (sorted so equal material and mesh are adjacent).
  void drawItems(const std::vector<DrawItem>& items, bool depthOnly) {
    if (items.empty()) return;
    instanceData.resize(items.size() * 16);
    for (size_t i = 0; i < items.size(); ++i)
      std::memcpy(&instanceData[i * 16], items[i].model.m, 16 * sizeof(float));
    api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                   instanceData.data(), GL_STREAM_DRAW);
    Program* current = nullptr;
    const Material* bound = nullptr;
    // Programs come with 0, 1, 2, 4, 8 or 16 lamp slots; the fewest that hold the lamps.
    int lampSlots = 0;
    const int lamps = view ? std::min(static_cast<int>(view->lamps.size()), kMaxLamps) : 0;
    while (lampSlots < lamps) lampSlots = lampSlots == 0 ? 1 : lampSlots * 2;
    for (size_t i = 0; i < items.size();) {
      const DrawItem& first = items[i];
      size_t j = i + 1;
      while (j < items.size() && items[j].mesh == first.mesh && items[j].subMesh == first.subMesh &&
             (depthOnly || items[j].material == first.material))
        ++j;
      const size_t count = j - i;
      const size_t start = i;
      i = j;
      Mesh::SubMesh part = first.mesh->subMesh(first.subMesh);
      if (part.indexCount == 0) continue;
      Program* p = &depthProgram;
      if (!depthOnly) {
        const Shader* shader = first.material->shader().get();
        Variant variant;
        variant.lamps = lampSlots;
        variant.shadow = shadowOn && first.receiveShadows ? (view->sun.soft ? 2 : 1) : 0;
        variant.fog = view->fogDensity > 0.0f;
        p = shader ? program(*shader, first.material->keywords(), false, variant) : nullptr;
        if (!p) continue;
        if (p != current) {
          api.UseProgram(p->id);
          bindFrame(*p);
          current = p;
          bound = nullptr;
        }
        if (bound != first.material) {
          applyState(*shader, view->invertCulling);
          bindMaterial(*p, *first.material);
          bound = first.material;
        }
      } else if (current != p) {
        api.UseProgram(p->id);
        current = p;
      }
      GpuMesh* g = mesh(first.mesh);
      api.BindVertexArray(g->vao);
      api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      for (GLuint k = 0; k < 4; ++k)
        api.VertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                reinterpret_cast<void*>((start * 16 + k * 4) * sizeof(float)));
      api.DrawElementsInstanced(
          GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<void*>(part.firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(count));
      ++drawCalls;
    }
    api.BindVertexArray(0);
  }

  void shadowPass(const CameraView& v) {
    shadowOn = false;
    if (!v.sun.present || !v.sun.shadows || v.shadowCasters.empty()) return;
    const GLuint fbo = nextShadowMap(v.shadowResolution);
    // An orthographic box along the sun around the part of the view nearest the camera,
    // snapped to whole shadow-map texels so the edges do not crawl as the camera moves.
    const float radius = v.shadowDistance * 0.5f;
    Vec3 centre = v.position + v.forward * radius;
    Quat rotation = Quat::lookRotation(
        v.sun.direction, std::fabs(v.sun.direction.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Mat4 lightView = Mat4::view({0, 0, 0}, rotation);
    Vec3 c = lightView.multiplyPoint(centre);
    const float texel = 2.0f * radius / static_cast<float>(v.shadowResolution);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float depthReach = radius * 4.0f + 100.0f;
    Mat4 projection = Mat4::orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                         -c.z - depthReach, -c.z + depthReach);
    shadowMatrix = projection * lightView;
    shadowBias = texel * 1.5f;
    api.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    api.Viewport(0, 0, v.shadowResolution, v.shadowResolution);
    api.DepthMask(GL_TRUE);
    api.Clear(GL_DEPTH_BUFFER_BIT);
    // Both sides go into the map: open shapes (a wall made of a quad) must cast too.
    api.Disable(GL_CULL_FACE);
    api.Disable(GL_BLEND);
    api.Enable(GL_POLYGON_OFFSET_FILL);
    api.PolygonOffset(1.5f, 3.0f);
    api.UseProgram(depthProgram.id);
    setMatrix(depthProgram.viewProj, shadowMatrix);
    drawItems(v.shadowCasters, true);
    api.Disable(GL_POLYGON_OFFSET_FILL);
    api.ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    api.BindTexture(GL_TEXTURE_2D, shadowTexture);
    api.ActiveTexture(GL_TEXTURE0);
    shadowOn = true;
  }

  void drawSky(const CameraView& v) {
    if (!v.sky || !v.sky->shader() || v.sky->shader()->lighting != ShaderLighting::Sky) return;
    Program* p = program(*v.sky->shader(), v.sky->keywords(), false);
    if (!p) return;
    api.UseProgram(p->id);
    bindFrame(*p);
    bindMaterial(*p, *v.sky);
    api.Enable(GL_DEPTH_TEST);
    api.Disable(GL_BLEND);
    api.Disable(GL_CULL_FACE);
    api.DepthMask(GL_FALSE);
    api.BindVertexArray(emptyVao);
    api.DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    api.DepthMask(GL_TRUE);
  }

  // One image-effect pass: `source` through `pass` into the bound framebuffer.
  void effectPass(const Material& pass, GLuint source) {
    if (!pass.shader()) return;
    Program* p = program(*pass.shader(), pass.keywords(), true);
    if (!p) return;
    api.UseProgram(p->id);
    bindFrame(*p);
    bindMaterial(*p, pass);
    for (const PropertySlot& slot : p->properties)
      if (slot.name == "_MainTex") {
        api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
        api.BindTexture(GL_TEXTURE_2D, source);
        if (slot.stLocation >= 0) api.Uniform4f(slot.stLocation, 1, 1, 0, 0);
        api.ActiveTexture(GL_TEXTURE0);
      }
    api.Disable(GL_DEPTH_TEST);
    api.Disable(GL_BLEND);
    api.Disable(GL_CULL_FACE);
    api.BindVertexArray(emptyVao);
    api.DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    api.Enable(GL_DEPTH_TEST);
  }

  // Frees the GPU copies of meshes, pictures and render textures nobody holds any more.
  void collectGarbage() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.owner.expired()) {
        api.DeleteVertexArrays(1, &it->second.vao);
        api.DeleteBuffers(1, &it->second.vbo);
        api.DeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        api.DeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = targets.begin(); it != targets.end();) {
      if (it->second.owner.expired()) {
        api.DeleteFramebuffers(1, &it->second.fbo);
        api.DeleteTextures(1, &it->second.color);
        if (it->second.depth) api.DeleteRenderbuffers(1, &it->second.depth);
        it = targets.erase(it);
      } else {
        ++it;
      }
    }
  }
};

GlBackend::GlBackend(gl::ProcLoader loader) : impl_(std::make_unique<Impl>()) {
  std::string missing = gl::load(loader);
  if (!missing.empty()) throw std::runtime_error("OpenGL function " + missing + " is missing");
  Impl& d = *impl_;
  std::string error;
  d.depthProgram.id = link(kMeshVertex, kDepthFragment, error);
  if (!d.depthProgram.id) throw std::runtime_error("shadow program: " + error);
  d.depthProgram.viewProj = api.GetUniformLocation(d.depthProgram.id, "uViewProj");
  d.screenProgram = link(kScreenVertex, kScreenFragment, error);
  if (!d.screenProgram) throw std::runtime_error("screen program: " + error);
  d.screenSizeLoc = api.GetUniformLocation(d.screenProgram, "uScreen");
  d.screenTexLoc = api.GetUniformLocation(d.screenProgram, "uTexture");
  d.screenModeLoc = api.GetUniformLocation(d.screenProgram, "uMode");
  api.GenBuffers(1, &d.instanceBuffer);
  api.GenVertexArrays(1, &d.emptyVao);
  api.GenVertexArrays(1, &d.screenVao);
  api.GenBuffers(1, &d.screenVbo);
  api.BindVertexArray(d.screenVao);
  api.BindBuffer(GL_ARRAY_BUFFER, d.screenVbo);
  const GLsizei stride = 8 * sizeof(float);
  api.EnableVertexAttribArray(0);
  api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  api.EnableVertexAttribArray(1);
  api.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
  api.EnableVertexAttribArray(2);
  api.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
  api.BindVertexArray(0);
  api.GenVertexArrays(1, &d.quadVao);
  api.GenBuffers(1, &d.quadVbo);
  api.BindVertexArray(d.quadVao);
  api.BindBuffer(GL_ARRAY_BUFFER, d.quadVbo);
  api.EnableVertexAttribArray(0);
  api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  api.EnableVertexAttribArray(2);
  api.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
  api.BindVertexArray(0);
  d.whiteTexture = d.makeSolidTexture(255);
  d.blackTexture = d.makeSolidTexture(0);
  // Our triangles wind clockwise seen from the front in the left-handed world; the view
  // matrix mirrors z, which leaves them clockwise on screen too.
  api.FrontFace(GL_CW);
  api.Enable(GL_DEPTH_TEST);
  api.DepthFunc(GL_LEQUAL);
}

GlBackend::~GlBackend() {
  Impl& d = *impl_;
  if (!api.DeleteProgram) return;
  for (auto& [key, p] : d.programs)
    if (p.id) api.DeleteProgram(p.id);
  for (auto& [m, g] : d.meshes) {
    api.DeleteVertexArrays(1, &g.vao);
    api.DeleteBuffers(1, &g.vbo);
    api.DeleteBuffers(1, &g.ibo);
  }
  for (auto& [t, g] : d.textures) api.DeleteTextures(1, &g.id);
  for (auto& [t, g] : d.targets) {
    api.DeleteFramebuffers(1, &g.fbo);
    api.DeleteTextures(1, &g.color);
    if (g.depth) api.DeleteRenderbuffers(1, &g.depth);
  }
  for (auto& s : d.scratch)
    if (s.fbo) {
      api.DeleteFramebuffers(1, &s.fbo);
      api.DeleteTextures(1, &s.color);
      api.DeleteRenderbuffers(1, &s.depth);
    }
  for (int i = 0; i < Impl::kShadowMaps; ++i)
    if (d.shadowFbos[i]) {
      api.DeleteFramebuffers(1, &d.shadowFbos[i]);
      api.DeleteTextures(1, &d.shadowTextures[i]);
    }
  api.DeleteProgram(d.depthProgram.id);
  api.DeleteProgram(d.screenProgram);
  api.DeleteBuffers(1, &d.instanceBuffer);
  api.DeleteBuffers(1, &d.screenVbo);
  api.DeleteVertexArrays(1, &d.emptyVao);
  api.DeleteVertexArrays(1, &d.screenVao);
  api.DeleteVertexArrays(1, &d.quadVao);
  api.DeleteBuffers(1, &d.quadVbo);
  if (d.msaaFbo) {
    api.DeleteFramebuffers(1, &d.msaaFbo);
    api.DeleteRenderbuffers(1, &d.msaaColor);
    api.DeleteRenderbuffers(1, &d.msaaDepth);
  }
  api.DeleteTextures(1, &d.whiteTexture);
  api.DeleteTextures(1, &d.blackTexture);
}

std::string GlBackend::describe() const {
  auto str = [](GLenum e) {
    const GLubyte* s = api.GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

void GlBackend::setSamples(int samples) {
  impl_->samples = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

int GlBackend::drawCalls() const {
  return impl_->drawCalls;
}

void GlBackend::beginFrame(int width, int height) {
  Impl& d = *impl_;
  d.screenWidth = std::max(1, width);
  d.screenHeight = std::max(1, height);
  d.drawCalls = 0;
  ++d.frame;
  d.ensureMsaa();
  d.msaaResolved = d.samples <= 0;
  // Cameras draw over one another; what none of them covers starts black.
  if (d.samples > 0) {
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    api.ClearColor(0, 0, 0, 1);
    api.Clear(GL_COLOR_BUFFER_BIT);
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, d.screenFbo());
  api.Viewport(0, 0, d.screenWidth, d.screenHeight);
  api.DepthMask(GL_TRUE);
  api.ClearColor(0, 0, 0, 1);
  api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::drawCamera(const CameraView& v) {
  Impl& d = *impl_;
  d.view = &v;
  ++d.cameraStamp;
  d.textureLimit = v.textureLimit;
  d.viewProj = v.projection * v.view;
  d.shadowPass(v);

  GLuint finalFbo = d.screenFbo();
  int w = d.screenWidth, h = d.screenHeight;
  if (v.target) {
    Impl::GpuTarget* t = d.target(v.target);
    finalFbo = t->fbo;
    w = t->width;
    h = t->height;
  }
  d.targetWidth = w;
  d.targetHeight = h;
  const bool effects = !v.effects.empty();
  if (effects) {
    d.ensureScratch(d.scratch[0], w, h);
    if (v.clear == CameraClear::Depth || v.clear == CameraClear::Nothing) {
      // The passes read the picture so far, so start from what is in the target.
      api.BindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo);
      api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, d.scratch[0].fbo);
      api.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, effects ? d.scratch[0].fbo : finalFbo);
  api.Viewport(0, 0, w, h);
  api.DepthMask(GL_TRUE);
  api.Enable(GL_DEPTH_TEST);
  GLbitfield clear = 0;
  if (v.clear == CameraClear::Skybox || v.clear == CameraClear::SolidColor) {
    api.ClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, v.clearColor.a);
    clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (v.clear == CameraClear::Depth) {
    clear |= GL_DEPTH_BUFFER_BIT;
  }
  if (clear) api.Clear(clear);

  // Opaque first, then the sky only where they left the far plane (so a covered pixel is
  // never shaded twice), then the see-through ones over both.
  auto firstTransparent = std::find_if(v.items.begin(), v.items.end(),
                                       [](const DrawItem& it) { return it.queue >= 2500; });
  const std::vector<DrawItem> opaque(v.items.begin(), firstTransparent);
  const std::vector<DrawItem> transparent(firstTransparent, v.items.end());
  d.drawItems(opaque, false);
  if (v.clear == CameraClear::Skybox) d.drawSky(v);
  d.drawItems(transparent, false);
  api.DepthMask(GL_TRUE);
  api.Disable(GL_BLEND);

  if (effects) {
    GLuint source = d.scratch[0].color;
    for (size_t i = 0; i < v.effects.size(); ++i) {
      const bool last = i + 1 == v.effects.size();
      Impl::Scratch& out = d.scratch[(i + 1) % 2];
      if (!last) d.ensureScratch(out, w, h);
      api.BindFramebuffer(GL_FRAMEBUFFER, last ? finalFbo : out.fbo);
      api.Viewport(0, 0, w, h);
      d.effectPass(*v.effects[i], source);
      source = out.color;
    }
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  d.view = nullptr;
}

void GlBackend::drawViewportQuad(const CameraView& v, const Material& material,
                                 const std::array<Vec3, 4>& corners,
                                 const std::array<Vec2, 4>& uvs) {
  Impl& d = *impl_;
  Impl::Program* p = d.program(*material.shader(), material.keywords(), false, Variant{}, true);
  if (!p) return;
  d.view = &v;
  ++d.cameraStamp;
  d.viewProj = v.projection * v.view;
  int w = d.screenWidth, h = d.screenHeight;
  GLuint fbo = d.screenFbo();
  if (v.target) {
    Impl::GpuTarget* t = d.target(v.target);
    fbo = t->fbo;
    w = t->width;
    h = t->height;
  }
  d.targetWidth = w;
  d.targetHeight = h;
  float data[6 * 5];
  int k = 0;
  for (int i : {0, 1, 2, 0, 2, 3}) {
    data[k++] = corners[static_cast<size_t>(i)].x;
    data[k++] = corners[static_cast<size_t>(i)].y;
    data[k++] = 0.0f;
    data[k++] = uvs[static_cast<size_t>(i)].x;
    data[k++] = uvs[static_cast<size_t>(i)].y;
  }
  api.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  api.Viewport(0, 0, w, h);
  api.UseProgram(p->id);
  d.bindFrame(*p);
  d.applyState(*material.shader(), false);
  api.Disable(GL_CULL_FACE);
  api.Disable(GL_DEPTH_TEST);
  d.bindMaterial(*p, material);
  api.BindVertexArray(d.quadVao);
  api.BindBuffer(GL_ARRAY_BUFFER, d.quadVbo);
  api.BufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STREAM_DRAW);
  api.DrawArrays(GL_TRIANGLES, 0, 6);
  ++d.drawCalls;
  api.BindVertexArray(0);
  api.Enable(GL_DEPTH_TEST);
  api.DepthMask(GL_TRUE);
  api.Disable(GL_BLEND);
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  d.view = nullptr;
}

void GlBackend::drawScreen(const DrawList2D& list, int width, int height) {
  Impl& d = *impl_;
  d.resolveMsaa();
  if (list.quads.empty()) return;
  width = std::max(1, width);
  height = std::max(1, height);
  std::vector<float> vertices;
  vertices.reserve(list.quads.size() * 6 * 8);
  for (const Quad2D& q : list.quads)
    for (int corner : {0, 1, 2, 0, 2, 3})
      vertices.insert(vertices.end(),
                      {q.corners[corner].x, q.corners[corner].y, q.uvs[corner].x, q.uvs[corner].y,
                       q.color.r, q.color.g, q.color.b, q.color.a});
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  api.Viewport(0, 0, width, height);
  api.Disable(GL_DEPTH_TEST);
  api.Disable(GL_CULL_FACE);
  api.DepthMask(GL_FALSE);
  api.Enable(GL_BLEND);
  api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  api.UseProgram(d.screenProgram);
  api.Uniform2f(d.screenSizeLoc, static_cast<float>(width), static_cast<float>(height));
  api.Uniform1i(d.screenTexLoc, 0);
  api.BindVertexArray(d.screenVao);
  api.BindBuffer(GL_ARRAY_BUFFER, d.screenVbo);
  api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
  api.ActiveTexture(GL_TEXTURE0);
  // Runs of quads with the same picture, mode and clip go in one draw.
  const int saveLimit = d.textureLimit;
  d.textureLimit = 0;
  for (size_t i = 0; i < list.quads.size();) {
    const Quad2D& q = list.quads[i];
    size_t j = i + 1;
    while (j < list.quads.size() && list.quads[j].texture == q.texture &&
           list.quads[j].alphaOnly == q.alphaOnly &&
           std::equal(std::begin(q.clip), std::end(q.clip), std::begin(list.quads[j].clip)))
      ++j;
    GLuint id = q.texture ? d.texture(q.texture) : 0;
    api.Uniform1i(d.screenModeLoc, id ? (q.alphaOnly ? 2 : 1) : 0);
    api.BindTexture(GL_TEXTURE_2D, id ? id : d.whiteTexture);
    if (q.clip[2] >= 0 && q.clip[3] >= 0) {
      api.Enable(GL_SCISSOR_TEST);
      // Clip rectangles are given from the top; GL counts from the bottom.
      api.Scissor(static_cast<GLint>(q.clip[0]),
                  static_cast<GLint>(static_cast<float>(height) - q.clip[1] - q.clip[3]),
                  static_cast<GLsizei>(q.clip[2]), static_cast<GLsizei>(q.clip[3]));
    } else {
      api.Disable(GL_SCISSOR_TEST);
    }
    api.DrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), static_cast<GLsizei>((j - i) * 6));
    ++d.drawCalls;
    i = j;
  }
  d.textureLimit = saveLimit;
  api.Disable(GL_SCISSOR_TEST);
  api.Disable(GL_BLEND);
  api.Enable(GL_DEPTH_TEST);
  api.DepthMask(GL_TRUE);
  api.BindVertexArray(0);
}

void GlBackend::endFrame() {
  Impl& d = *impl_;
  d.resolveMsaa();
  if (d.frame % 60 == 0) d.collectGarbage();
}

bool GlBackend::readScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& d = *impl_;
  width = d.screenWidth;
  height = d.screenHeight;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  api.ReadBuffer(GL_BACK);
  api.PixelStorei(GL_PACK_ALIGNMENT, 1);
  api.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * row],
                &raw[static_cast<size_t>(height - 1 - y) * row], row);
  return true;
}

}  // namespace platform

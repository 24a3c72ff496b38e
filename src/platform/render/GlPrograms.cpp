// Building programs: each shader's code between the backend's preludes, one program per
// variant (lamp slots, shadow lookup, fog, keywords), and binding a material's values.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/GeneratedCache.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlBackendImpl.h"
#include "platform/render/RenderGlobals.h"

namespace platform {

using gl::api;

namespace {

// Whether `object` compiled or linked; when not, its log goes to `error` and it is deleted.
bool built(GLuint object, GLenum status, PFNGLGETSHADERIVPROC getStatus,
           PFNGLGETSHADERINFOLOGPROC getLog, PFNGLDELETESHADERPROC destroy, std::string& error) {
  GLint ok = 0;
  getStatus(object, status, &ok);
  if (ok) return true;
  // A longer log is cut to fit, and the GL ends it with a null.
  char log[2048] = {};
  getLog(object, sizeof log, nullptr, log);
  error = log;
  destroy(object);
  return false;
}

// Every shader is written once, for desktop GLSL 3.30; WebGL 2 reads the same code as
// GLSL ES 3.00 once its first line says so and it names the precision it needs.
std::string forThisTarget(const std::string& source) {
#ifdef __EMSCRIPTEN__
  constexpr std::string_view desktop = "#version 330 core";
  if (source.compare(0, desktop.size(), desktop) != 0) return source;
  return "#version 300 es\n"
         "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
         "precision highp sampler2DShadow;\nprecision highp samplerCube;\n" +
         source.substr(desktop.size());
#else
  return source;
#endif
}

// Returns 0 with the log in `error` when the code does not compile; otherwise the caller owns the
// shader object and must delete it.
GLuint compile(GLenum type, const std::string& code, std::string& error) {
  GLuint s = api.CreateShader(type);
  const std::string source = forThisTarget(code);
  const char* text = source.c_str();
  api.ShaderSource(s, 1, &text, nullptr);
  api.CompileShader(s);
  return built(s, GL_COMPILE_STATUS, api.GetShaderiv, api.GetShaderInfoLog, api.DeleteShader, error)
             ? s
             : 0;
}

// Property names and keywords are pasted into GLSL source, so one that is not a plain ASCII
// identifier would break the whole shader. "_MainTex" passes; "2Sided", "Main Tex" and an empty
// name do not.
bool validIdentifier(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// State shared by all program building in the process. `formats` stays -1 until programFile()
// first gets past its checks for a directory and the optional functions, and the driver text is
// read at the same moment because both need a current context.
struct ProgramCache {
  std::mutex mutex;
  std::filesystem::path dir;
  int formats = -1;  // asked of the driver with the first program
  std::string driver;
  int fromCache = 0;
  int compiled = 0;
};
ProgramCache& programCache() {
  static ProgramCache c;
  return c;
}

// Programs are named by what they were built from and by the driver that built them, so
// another driver (or version) never reads one; a binary the driver refuses is built again.
std::filesystem::path programFile(const std::string& vertex, const std::string& fragment) {
  ProgramCache& c = programCache();
  // An empty path means no caching for this program; link() tests for it before it reads, hints or
  // writes.
  if (c.dir.empty() || !gl::optionalApi.ProgramBinary || !gl::optionalApi.GetProgramBinary ||
      !gl::optionalApi.ProgramParameteri)
    return {};
  if (c.formats < 0) {
    GLint n = 0;
    api.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &n);
    c.formats = n;
    auto text = [](GLenum what) {
      const auto* s = reinterpret_cast<const char*>(api.GetString(what));
      return std::string(s ? s : "");
    };
    c.driver = text(GL_VENDOR) + "\n" + text(GL_RENDERER) + "\n" + text(GL_VERSION);
  }
  if (c.formats <= 0) return {};
  uint64_t h = 1469598103934665603ull;
  const std::string* parts[] = {&c.driver, &vertex, &fragment};
  for (const std::string* part : parts) {
    for (unsigned char ch : *part) h = (h ^ ch) * 1099511628211ull;
    // Mixes in a mark after each part, so that moving text from the end of one part to the start
    // of the next changes the hash: "ab" + "c" and "a" + "bc" get different names.
    h = (h ^ 0xff) * 1099511628211ull;
  }
  char name[24];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
  return generatedCacheFile(c.dir, "programs", name, 1);
}

// Reads the layout keepProgram() writes: the binary format number first, then the driver's bytes.
// A file that is missing, or has nothing after the format, gives 0, and link() then compiles from
// source.
GLuint programFromCache(const std::filesystem::path& file) {
  auto kept = readGenerated(file);
  if (!kept || kept->size() <= sizeof(GLenum)) return 0;
  GLenum format = 0;
  std::memcpy(&format, kept->data(), sizeof format);
  GLuint p = api.CreateProgram();
  gl::optionalApi.ProgramBinary(p, format, kept->data() + sizeof format,
                                static_cast<GLsizei>(kept->size() - sizeof format));
  GLint ok = 0;
  api.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  api.DeleteProgram(p);
  return 0;
}

// Failing to get a binary is no error: the program in hand still works, and the next run simply
// compiles it again.
void keepProgram(const std::filesystem::path& file, GLuint p) {
  GLint length = 0;
  api.GetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<uint8_t> bytes(sizeof(GLenum) + static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  gl::optionalApi.GetProgramBinary(p, length, &written, &format, bytes.data() + sizeof format);
  if (written <= 0) return;
  std::memcpy(bytes.data(), &format, sizeof format);
  // The driver may write fewer bytes than the length it announced, so the unused tail is dropped
  // before saving.
  bytes.resize(sizeof format + static_cast<size_t>(written));
  writeGenerated(file, bytes);
}

}  // namespace

void GlBackend::setProgramCacheDir(std::filesystem::path dir) {
  std::lock_guard lock(programCache().mutex);
  programCache().dir = std::move(dir);
}
int GlBackend::programBinaryFormats() {
  // Reads as 0 while the driver has not been asked yet, hiding the internal -1.
  return std::max(0, programCache().formats);
}
int GlBackend::programsFromCache() {
  return programCache().fromCache;
}
int GlBackend::programsCompiled() {
  return programCache().compiled;
}

// Tries the cached binary first and compiles both stages otherwise. The caller owns the returned
// program; 0 means failure, with the compile or link log in `error`.
GLuint gl::link(const std::string& vertex, const std::string& fragment, std::string& error) {
  const std::filesystem::path file = programFile(vertex, fragment);
  if (!file.empty())
    if (GLuint p = programFromCache(file)) {
      ++programCache().fromCache;
      return p;
    }
  // Counted before compiling, so builds that fail are included.
  ++programCache().compiled;
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    api.DeleteShader(vs);
    return 0;
  }
  GLuint p = api.CreateProgram();
  if (!file.empty()) gl::optionalApi.ProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  api.AttachShader(p, vs);
  api.AttachShader(p, fs);
  api.LinkProgram(p);
  // Deleting an attached shader only marks it; the GL frees it once the program goes too, so no
  // handles need to be kept.
  api.DeleteShader(vs);
  api.DeleteShader(fs);
  if (!built(p, GL_LINK_STATUS, api.GetProgramiv, api.GetProgramInfoLog, api.DeleteProgram, error))
    return 0;
  if (!file.empty()) keepProgram(file, p);
  return p;
}

// A uniform that the variant does not declare, or that the GLSL compiler dropped as unused, gets
// location -1. Code that sets these values can test for that, as effectPass() does with mainTexel.
void GlBackend::Impl::locateCommon(Program& p) {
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
  p.skyRay = loc("uSkyRay");
  p.mainTexel = loc("uMainTexel");
  p.skyCube = loc("uSkyCube");
  p.skyLods = loc("uSkyLods");
}

// Finds or builds the program for a shader and variant, returning null when it does not build. The
// lookup uses the shader's address, not its contents, so editing a Shader in place does not by
// itself lead to a rebuild here.
GlBackend::Impl::Program* GlBackend::Impl::program(
    const Shader& shader, const std::set<std::string, std::less<>>& keywords, bool fullScreen,
    Variant variant, bool quad) {
  fullScreen = fullScreen || quad;
  // Lamps and shadows matter only to lit meshes. Zeroing them elsewhere lets draws that differ
  // only in those counts share one program.
  if (shader.lighting != ShaderLighting::Lit || fullScreen) variant.lamps = variant.shadow = 0;
  // A lit mesh with 4 lamps, shadow 1, fog and keyword FOO gets "#4#1#fog|FOO"; a quad with no
  // extras gets "#quad#0#0". Anything that changes the generated source has to show up in this
  // key, or two variants would share a program.
  std::string key = (quad         ? "#quad#"
                     : fullScreen ? "#fullscreen#"
                                  : "#") +
                    std::to_string(variant.lamps) + "#" + std::to_string(variant.shadow) +
                    (variant.fog ? "#fog" : "") + (variant.classic ? "#classic" : "");
  // Only the keywords the shader is built for make variants (all, when it names none), so
  // a stray keyword on a material costs no extra program.
  auto variantKeyword = [&](const std::string& k) {
    if (shader.keywords.empty()) return true;
    for (const std::string& own : shader.keywords)
      if (own == k) return true;
    return false;
  };
  // The set is sorted, so the same keywords give the same key whatever order they were enabled in.
  for (const std::string& k : keywords)
    if (variantKeyword(k)) key += "|" + k;
  auto found = programs.find({&shader, key});
  // An entry with id 0 records a build that failed, so a broken shader is not compiled again on
  // each draw.
  if (found != programs.end()) return found->second.id ? &found->second : nullptr;

  std::string declarations;
  int unit = 0;
  Program p;
  p.lighting = shader.lighting;
  for (const ShaderProperty& prop : shader.properties) {
    // A property skipped here gets neither a declaration nor a slot, so bindMaterial() does not
    // see it.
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
    // Texture slots take units 0 to 7 in declaration order; from the ninth on they share unit 7.
    if (prop.type == ShaderProperty::Type::Texture) slot.unit = unit < 8 ? unit++ : 7;
    p.properties.push_back(slot);
  }
  // These lines are placed after #version, which GLSL requires to come first, and before the
  // preludes and shader code, which can then test them.
  std::string defines = "#define CARPARK_LAMPS " + std::to_string(variant.lamps) +
                        "\n#define CARPARK_SHADOW " + std::to_string(variant.shadow) +
                        "\n#define CARPARK_FOG " + (variant.fog ? "1" : "0") + "\n";
  p.lampSlots = variant.lamps;
  for (const std::string& k : keywords)
    if (validIdentifier(k) && variantKeyword(k)) defines += "#define " + k + " 1\n";
  std::string vertex, fragment;
  if (shader.lighting == ShaderLighting::Sky) {
    vertex = glsl::kFullScreenVertex;
    fragment = "#version 330 core\n" + defines + glsl::kSkyPrelude + declarations + shader.code +
               glsl::kSkyMain;
  } else {
    vertex = quad ? glsl::kQuadVertex : fullScreen ? glsl::kFullScreenVertex : glsl::kMeshVertex;
    if (shader.lighting == ShaderLighting::Lit && !fullScreen) defines += "#define CARPARK_LIT 1\n";
    // The classic variant leaves this out even for a physical shader, which is why it is part of
    // the key.
    if (shader.physical && !variant.classic) defines += "#define CARPARK_PHYSICAL 1\n";
    fragment = "#version 330 core\n" + defines + glsl::kSurfacePrelude + declarations +
               shader.code + glsl::kSurfaceMain;
  }
  std::string error;
  p.id = gl::link(vertex, fragment, error);
  if (!p.id) {
    // The insert succeeds only the first time, so a shader is logged once even when several of its
    // variants fail.
    if (reportedFailures.insert(&shader).second)
      logError("Shader '" + shader.name + "' does not build: " + error);
    programs[{&shader, key}] = p;
    return nullptr;
  }
  locateCommon(p);
  // Uniform1i writes to the program in use, so this must come before the sampler units are set.
  // Those values stay with the program, so setting them once here is enough for later draws.
  api.UseProgram(p.id);
  for (PropertySlot& slot : p.properties) {
    slot.location = api.GetUniformLocation(p.id, slot.name.c_str());
    if (slot.type == ShaderProperty::Type::Texture) {
      slot.stLocation = api.GetUniformLocation(p.id, (slot.name + "_ST").c_str());
      if (slot.location >= 0) api.Uniform1i(slot.location, slot.unit);
    }
  }
  // A sampler left unset reads unit 0, which belongs to the first material texture, so these two
  // are pointed at their own units.
  if (p.shadowMap >= 0) api.Uniform1i(p.shadowMap, kShadowUnit);
  if (p.skyCube >= 0) api.Uniform1i(p.skyCube, kSkyUnit);
  auto [it, inserted] = programs.emplace(std::make_pair(&shader, key), p);
  (void)inserted;
  return &it->second;
}

// The material's own value wins, then the current view's globals, then the default from the
// shader's property. Without a current view the globals are skipped.
std::array<float, 4> GlBackend::Impl::value(const Material& m, const PropertySlot& slot) const {
  auto& own = m.values();
  if (auto it = own.find(slot.name); it != own.end()) return it->second;
  if (view && view->globals) {
    auto& g = view->globals->values;
    if (auto it = g.find(slot.name); it != g.end()) return it->second;
  }
  return slot.fallback;
}

void GlBackend::Impl::bindMaterial(Program& p, const Material& m) {
  for (const PropertySlot& slot : p.properties) {
    if (slot.type != ShaderProperty::Type::Texture) {
      // The program has no such active uniform, so looking the value up would be wasted work.
      if (slot.location < 0) continue;
      auto v = value(m, slot);
      if (slot.type == ShaderProperty::Type::Float)
        api.Uniform1f(slot.location, v[0]);
      else
        api.Uniform4f(slot.location, v[0], v[1], v[2], v[3]);
      continue;
    }
    MaterialTexture t = m.getTexture(slot.name);
    // Globals fill in only where the material has no texture, and they bring their own scale and
    // offset along.
    if (t.empty() && view && view->globals) {
      auto& g = view->globals->textures;
      if (auto it = g.find(slot.name); it != g.end()) t = it->second;
    }
    // The slot's unit first: making a GPU copy binds it to the active unit, which must not
    // be an earlier slot's.
    api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
    GLuint id = 0;
    if (t.picture) id = texture(t.picture);
    // When both kinds are set, the render texture replaces the picture.
    if (t.renderTexture) id = target(t.renderTexture)->color;
    // With nothing to show, the property's default picks a plain texture: a first component of 1
    // gives white, while 0 or exactly 0.5 gives black.
    if (!id) id = slot.fallback[0] > 0.5f ? whiteTexture : blackTexture;
    api.BindTexture(GL_TEXTURE_2D, id);
    if (slot.stLocation >= 0)
      api.Uniform4f(slot.stLocation, t.scale.x, t.scale.y, t.offset.x, t.offset.y);
  }
  // Leaves unit 0 active, so a later bind that does not choose a unit cannot disturb a higher
  // slot.
  api.ActiveTexture(GL_TEXTURE0);
}

// The program is made current first because the uniform calls in bindMaterial() write to whichever
// program is in use. A caller that wants to override a material texture, as effectPass() does, has
// to do so after this returns.
void GlBackend::Impl::useProgram(Program& p, const Material& material) {
  api.UseProgram(p.id);
  bindFrame(p);
  bindMaterial(p, material);
}

}  // namespace platform

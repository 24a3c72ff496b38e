// The GL backend's private state, shared by its source files and included by nobody else:
// the program cache, the GPU copies of meshes, pictures and render textures, the shadow
// maps, the screen's multisample buffer and the camera being drawn.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/GlBackend.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {

namespace glsl {

// The GLSL the backend wraps around each shader's own code (GlslSources.cpp).
extern const char* const kMeshVertex;
extern const char* const kFullScreenVertex;
extern const char* const kQuadVertex;
extern const char* const kDepthFragment;
extern const char* const kSurfacePrelude;
extern const char* const kSurfaceMain;
extern const char* const kSkyPrelude;
extern const char* const kSkyMain;
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;

}  // namespace glsl

namespace gl {

/// A linked program from two sources; 0 with the compiler's or linker's log in `error`.
GLuint link(const std::string& vertex, const std::string& fragment, std::string& error);

inline void setMatrix(GLint loc, const Mat4& m) {
  if (loc >= 0) api.UniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}
inline void setVec3(GLint loc, Vec3 v) {
  if (loc >= 0) api.Uniform3f(loc, v.x, v.y, v.z);
}

/// Filtering and wrapping of the texture bound to GL_TEXTURE_2D.
inline void setSampling(GLint minFilter, GLint magFilter, GLint wrap) {
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

/// One float vertex attribute of the bound vertex array, read from the bound buffer;
/// stride and offset count floats.
inline void floatAttribute(GLuint index, GLint size, int stride, int offset) {
  api.EnableVertexAttribArray(index);
  api.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride * sizeof(float)),
                          reinterpret_cast<void*>(static_cast<size_t>(offset) * sizeof(float)));
}

}  // namespace gl

/// Copies `rows` rows of `rowBytes` each from `src` to `dst`, last row first: GL counts
/// rows from the bottom, pictures from the top.
inline void copyRowsFlipped(uint8_t* dst, const uint8_t* src, size_t rowBytes, int rows) {
  for (int y = 0; y < rows; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * rowBytes,
                src + static_cast<size_t>(rows - 1 - y) * rowBytes, rowBytes);
}

constexpr int kMaxLamps = 16;
// The anisotropic filtering extension's names (the same values in GL 4.6 and WebGL 2).
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
// Vertex attribute slots past the position, normal, uv (0..2) and the instance matrix (3..6).
constexpr GLuint kTangentAttribute = 7;
constexpr GLuint kUv2Attribute = 8;
constexpr GLuint kColorAttribute = 9;
// Texture units: materials take 0..7, the shadow map sits above them.
constexpr int kShadowUnit = 8;
// The sky's reflection cube for physically based materials.
constexpr int kSkyUnit = 9;

// What a lit program is built for: lamp slots (0, 1, 2, 4, 8 or 16), the shadow lookup
// (0 none, 1 hard, 2 soft), fog and the classic shading.
struct Variant {
  int lamps = 0;
  int shadow = 0;
  bool fog = false;
  // A physically based shader that can be drawn the classic way, drawn so.
  bool classic = false;
};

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
          shadowBias = -1, fog = -1, invViewProj = -1, mainTexel = -1, skyRay = -1, skyCube = -1,
          skyLods = -1;
    std::vector<PropertySlot> properties;
    uint64_t frameStamp = 0;
    int lampSlots = 0;
    // The camera lamps in its slots now (a mask over the view's lamps), and for which camera.
    uint32_t lampMask = 0;
    uint64_t lampStamp = 0;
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
    float anisotropy = 1.0f;
  };
  // A framebuffer with a colour texture and, when it has one, a depth renderbuffer (or a
  // depth texture that image effects can read).
  struct Framebuffer {
    GLuint fbo = 0, color = 0, depth = 0, depthTexture = 0;
    int width = 0, height = 0;
  };
  struct GpuTarget : Framebuffer {
    std::weak_ptr<RenderTexture> owner;
    uint64_t version = 0;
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
  // Scene pictures (colour and a depth texture) of cameras with image effects: the camera
  // draws there, its onCameraDrawn step may lay quads over it (with its depth), and then
  // the passes run into the camera's target. A camera drawn from inside another's step
  // takes a picture of its own.
  std::vector<Framebuffer> sceneTargets;
  std::vector<bool> sceneBusy;
  struct PendingEffects {
    const CameraView* view;
    size_t scene;
    GLuint finalFbo;
  };
  std::vector<PendingEffects> pendingEffects;
  // Pictures image-effect passes draw into, any size; busy while a later pass of the
  // camera still reads them.
  std::vector<Framebuffer> effectTargets;
  std::vector<bool> effectBusy;
  // The frame: when it is scaled or multisampled, screen cameras draw into an off-screen
  // picture at the render scale, multisampled when asked; it is then resolved (at its own
  // size: a multisampled copy may not scale) and scaled into the window, and the screen
  // layer is drawn over it in the window at full size. At full size without multisampling
  // cameras draw straight into the window (frameFbo is 0): drawing into a picture and
  // copying it over measured no faster per pass on the software GL, and the copy cost more.
  int samples = 0;
  float renderScale = 1.0f;
  GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
  GLuint plainFbo = 0, plainColor = 0;
  int frameWidth = 0, frameHeight = 0, frameSamples = -1;
  // The scene's picture has gone on into the window.
  bool scenePresented = true;
  // The sky as physically based materials see it: a cube map drawn from the camera's sky
  // (or its clear colour) when that changes, its levels filtered for roughness.
  struct SkyLight {
    GLuint raw = 0, filtered = 0, fbo = 0, filterProgram = 0;
    GLint filterFace = -1, filterRoughness = -1, filterSource = -1, filterSourceSize = -1;
    int size = 0, levels = 1;
    // What the cube was drawn from, to tell when to draw it again.
    const Material* sky = nullptr;
    uint64_t skyVersion = 0;
    Vec3 sunDir, sunColor;
    Color clear;
    uint64_t drawnFrame = 0;
    bool valid = false;
    int updates = 0;
  } skyLight;
  // Side of the sky cube, in pixels (a quality setting).
  int skyLightSize = 64;
  std::vector<float> instanceData;
  std::vector<uint32_t> lampMasks;
  int screenWidth = 1, screenHeight = 1;
  uint64_t frame = 0;
  uint64_t cameraStamp = 0;
  int drawCalls = 0;
  int textureLimit = 0;
  // Anisotropic filtering for mipmapped pictures, and the most the driver offers (1 when
  // it has no such extension: the setting then does nothing).
  float anisotropy = 1.0f;
  float maxAnisotropy = 1.0f;
  // Frame-wide values of the camera being drawn.
  const CameraView* view = nullptr;
  Mat4 viewProj, shadowMatrix;
  bool shadowOn = false;
  float shadowBias = 0.05f;
  int targetWidth = 1, targetHeight = 1;

  // Programs and their uniforms (GlPrograms.cpp, GlCameraUniforms.cpp).

  // A program for `shader` with `keywords`; `fullScreen` draws a screen-filling triangle
  // instead of meshes (image-effect passes), `quad` a quad given in viewport coordinates.
  // nullptr when it does not build.
  Program* program(const Shader& shader, const std::set<std::string, std::less<>>& keywords,
                   bool fullScreen, Variant variant = Variant{}, bool quad = false);
  void locateCommon(Program& p);
  // The value of a property: the material's, else the render-wide one, else the default.
  std::array<float, 4> value(const Material& m, const PropertySlot& slot) const;
  void bindMaterial(Program& p, const Material& m);
  // Camera-wide uniforms, once per program per camera.
  void bindFrame(Program& p);
  // The lamps of `mask` (bits over the view's lamps) into the program's slots.
  void bindLamps(Program& p, uint32_t mask);
  // The program with its camera-wide uniforms and `material`'s values, ready to draw.
  void useProgram(Program& p, const Material& material);

  // GPU copies of what the scene holds (GlUploads.cpp).
  GpuMesh* mesh(const std::shared_ptr<Mesh>& m);
  // 0 when the picture has no pixels.
  GLuint texture(const std::shared_ptr<const Texture>& t);
  GLuint makeSolidTexture(uint8_t v);
  // Frees the GPU copies of meshes, pictures and render textures nobody holds any more.
  void collectGarbage();
  static void release(const GpuMesh& g);
  static void release(const GpuTexture& g);
  static void release(const Framebuffer& f);

  // Framebuffers (GlTargets.cpp).
  GpuTarget* target(const std::shared_ptr<RenderTexture>& rt);
  // `depthTexture`: the depth goes into a texture image effects can sample.
  void ensureScratch(Framebuffer& s, int w, int h, bool depthTexture = false);
  // A free effect picture of w x h (colour only), marked busy; its index in effectTargets.
  size_t effectTarget(int w, int h);
  GLuint screenFbo() const { return frameFbo; }  // 0: the window
  bool fullScale() const { return frameWidth == screenWidth && frameHeight == screenHeight; }
  // Makes the frame's pictures the size of the screen at the render scale.
  void ensureFrame();
  void releaseFrame();
  // Resolves the frame and copies it into the window, once a frame; returns where the
  // screen layer draws (the window).
  GLuint presentScene();
  // Makes `v` the camera being drawn, so every program takes its uniforms anew.
  void beginCamera(const CameraView& v);
  // The framebuffer `v` draws into (its render texture or the screen); keeps its size.
  GLuint cameraTarget(const CameraView& v);

  // Drawing (GlDrawItems.cpp, GlShadows.cpp, GlFullScreen.cpp; the screen layer is
  // GlBackend::drawScreen in GlScreenLayer.cpp).
  void applyState(const Shader& s, bool invert);
  // Instanced draws of `items` (sorted so equal material and mesh are adjacent).
  void drawItems(const std::vector<DrawItem>& items, bool depthOnly);
  // The next shadow map in turn, made `size` pixels square; returns its framebuffer.
  GLuint nextShadowMap(int size);
  void shadowPass(const CameraView& v);
  void drawSky(const CameraView& v);
  // Brings the sky cube up to date with `v`'s sky and binds it (GlSkyLight.cpp).
  void updateSkyLight(const CameraView& v);
  void releaseSkyLight();
  // A free scene picture of w x h, marked busy; its index in sceneTargets.
  size_t sceneTarget(int w, int h);
  // The pending effects of `v`, or null when it has none waiting.
  PendingEffects* pendingFor(const CameraView& v);
  // The camera's image-effect passes over its scene picture, the last into `finalFbo`.
  void runEffects(const CameraView& v, const Framebuffer& scene, GLuint finalFbo, int w, int h);
  // A picture image-effect passes read: its texture and size.
  struct EffectPicture {
    GLuint id = 0;
    int width = 0, height = 0;
  };
  // One image-effect pass through `pass` into the bound framebuffer, over `previous` (the
  // last pass's picture) unless the pass names another; `named` are the pictures it may
  // read by property name.
  void effectPass(const ImageEffectPass& pass, EffectPicture previous,
                  const std::map<std::string, EffectPicture, std::less<>>& named);
  void drawFullScreenTriangle();
};

}  // namespace platform

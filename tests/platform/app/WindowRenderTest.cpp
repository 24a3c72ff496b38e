// The real window and GL backend (SDL's offscreen driver in the test environment): a lit
// scene is drawn where the camera looks, lamps and glowing materials visibly light, a
// camera can draw into a render texture, and --screenshot writes a PNG of the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Run.h"
#include "platform/app/Window.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "platform/render/Skybox.h"
#include "support/NeedsWindow.h"
#include "support/TempDir.h"
#include "support/World.h"

using namespace platform;

namespace {

struct Pixel {
  int r, g, b;
};

class WindowRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installRenderAssets(assets);
    try {
      window = &Window::open(world.engine(), WindowConfig{320, 180});
    } catch (const std::exception& e) {
      CARPARK_NO_WINDOW(e.what());
    }
    window->setCapture(true);
    SceneObject& cam = world.create("Camera");
    cam.transform().setPosition({0, 1, -5});
    camera = &cam.addComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->clearColor = Color::black();
  }

  std::shared_ptr<Material> material(const char* name) {
    auto m = assets.get<Material>(name);
    return std::make_shared<Material>(*m);
  }
  MeshRenderer& object(const char* mesh, std::shared_ptr<Material> m, Vec3 at,
                       Vec3 scale = Vec3::one()) {
    SceneObject& o = world.create(mesh);
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = assets.get<Mesh>(mesh);
    r.materials = {std::move(m)};
    return r;
  }
  Light& light(LightType type, Vec3 at, Vec3 euler = {}) {
    SceneObject& o = world.create("Light");
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    auto& l = o.addComponent<Light>();
    l.type = type;
    return l;
  }
  // Draws a frame and reads one pixel (x right, y down from the top left).
  Pixel pixel(int x, int y) {
    world.frames(1);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(window->lastFrame(rgba, w, h));
    if (x >= w || y >= h) return {-1, -1, -1};
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  Pixel centre() { return pixel(160, 90); }

  testsupport::World world;
  Assets assets;
  Window* window = nullptr;
  Camera* camera = nullptr;
};

TEST_F(WindowRenderTest, ARedBoxInFrontOfTheCameraFillsTheCentre) {
  auto red = std::make_shared<Material>(assets.get<Shader>("Unlit/Color"));
  red->setColor(Color::red());
  object("Box", red, {0, 1, 0});
  Pixel p = centre();
  EXPECT_GT(p.r, 250);
  EXPECT_LT(p.g, 5);
  EXPECT_LT(p.b, 5);
  Pixel corner = pixel(2, 2);
  EXPECT_LT(corner.r + corner.g + corner.b, 5);  // the clear colour
  EXPECT_EQ(Screen::of(world.engine()).width, 320);
}

// How many pixels along a row are neither the object's colour nor the background's.
int blendedPixels(const std::vector<uint8_t>& rgba, int width, int row) {
  int n = 0;
  for (int x = 0; x < width; ++x) {
    int r = rgba[(static_cast<size_t>(row) * width + x) * 4];
    if (r > 10 && r < 245) ++n;
  }
  return n;
}

TEST_F(WindowRenderTest, AntiAliasingSmoothsEdgesAndCanChangeWhileRunning) {
  auto red = std::make_shared<Material>(assets.get<Shader>("Unlit/Color"));
  red->setColor(Color::red());
  MeshRenderer& box = object("Box", red, {0, 1, 0});
  box.transform().setEulerAngles({0, 0, 30});  // slanted edges
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  auto edges = [&] {
    world.frames(1);
    EXPECT_TRUE(window->lastFrame(rgba, w, h));
    int n = 0;
    for (int row = 60; row < 120; row += 5) n += blendedPixels(rgba, w, row);
    return n;
  };
  const int hard = edges();
  Quality::of(world.engine()).antiAliasing = 4;
  world.frames(1);  // takes effect from the next frame
  const int smooth = edges();
  EXPECT_EQ(hard, 0);
  EXPECT_GT(smooth, 10);
  EXPECT_GT(centre().r, 250);  // the inside stays solid
}

TEST_F(WindowRenderTest, AScaledFrameFillsTheWindowUnderASharpScreenLayer) {
  // The scene at half the window's size each way, with and without multisampling: scaled
  // up it still fills the window where it should, and the screen layer over it keeps its
  // own pixels (a line one pixel wide stays one pixel wide).
  auto red = std::make_shared<Material>(assets.get<Shader>("Unlit/Color"));
  red->setColor(Color::red());
  object("Box", red, {0, 1, 0});
  ScreenLayers::of(world.engine()).layers.push_back([](Scene&, DrawList2D& list, Vec2) {
    Quad2D q;
    q.corners[0] = {40, 20};
    q.corners[1] = {41, 20};
    q.corners[2] = {41, 160};
    q.corners[3] = {40, 160};
    q.color = Color::white();
    list.quads.push_back(q);
  });
  Quality::of(world.engine()).renderScale = 0.5f;
  for (int samples : {0, 4}) {
    Quality::of(world.engine()).antiAliasing = samples;
    world.frames(1);  // takes effect from the next frame
    EXPECT_GT(centre().r, 240) << samples << " samples";
    const Pixel corner = pixel(2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 5) << samples << " samples";
    EXPECT_GT(pixel(40, 90).g, 250) << "the line, " << samples << " samples";
    EXPECT_LT(pixel(39, 90).g, 5) << "beside the line, " << samples << " samples";
    EXPECT_LT(pixel(41, 90).g, 5) << "beside the line, " << samples << " samples";
    // Scaled up with filtering, the box's upright edges blend into the black even without
    // multisampling (at full size they are hard).
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window->lastFrame(rgba, w, h));
    EXPECT_GT(blendedPixels(rgba, w, 90), 0) << samples << " samples";
    // The picture read back is this frame's, not an earlier one.
    red->setColor(Color::blue());
    EXPECT_GT(centre().b, 240) << samples << " samples";
    red->setColor(Color::red());
  }
}

TEST_F(WindowRenderTest, TheSunLightsTheFacesTurnedToIt) {
  object("Box", material("White"), {0, 1, 0}, {2, 2, 2});
  Light& sun = light(LightType::Directional, {}, {0, 0, 0});  // shining along +z, at the face
  Pixel lit = centre();
  sun.transform().setEulerAngles({0, 180, 0});  // from behind the box
  Pixel unlit = centre();
  EXPECT_GT(lit.r, unlit.r + 80);
  EXPECT_GT(unlit.r, 20);  // ambient light still shows the shape
}

TEST_F(WindowRenderTest, ALampLightsTheWallNearItAndGoesDarkWhenSwitchedOff) {
  object("Box", material("Grey"), {0, 1, 1}, {6, 6, 0.2f});
  Light& lamp = light(LightType::Point, {0, 1, 0});
  lamp.color = {1, 0.05f, 0.02f, 1};
  lamp.intensity = 3;
  lamp.range = 3;
  Pixel on = centre();
  lamp.setEnabled(false);
  Pixel off = centre();
  EXPECT_GT(on.r, off.r + 60);
  EXPECT_NEAR(on.g, off.g, 12);
}

TEST_F(WindowRenderTest, ASpotLightsOnlyInsideItsCone) {
  object("Box", material("Grey"), {0, 1, 1}, {8, 6, 0.2f});
  Light& spot = light(LightType::Spot, {0, 1, -1});  // pointing at the wall
  spot.intensity = 4;
  spot.range = 6;
  spot.spotAngle = 20;
  Pixel inside = centre();
  Pixel outside = pixel(40, 90);
  EXPECT_GT(inside.r, outside.r + 60);
}

TEST_F(WindowRenderTest, ALampMaterialGlowsWithItsIntensity) {
  auto lamp = material("BrakeLamp");
  MeshRenderer& r = object("Box", lamp, {0, 1, 0});
  Pixel dark = centre();
  r.material()->setFloat("_Intensity", 0.1f);  // what the car writes while braking
  Pixel glowing = centre();
  EXPECT_GT(glowing.r, dark.r + 100);
  EXPECT_GT(glowing.r, 240);
}

TEST_F(WindowRenderTest, TheSkyFillsWhatNothingCovers) {
  camera->clearFlags = CameraClear::Skybox;
  camera->transform().setEulerAngles({-30, 0, 0});  // looking up
  Pixel p = centre();
  EXPECT_GT(p.b, p.r);  // blue above the horizon
  EXPECT_GT(p.b, 120);
  // A camera's own sky wins over the scene's.
  auto red = std::make_shared<Material>(assets.get<Shader>("Skybox/Gradient"));
  red->setColor("_SkyColor", Color::red());
  red->setColor("_HorizonColor", Color::red());
  camera->object().addComponent<Skybox>().material = red;
  Pixel own = centre();
  EXPECT_GT(own.r, 200);
  EXPECT_LT(own.b, 60);
}

TEST_F(WindowRenderTest, TheSunCastsAShadow) {
  object("Plane", material("Grey"), {0, 0, 0});
  auto& blocker = object("Box", material("Grey"), {0, 3, 4});
  camera->transform().setPosition({0, 6, -4});
  camera->transform().lookAt({0, 0, 2});
  light(LightType::Directional, {}, {90, 0, 0}).shadows = LightShadows::Hard;  // straight down
  world.frames(1);
  // The ground right under the box, in window pixels from the top.
  Vec3 under = camera->worldToScreenPoint({0, 0, 4});
  int x = static_cast<int>(under.x), y = 180 - static_cast<int>(under.y);
  Pixel shaded = pixel(x, y);
  blocker.transform().setPosition({30, 3, 4});
  Pixel sunny = pixel(x, y);
  EXPECT_GT(sunny.r, shaded.r + 40);
}

TEST_F(WindowRenderTest, ACameraDrawsIntoARenderTextureThatAMaterialShows) {
  // A second camera sees a red box and draws into a texture; the main camera sees a quad
  // that shows the texture.
  auto red = std::make_shared<Material>(assets.get<Shader>("Unlit/Color"));
  red->setColor(Color::red());
  object("Box", red, {100, 1, 5});
  SceneObject& other = world.create("Other");
  other.transform().setPosition({100, 1, 0});
  auto& otherCam = other.addComponent<Camera>();
  otherCam.targetTexture = std::make_shared<RenderTexture>(64, 64);
  otherCam.depth = -1;
  auto screen = std::make_shared<Material>(assets.get<Shader>("Unlit/Texture"));
  screen->setTexture("_MainTex", otherCam.targetTexture);
  object("Quad", screen, {0, 1, 0}, {3, 3, 1});
  Pixel p = centre();
  EXPECT_GT(p.r, 200);
  EXPECT_LT(p.g, 30);
}

// Adds a full-screen pass that turns the picture into its negative.
class Negative : public Component {
 public:
  std::shared_ptr<Material> pass;
  void onImageEffect(ImageEffectContext& context) override { context.addPass(pass); }
};

std::shared_ptr<Shader> unlitShader(const char* name, const char* code) {
  auto s = std::make_shared<Shader>();
  s->name = name;
  s->lighting = ShaderLighting::Unlit;
  s->properties = {{"_MainTex", ShaderProperty::Type::Texture, {1, 1, 1, 1}}};
  s->code = code;
  return s;
}

TEST_F(WindowRenderTest, AnImageEffectPassRunsOverTheFinishedPicture) {
  auto red = std::make_shared<Material>(assets.get<Shader>("Unlit/Color"));
  red->setColor(Color::red());
  object("Box", red, {0, 1, 0});
  auto shader = unlitShader("Test/Negative", R"(
void surface(inout Surface s) { s.albedo = vec3(1.0) - texture(_MainTex, vUV).rgb; }
)");
  camera->object().addComponent<Negative>().pass = std::make_shared<Material>(shader);
  Pixel p = centre();
  EXPECT_LT(p.r, 5);  // red became cyan
  EXPECT_GT(p.g, 250);
  EXPECT_GT(p.b, 250);
  Pixel corner = pixel(2, 2);
  EXPECT_GT(corner.r, 250);  // black became white
}

// Lays a quad over the left half of its camera's picture once the camera has drawn.
class LeftHalf : public Component {
 public:
  std::shared_ptr<Material> material;
  void onCameraDrawn() override {
    engine().findModule<RenderModule>()->drawViewportQuad(
        *material, {Vec3{0, 0, 0}, Vec3{0.5f, 0, 0}, Vec3{0.5f, 1, 0}, Vec3{0, 1, 0}},
        {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
  }
};

TEST_F(WindowRenderTest, AQuadLaidOverTheCamerasPictureCoversItsPart) {
  auto green = std::make_shared<Material>(assets.get<Shader>("Unlit/Color"));
  green->setColor(Color::green());
  camera->object().addComponent<LeftHalf>().material = green;
  Pixel left = pixel(40, 90);
  Pixel right = pixel(280, 90);
  EXPECT_GT(left.g, 250);
  EXPECT_LT(right.g, 5);
}

TEST_F(WindowRenderTest, AShaderThatDoesNotBuildIsReportedOnceAndDrawsNothing) {
  auto broken = std::make_shared<Material>(
      unlitShader("Test/Broken", "void surface(inout Surface s) { s.albedo = nonsense; }"));
  object("Box", broken, {0, 1, 0});
  auto red = std::make_shared<Material>(assets.get<Shader>("Unlit/Color"));
  red->setColor(Color::red());
  object("Box", red, {2, 1, 0});
  Pixel p = centre();
  world.frames(2);
  EXPECT_LT(p.r + p.g + p.b, 5);
  EXPECT_EQ(world.log().count("Test/Broken"), 1);
  Vec3 other = camera->worldToScreenPoint({2, 1, 0});
  EXPECT_GT(pixel(static_cast<int>(other.x), 90).r, 250);  // the rest still draws
}

TEST_F(WindowRenderTest, TheTextureLimitDrawsPicturesAtLowerResolution) {
  // Four texels: red, green (top row), blue, white (bottom row).
  auto picture = std::make_shared<Texture>(
      2, 2,
      std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  auto m = std::make_shared<Material>(assets.get<Shader>("Unlit/Texture"));
  m->setMainTexture(picture);
  camera->transform().setPosition({0, 0, -3});
  object("Quad", m, {0, 0, 0}, {4, 4, 1});
  Vec3 topLeft = camera->worldToScreenPoint({-1, 1, 0});  // the red texel's centre
  int x = static_cast<int>(topLeft.x), y = 180 - static_cast<int>(topLeft.y);
  Pixel full = pixel(x, y);
  EXPECT_GT(full.r, 200);
  EXPECT_LT(full.g, 60);
  Quality::of(world.engine()).masterTextureLimit = 1;  // half size: one averaged texel
  Pixel half = pixel(x, y);
  EXPECT_NEAR(half.r, 128, 20);
  EXPECT_NEAR(half.g, 128, 20);
  EXPECT_NEAR(half.b, 128, 20);
}

TEST_F(WindowRenderTest, ScreenLayersDrawOverTheScene) {
  object("Box", material("White"), {0, 1, 0}, {4, 4, 4});
  ScreenLayers::of(world.engine()).layers.push_back([](Scene&, DrawList2D& list, Vec2) {
    Quad2D q;
    q.corners[0] = {150, 80};
    q.corners[1] = {170, 80};
    q.corners[2] = {170, 100};
    q.corners[3] = {150, 100};
    q.color = Color::blue();
    list.quads.push_back(q);
  });
  Pixel p = centre();
  EXPECT_LT(p.r, 5);
  EXPECT_GT(p.b, 250);
  Pixel outside = pixel(100, 90);
  EXPECT_GT(outside.r, 30);
}

TEST_F(WindowRenderTest, EachTextureSlotSamplesItsOwnPicture) {
  // Red on the first slot, green on the second; each box shows one of them.
  struct Case {
    const char* shown;
    float x;
    bool red;
  };
  const Case cases[] = {{"_MainTex", -1.5f, true}, {"_Second", 1.5f, false}};
  for (const Case& c : cases) {
    auto shader = unlitShader(
        "Test/Show", (std::string("void surface(inout Surface s) { s.albedo = texture(") + c.shown +
                      ", vUV).rgb; }")
                         .c_str());
    shader->properties.push_back({"_Second", ShaderProperty::Type::Texture, {1, 1, 1, 1}});
    auto m = std::make_shared<Material>(shader);
    m->setTexture("_MainTex",
                  std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255}));
    m->setTexture("_Second", std::make_shared<Texture>(1, 1, std::vector<uint8_t>{0, 255, 0, 255}));
    object("Box", m, {c.x, 1, 0});
  }
  world.frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Vec3 at = camera->worldToScreenPoint({c.x, 1, -0.5f});
    Pixel p = pixel(static_cast<int>(at.x), 180 - static_cast<int>(at.y));
    EXPECT_EQ(p.r > 200, c.red);
    EXPECT_EQ(p.g > 200, !c.red);
  }
}

TEST_F(WindowRenderTest, ARenderTextureMetMidDrawLeavesTheRestOfTheDrawInPlace) {
  // The camera draws into a scratch picture for its image effect; the box's material is
  // the first to need the never-drawn texture's GPU copy, before the sky draws.
  camera->clearFlags = CameraClear::Skybox;
  camera->transform().setEulerAngles({-30, 0, 0});  // the sky fills the centre
  camera->object().addComponent<Negative>().pass = std::make_shared<Material>(unlitShader(
      "Test/Negative",
      "void surface(inout Surface s) { s.albedo = vec3(1.0) - texture(_MainTex, vUV).rgb; }"));
  auto shows = std::make_shared<Material>(assets.get<Shader>("Unlit/Texture"));
  shows->setTexture("_MainTex", std::make_shared<RenderTexture>(16, 16));
  object("Box", shows, {-2, 3.5f, -0.7f}, {0.5f, 0.5f, 0.5f});
  Pixel p = centre();
  EXPECT_GT(p.r, p.b + 40);  // the blue sky's negative, not the black clear's
}

// Counts the pause steps its object receives.
class PauseWatcher : public Component {
 public:
  std::vector<bool> calls;
  void onAppPause(bool paused) override { calls.push_back(paused); }
};

void pushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = 0;
  SDL_PushEvent(&e);
}

TEST_F(WindowRenderTest, FocusLossPausesTheGameAndQuitEndsTheRun) {
  // A desktop sends focus events of its own as windows come and go, which would mix
  // with these.
  if (std::string(SDL_GetCurrentVideoDriver()) != "offscreen")
    GTEST_SKIP() << "needs SDL's offscreen driver";
  auto& watcher = world.create("Watcher").addComponent<PauseWatcher>();
  world.frames(1);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  world.frames(1);
  EXPECT_TRUE(world.engine().applicationPaused());
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  world.frames(1);
  EXPECT_FALSE(world.engine().applicationPaused());
  EXPECT_EQ(watcher.calls, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  RunOptions run;
  run.frames = 100;
  const int64_t before = world.engine().time().frameCount();
  EXPECT_EQ(runGame(world.engine(), run), 0);
  EXPECT_EQ(world.engine().time().frameCount(), before + 1);
}

TEST_F(WindowRenderTest, F11SwitchesBetweenTheWindowAndTheWholeScreen) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  key.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&key);
  world.frames(1);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_TRUE(Screen::of(world.engine()).fullscreen);
  SDL_PushEvent(&key);
  world.frames(1);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_FALSE(Screen::of(world.engine()).fullscreen);
}

bool readPngSize(const std::string& file, int& w, int& h) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
  w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
  h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
  return true;
}

TEST_F(WindowRenderTest, TheScreenshotIsAPngOfTheWindowsSize) {
  testsupport::TempDir dir;
  RunOptions run;
  run.frames = 3;
  run.screenshot = dir.path() / "shot.png";
  EXPECT_EQ(runGame(world.engine(), run), 0);
  int w = 0, h = 0;
  ASSERT_TRUE(readPngSize(run.screenshot.string(), w, h));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  // A folder that does not exist is a clear failure, not a crash.
  run.screenshot = dir.path() / "missing" / "shot.png";
  EXPECT_EQ(runGame(world.engine(), run), 1);
}

TEST(HeadlessRunTest, AScreenshotWithoutAWindowIsRefused) {
  testsupport::World world;
  installHeadless(world.engine());
  RunOptions run;
  run.frames = 2;
  run.screenshot = "/tmp/never-written.png";
  EXPECT_EQ(runGame(world.engine(), run), 1);
  EXPECT_EQ(world.engine().time().frameCount(), 0);
  run.screenshot.clear();
  EXPECT_EQ(runGame(world.engine(), run), 0);
  EXPECT_EQ(world.engine().time().frameCount(), 2);
}

}  // namespace

// The same picture from programs read back from the cache as from programs built from
// their sources; a driver without binary formats keeps nothing and builds every time.
TEST(WindowPrograms, ProgramsKeptBetweenWindowsDrawTheSamePicture) {
  testsupport::TempDir cache;
  GlBackend::setProgramCacheDir(cache.path());
  std::vector<Pixel> seen;
  std::vector<int> compiled, fromCache;
  for (int run = 0; run < 2; ++run) {
    const int compiledBefore = GlBackend::programsCompiled();
    const int cachedBefore = GlBackend::programsFromCache();
    testsupport::World world;
    Assets assets;
    installRenderAssets(assets);
    Window* window = nullptr;
    try {
      window = &Window::open(world.engine(), WindowConfig{320, 180});
    } catch (const std::exception& e) {
      GlBackend::setProgramCacheDir({});
      CARPARK_NO_WINDOW(e.what());
    }
    window->setCapture(true);
    SceneObject& cam = world.create("Camera");
    cam.transform().setPosition({0, 1, -5});
    cam.addComponent<Camera>().clearFlags = CameraClear::SolidColor;
    SceneObject& sun = world.create("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>().type = LightType::Directional;
    SceneObject& box = world.create("Box");
    box.transform().setPosition({0, 1, 0});
    auto& r = box.addComponent<MeshRenderer>();
    r.mesh = assets.get<Mesh>("Box");
    auto lit = std::make_shared<Material>(*assets.get<Material>("Default"));
    lit->setColor(Color{0.2f, 0.6f, 0.9f, 1});
    r.materials = {lit};
    world.frames(2);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window->lastFrame(rgba, w, h));
    const size_t i = (static_cast<size_t>(90) * w + 160) * 4;
    seen.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
    compiled.push_back(GlBackend::programsCompiled() - compiledBefore);
    fromCache.push_back(GlBackend::programsFromCache() - cachedBefore);
  }
  GlBackend::setProgramCacheDir({});
  EXPECT_GT(seen[0].b, 100);
  EXPECT_EQ(seen[0].r, seen[1].r);
  EXPECT_EQ(seen[0].g, seen[1].g);
  EXPECT_EQ(seen[0].b, seen[1].b);
  EXPECT_GT(compiled[0], 0);
  EXPECT_EQ(fromCache[0], 0);
  if (GlBackend::programBinaryFormats() > 0) {
    EXPECT_EQ(compiled[1], 0);
    EXPECT_EQ(fromCache[1], compiled[0]);
  } else {
    EXPECT_EQ(fromCache[1], 0);
    EXPECT_EQ(compiled[1], compiled[0]);
  }
}

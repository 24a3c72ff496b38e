// Rendering cost of a parking-lot scene like TestDrive: a car of about 20 parts with its
// lamps, a lot with 50 cones, 8 parked cars and the ground, seen from a chase camera at
// 1280x720. Reports frames per second and the CPU milliseconds of a frame split into
// logic, physics and rendering, then draws the same geometry with a bare GL loop (one
// draw per part, one sun, no shadow or sky) in the same window as the floor.
//
//   xvfb-run -s "-screen 0 1280x720x24" ./build/bench_render [--frames N] [--screenshot F]
//   taskset -c 0,1 xvfb-run ... for two cores
#include <GL/glcorearb.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Run.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderModule.h"

using namespace platform;

namespace {

// Switches for measuring what each part of the picture costs.
struct Settings {
  // Read by buildLot for the sun: true gives it hard shadows, false soft ones. Whether shadows are
  // drawn at all is a separate switch, set on Quality in main.
  bool hardShadows = false;
  bool sky = true;
  // Acts through main, which sets pixelLightCount to 0 when this is false. The player car's Light
  // components are still created and toggled, so the logic cost stays the same.
  bool lamps = true;
  bool groundShadow = false;
};

struct Kit {
  Assets assets;
  std::shared_ptr<Mesh> mesh(const char* name) { return assets.get<Mesh>(name); }
  std::shared_ptr<Material> material(const char* name) { return assets.get<Material>(name); }
};

// Position, scale and Euler angles are local to the parent, so a part moves with its car. Meshes
// and materials are shared pointers: parts given the same one refer to a single object.
SceneObject& part(Scene& scene, SceneObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                  std::vector<std::shared_ptr<Material>> materials, Vec3 position, Vec3 scale,
                  Vec3 euler = {}) {
  SceneObject& o = scene.createObject(name, &parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalScale(scale);
  o.transform().setLocalEulerAngles(euler);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.materials = std::move(materials);
  return o;
}

// A low-poly car of 20 parts; with `lamps`, point lights for the brake and reverse lamps.
SceneObject& buildCar(Scene& scene, Kit& kit, Vec3 position, float heading,
                      std::shared_ptr<Material> paint, bool lamps) {
  // The car has no parent, so position and heading are world values. Its front is +z: head lamps
  // sit at z = 2.09, brake and reverse lamps at -2.09.
  SceneObject& car = scene.createObject("Car");
  car.transform().setPosition(position);
  car.transform().setEulerAngles({0, heading, 0});
  part(scene, car, "Body", kit.mesh("CarBody"), {paint, kit.material("Glass")}, {}, Vec3::one());
  const float wx = 0.82f, wz = 1.32f;
  for (float x : {-wx, wx})
    for (float z : {-wz, wz}) {
      // The centre height 0.34 is half the 0.68 scale, so a wheel mesh one unit high rests on y =
      // 0.
      part(scene, car, "Wheel", kit.mesh("Wheel"), {kit.material("Tyre")}, {x, 0.34f, z},
           {0.24f, 0.68f, 0.68f});
      // The factor 1.16 moves the rim outwards, from 0.82 to about 0.95, so it is not buried in
      // the tyre. The 90 degree roll lays the cylinder's y axis across the car, along the axle.
      part(scene, car, "Rim", kit.mesh("Cylinder"), {kit.material("Chrome")}, {x * 1.16f, 0.34f, z},
           {0.4f, 0.02f, 0.4f}, {0, 0, 90});
    }
  for (float x : {-0.6f, 0.6f}) {
    // Drive::onFrame finds these parts by the exact name "BrakeLamp"; after a rename here alone
    // they would stop blinking without any error.
    part(scene, car, "BrakeLamp", kit.mesh("Box"), {kit.material("BrakeLamp")}, {x, 0.75f, -2.09f},
         {0.35f, 0.12f, 0.04f});
    part(scene, car, "ReverseLamp", kit.mesh("Box"), {kit.material("ReverseLamp")},
         {x * 0.6f, 0.62f, -2.09f}, {0.14f, 0.08f, 0.04f});
    part(scene, car, "HeadLamp", kit.mesh("Box"), {kit.material("HeadLamp")}, {x, 0.7f, 2.09f},
         {0.35f, 0.12f, 0.04f});
    part(scene, car, "Mirror", kit.mesh("Box"), {paint}, {x * 1.55f, 1.05f, 0.85f},
         {0.2f, 0.1f, 0.08f});
  }
  part(scene, car, "Spoiler", kit.mesh("Box"), {kit.material("Black")}, {0, 1.12f, -1.95f},
       {1.5f, 0.05f, 0.3f});
  part(scene, car, "Plate", kit.mesh("Box"), {kit.material("White")}, {0, 0.5f, -2.11f},
       {0.5f, 0.12f, 0.02f});
  if (lamps)
    for (float x : {-0.6f, 0.6f}) {
      // The light sits at z = -2.3, a little behind the lamp box at -2.09, so it shines from
      // outside the box. It has no renderer and adds nothing to the renderer count.
      SceneObject& l = scene.createObject("BrakeLight", &car);
      l.transform().setLocalPosition({x, 0.75f, -2.3f});
      auto& light = l.addComponent<Light>();
      light.type = LightType::Point;
      light.color = {1, 0.05f, 0.02f, 1};
      light.intensity = 2.5f;
      light.range = 4.0f;
    }
  return car;
}

// The player car drives slowly round the lot and blinks its brake lamps, so every frame
// has moving objects, changing materials and lamps.
class Drive : public Component {
 public:
  // Both pointers are filled in by buildScene and used unchecked in onFrame, so they must be set
  // before the first frame and their objects must live as long as this component.
  SceneObject* car = nullptr;
  SceneObject* camera = nullptr;
  void onFrame() override {
    float t = static_cast<float>(time().time());
    // At 0.25 radians per second a full lap takes about 25 s of game time; 600 timed frames of
    // 1/60 s cover 2.5 radians, roughly 40% of it.
    float a = t * 0.25f;
    Vec3 p{std::sin(a) * 9.0f, 0, std::cos(a) * 6.0f};
    // The derivative of the ellipse p with respect to a, hence the direction of travel. At a = 0
    // the car is at (0, 0, 6) and heads along +x. Its length stays between 6 and 9, so normalizing
    // never meets a zero vector.
    Vec3 ahead{std::cos(a) * 9.0f, 0, -std::sin(a) * 6.0f};
    car->transform().setPosition(p);
    car->transform().setRotation(Quat::lookRotation(ahead.normalized()));
    // On during the first second of every two: t = 4.5 leaves 0.5 and brakes, t = 3.4 leaves 1.4
    // and does not.
    bool braking = std::fmod(t, 2.0f) < 1.0f;
    // The child searches run again every frame, and their time counts towards the logic share that
    // main reports.
    for (MeshRenderer* r : car->getComponentsInChildren<MeshRenderer>())
      if (r->object().name() == "BrakeLamp")
        r->material()->setFloat("_Intensity", braking ? 0.1f : 0.0f);
    for (Light* l : car->getComponentsInChildren<Light>(true)) l->setEnabled(braking);
    // Computed after the car has moved; done earlier, the camera would trail by a frame. It ends
    // up 7 units behind and 3 above the car, aimed 1 unit above its origin.
    Vec3 back = car->transform().position() - car->transform().forward() * 7.0f + Vec3{0, 3, 0};
    camera->transform().setPosition(back);
    camera->transform().lookAt(car->transform().position() + Vec3{0, 1, 0});
  }
};

void buildLot(Scene& scene, Kit& kit, const Settings& settings) {
  // The root stays at the origin, so local positions of its children are also world positions. The
  // parked cars are not its children.
  SceneObject& root = scene.createObject("Lot");
  SceneObject& ground =
      part(scene, root, "Ground", kit.mesh("Plane"), {kit.material("Asphalt")}, {}, {8, 1, 8});
  // Flat ground can shadow nothing; left out of the shadow map unless asked for.
  ground.getComponent<MeshRenderer>()->castShadows = settings.groundShadow;
  for (int i = 0; i < 50; ++i) {
    float a = static_cast<float>(i) / 50.0f * 2.0f * kPi;
    // Cones stand 7.2 degrees apart on two ellipses, odd ones 1.5 units further out: cone 0 is at
    // (0, 0, 9), cone 1 at about (1.82, 0, 10.42). Both rings lie outside the 9 by 6 path of the
    // player car.
    Vec3 p{std::sin(a) * (13.0f + (i % 2) * 1.5f), 0, std::cos(a) * (9.0f + (i % 2) * 1.5f)};
    part(scene, root, "Cone", kit.mesh("TrafficCone"), {kit.material("Orange")}, p, Vec3::one());
  }
  const char* paints[] = {"Red", "Blue", "White", "Green", "Yellow", "Grey", "Black", "Red"};
  for (int i = 0; i < 8; ++i) {
    // Runs from -14 to 14 in steps of 4, one entry of paints per car, so a longer row needs more
    // entries. The heading of 180 turns the cars to face the lot.
    float x = -14.0f + static_cast<float>(i) * 4.0f;
    buildCar(scene, kit, {x, 0, 16.0f}, 180.0f, kit.material(paints[i]), false);
    // Offset by 2, half the spacing, so the line falls midway between neighbouring cars.
    part(scene, root, "BayLine", kit.mesh("Box"), {kit.material("White")}, {x + 2.0f, 0.01f, 16.0f},
         {0.1f, 0.02f, 5.0f});
  }
  SceneObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  auto& light = sun.addComponent<Light>();
  light.type = LightType::Directional;
  light.intensity = 1.0f;
  light.color = {1, 0.96f, 0.88f, 1};
  light.shadows = settings.hardShadows ? LightShadows::Hard : LightShadows::Soft;
}

void buildScene(Scene& scene, Kit& kit, const Settings& settings) {
  // Only the player car is built with lamps, so the scene has two point lights besides the sun.
  buildLot(scene, kit, settings);
  SceneObject& car = buildCar(scene, kit, {0, 0, 0}, 0, kit.material("Red"), true);
  car.setTag("Player");
  SceneObject& cam = scene.createObject("Main Camera");
  cam.setTag("MainCamera");
  auto& camera = cam.addComponent<Camera>();
  camera.fieldOfView = 60;
  if (!settings.sky) camera.clearFlags = CameraClear::SolidColor;
  SceneObject& driver = scene.createObject("Driver");
  auto& drive = driver.addComponent<Drive>();
  drive.car = &car;
  drive.camera = &cam;
}

// CPU time of all threads in the process, including any the GL driver starts there. With several
// threads busy it can exceed the wall time of the same stretch.
double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so only differences between two calls mean anything.
double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The floor: every part drawn with one sun, one draw call each, no sky, shadow or batching.
struct BareLoop {
  GLuint program = 0;
  GLint mvp = -1, model = -1, color = -1;
  // A snapshot taken by build: matrix and colour are copied, so the bare loop draws a still
  // picture even though the scene's car was moving.
  struct Part {
    GLuint vao, count;
    Mat4 model;
    Color color;
  };
  std::vector<Part> parts;
  std::vector<GLuint> buffers;

  // Needs a current GL context, and every renderer must have a mesh with at least as many normals
  // as vertices. Returns false when the program does not link; otherwise viewProj receives the
  // camera's matrix as it stands now.
  bool build(Scene& scene, const Camera& camera, Mat4& viewProj) {
    using gl::api;
    const char* vs = R"(#version 330 core
layout(location = 0) in vec3 p; layout(location = 1) in vec3 n;
uniform mat4 uMvp; uniform mat4 uModel; out vec3 vn;
void main() { vn = mat3(uModel) * n; gl_Position = uMvp * vec4(p, 1.0); })";
    // Brightness runs from 0.35 facing away from the light to 1.0 facing it; at 60 degrees it is
    // 0.35 + 0.65 * 0.5 = 0.675. The direction is fixed here and not taken from the scene's Sun.
    const char* fs = R"(#version 330 core
in vec3 vn; uniform vec4 uColor; out vec4 o;
void main() { float d = max(dot(normalize(vn), normalize(vec3(0.4, 0.8, -0.3))), 0.0);
  o = vec4(uColor.rgb * (0.35 + 0.65 * d), 1.0); })";
    auto shader = [&](GLenum type, const char* src) {
      GLuint s = api.CreateShader(type);
      api.ShaderSource(s, 1, &src, nullptr);
      api.CompileShader(s);
      return s;
    };
    program = api.CreateProgram();
    api.AttachShader(program, shader(GL_VERTEX_SHADER, vs));
    api.AttachShader(program, shader(GL_FRAGMENT_SHADER, fs));
    api.LinkProgram(program);
    GLint ok = 0;
    // Compile status is not queried separately: a shader that failed to compile makes the link
    // fail, and that is caught here.
    api.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    mvp = api.GetUniformLocation(program, "uMvp");
    model = api.GetUniformLocation(program, "uModel");
    color = api.GetUniformLocation(program, "uColor");
    // Keyed by mesh address, so renderers sharing a Mesh share one vertex array and its buffers.
    // Each renderer still gets its own entry in parts, and so its own draw call.
    std::map<const Mesh*, std::pair<GLuint, GLuint>> uploaded;
    for (MeshRenderer* r : scene.findComponents<MeshRenderer>()) {
      const Mesh& m = *r->mesh;
      auto it = uploaded.find(&m);
      if (it == uploaded.end()) {
        std::vector<float> v;
        // Six floats per vertex, position then normal: hence the 24-byte stride and the normal's
        // offset of 12 below.
        for (size_t i = 0; i < m.vertices.size(); ++i)
          v.insert(v.end(), {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, m.normals[i].x,
                             m.normals[i].y, m.normals[i].z});
        GLuint vao = 0, vbo = 0, ibo = 0;
        api.GenVertexArrays(1, &vao);
        api.GenBuffers(1, &vbo);
        api.GenBuffers(1, &ibo);
        api.BindVertexArray(vao);
        api.BindBuffer(GL_ARRAY_BUFFER, vbo);
        api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(),
                       GL_STATIC_DRAW);
        // The index buffer binding is stored in the vertex array, so this must happen while vao is
        // bound; draw then only has to bind the vertex array.
        api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4),
                       m.indices.data(), GL_STATIC_DRAW);
        api.EnableVertexAttribArray(0);
        api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        api.EnableVertexAttribArray(1);
        api.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        api.BindVertexArray(0);
        buffers.insert(buffers.end(), {vbo, ibo});
        it = uploaded.emplace(&m, std::make_pair(vao, static_cast<GLuint>(m.indices.size()))).first;
      }
      // One colour per renderer, white if it has no material. The car body, which has paint and
      // glass, is therefore drawn in a single colour.
      Color c = r->sharedMaterial() ? r->sharedMaterial()->color() : Color::white();
      parts.push_back({it->second.first, it->second.second, r->transform().localToWorld(), c});
    }
    viewProj = camera.viewProjectionMatrix();
    return true;
  }

  void draw(const Mat4& viewProj) {
    using gl::api;
    // The engine's renderer has used this context before, so all state the loop relies on is set
    // again instead of assumed.
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    api.Viewport(0, 0, 1280, 720);
    api.Enable(GL_DEPTH_TEST);
    api.Enable(GL_CULL_FACE);
    api.CullFace(GL_BACK);
    // Clockwise triangles count as front faces; with GL's default of counter-clockwise, culling
    // would remove the opposite side of every mesh.
    api.FrontFace(GL_CW);
    // glClear leaves the depth buffer untouched while depth writes are masked, so this has to come
    // before the clear.
    api.DepthMask(GL_TRUE);
    api.ClearColor(0.5f, 0.6f, 0.7f, 1);
    api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    api.UseProgram(program);
    for (const Part& p : parts) {
      Mat4 m = viewProj * p.model;
      api.UniformMatrix4fv(mvp, 1, GL_FALSE, m.m);
      api.UniformMatrix4fv(model, 1, GL_FALSE, p.model.m);
      api.Uniform4f(color, p.color.r, p.color.g, p.color.b, 1);
      api.BindVertexArray(p.vao);
      api.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(p.count), GL_UNSIGNED_INT, nullptr);
    }
    api.BindVertexArray(0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  std::string screenshot;
  bool shadows = true;
  Settings settings;
  int shadowSize = Quality{}.shadowResolution;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that takes a value but comes last fails this test and ends in the usage message.
    // Counts under 10, and text that atoi reads as 0, become 10.
    if (a == "--frames" && i + 1 < argc)
      frames = std::max(10, std::atoi(argv[++i]));
    else if (a == "--no-shadows")
      shadows = false;
    else if (a == "--hard-shadows")
      settings.hardShadows = true;
    else if (a == "--no-sky")
      settings.sky = false;
    else if (a == "--no-lamps")
      settings.lamps = false;
    else if (a == "--ground-casts")
      settings.groundShadow = true;
    else if (a == "--shadow-size" && i + 1 < argc)
      shadowSize = std::atoi(argv[++i]);
    else if (a == "--screenshot" && i + 1 < argc)
      screenshot = argv[++i];
    else {
      std::fprintf(
          stderr,
          "usage: bench_render [--frames N] [--no-shadows] [--hard-shadows] "
          "[--shadow-size N] [--no-sky] [--no-lamps] [--ground-casts] [--screenshot FILE]\n");
      return 2;
    }
  }

  Engine engine;
  // Without this, frames could wait for the display's refresh and the rate would show the screen,
  // not the work.
  Quality::of(engine).vSyncCount = 0;
  Quality::of(engine).shadows = shadows;
  Quality::of(engine).shadowResolution = shadowSize;
  if (!settings.lamps) Quality::of(engine).pixelLightCount = 0;
  Window& window = Window::open(engine);
  RenderModule& renderer = *engine.findModule<RenderModule>();
  Kit kit;
  installRenderAssets(kit.assets);
  // The lambda holds kit and settings by reference, so both must still exist whenever the scene is
  // loaded.
  engine.registerScene("RenderBench", [&](Scene& s) { buildScene(s, kit, settings); });
  engine.loadSceneNow("RenderBench");

  // With the scene above this comes to 230: nine cars of 19 renderers, the ground, 50 cones and 8
  // bay lines.
  int renderers = 0;
  for (MeshRenderer* r : engine.activeScene().findComponents<MeshRenderer>()) {
    (void)r;
    ++renderers;
  }
  // Warm up: programs compiled, meshes uploaded.
  engine.runFrames(30);

  double logic = 0, render = 0, present = 0;
  const double wall0 = wallSeconds(), cpu0 = cpuSeconds();
  for (int i = 0; i < frames; ++i) {
    double f0 = wallSeconds();
    // A fixed step makes the car cover the same path however fast the machine is, so runs can be
    // compared.
    engine.frame(1.0 / 60.0);
    double total = (wallSeconds() - f0) * 1000.0;
    double r = renderer.stats().milliseconds;
    double p = window.presentMilliseconds();
    render += r;
    present += p;
    // Logic is what remains of the frame: with 5.0 ms in total, 3.0 rendering and 1.5 presenting,
    // it is 0.5. Any engine overhead outside those two lands here as well.
    logic += total - r - p;
  }
  // Both clocks are read before the screenshot, so the captured frame and the PNG writing stay out
  // of the averages.
  const double wall = wallSeconds() - wall0, cpu = cpuSeconds() - cpu0;
  if (!screenshot.empty()) {
    window.setCapture(true);
    engine.frame(1.0 / 60.0);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (window.lastFrame(rgba, w, h)) writePng(screenshot, w, h, rgba);
    window.setCapture(false);
  }

  BareLoop bare;
  Mat4 viewProj;
  Camera* main = Camera::main(engine.activeScene());
  // Built after the engine's timed frames, so its uploads do not disturb them and it sees the
  // scene where the last frame left it.
  if (!main || !bare.build(engine.activeScene(), *main, viewProj)) {
    std::fprintf(stderr, "bare loop: no camera or program\n");
    return 1;
  }
  // The bare loop bypasses the engine's presenting, so it needs the window behind the current
  // context to swap buffers itself.
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  for (int i = 0; i < 30; ++i) {
    bare.draw(viewProj);
    SDL_GL_SwapWindow(sdl);
  }
  // The swap is inside the timed loop because the engine's frame time includes presenting too; the
  // frame count is also the same.
  const double bareWall0 = wallSeconds(), bareCpu0 = cpuSeconds();
  for (int i = 0; i < frames; ++i) {
    bare.draw(viewProj);
    SDL_GL_SwapWindow(sdl);
  }
  const double bareWall = wallSeconds() - bareWall0, bareCpu = cpuSeconds() - bareCpu0;

  // These figures describe the engine's last frame, which is the screenshot frame if one was
  // taken. The bare loop does not go through the renderer.
  const RenderStats& st = renderer.stats();
  std::printf("%s\n", window.describe().c_str());
  std::printf(
      "threads available: %u; renderers: %d; draws handed to the backend: %d (+%d shadow)\n",
      std::thread::hardware_concurrency(), renderers, st.items, st.shadowCasters);
  std::printf("engine:    %.1f fps, %.2f ms wall per frame, %.2f ms process CPU per frame\n",
              frames / wall, wall * 1000.0 / frames, cpu * 1000.0 / frames);
  // Physics is a literal 0 in the text, not a measurement. The rendering figure is the sum of the
  // two in brackets.
  std::printf(
      "  split (main thread, ms per frame): logic %.3f, physics 0, rendering %.3f "
      "(cull + submit %.3f, finish + present %.3f)\n",
      logic / frames, (render + present) / frames, render / frames, present / frames);
  std::printf(
      "bare loop: %.1f fps, %.2f ms wall per frame, %.2f ms process CPU per frame (%zu "
      "draw calls)\n",
      frames / bareWall, bareWall * 1000.0 / frames, bareCpu * 1000.0 / frames, bare.parts.size());
  return 0;
}

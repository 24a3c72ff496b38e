// What each camera sees, headless: culling by the view volume and the culling mask, the
// visibility steps, the camera order and the per-camera draw steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Shader.h"
#include "support/World.h"

using namespace platform;

namespace {

// Counts the render steps its object receives.
class Watcher : public Component {
 public:
  // Tests read these counters directly. They only grow, so an expected value covers the object's
  // whole life: visible is 2 after the object was seen, lost and seen again.
  int visible = 0, invisible = 0, beforeDraw = 0, drawn = 0;
  // When set, each finished camera appends its object's name here. Watchers that share one vector
  // thus record the order in which their cameras drew. The vector is not owned and must outlive
  // the frames that are run.
  std::vector<std::string>* order = nullptr;
  void onVisible() override { ++visible; }
  void onInvisible() override { ++invisible; }
  void onBeforeDraw(Camera&) override { ++beforeDraw; }
  void onCameraDrawn() override {
    ++drawn;
    if (order) order->push_back(object().name());
  }
};

// gtest builds a new fixture for each test, so the world, the counters and the recorded draws
// start empty. SetUp installs the headless module before the test creates a camera or box.
class VisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override { module = &RenderModule::installHeadless(world.engine()); }

  // The Watcher sits on the camera's own object because onCameraDrawn is counted there. With the
  // defaults the camera stands at the origin and looks along +z.
  Camera& camera(const char* name = "Camera", Vec3 at = {}, Vec3 euler = {}) {
    SceneObject& o = world.create(name);
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    o.addComponent<Watcher>();
    return o.addComponent<Camera>();
  }
  MeshRenderer& box(Vec3 at, int layer = 0) {
    SceneObject& o = world.create("Box");
    o.setLayer(layer);
    o.transform().setPosition(at);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(makeBox());
    o.addComponent<Watcher>();
    return r;
  }
  // Dereferences without a check, so the object must carry a Watcher, as those made by camera()
  // and box() do.
  static Watcher& watcher(Component& c) { return *c.object().getComponent<Watcher>(); }
  // The cast holds because SetUp installed the headless backend.
  HeadlessBackend& backend() { return static_cast<HeadlessBackend&>(module->backend()); }

  testsupport::World world;
  RenderModule* module = nullptr;
};

// layer is a bit number and cullingMask a set of bits: layer 8 is drawn when bit 1 << 8 is set,
// and -1 has all bits set.
struct SightCase {
  const char* what;
  Vec3 position;
  int layer;
  int cullingMask;
  bool seen;
};

TEST_F(VisibilityTest, ACameraSeesWhatIsInItsViewAndOnItsLayers) {
  // Rows with mask -1 vary only the position. The last two keep the first row's position and vary
  // layer and mask, so a failing row tells which kind of culling broke.
  const SightCase cases[] = {
      {"in front", {0, 0, 5}, 0, -1, true},
      {"behind", {0, 0, -5}, 0, -1, false},
      {"off to the side", {30, 0, 5}, 0, -1, false},
      {"past the far plane", {0, 0, 1200}, 0, -1, false},
      {"just behind the camera", {0, 0, -0.6f}, 0, -1, false},
      {"half in view at the edge", {5.5f, 0, 5}, 0, -1, true},
      {"on a layer the camera draws", {0, 0, 5}, 8, 1 << 8, true},
      {"on a layer the camera leaves out", {0, 0, 5}, 8, ~(1 << 8), false},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A world per row keeps the boxes of earlier rows out of the camera's sight and starts the
    // counts at zero. It needs its own headless module, as the fixture's is installed on another
    // engine.
    testsupport::World local;
    RenderModule::installHeadless(local.engine());
    SceneObject& cam = local.create("Camera");
    cam.addComponent<Camera>().cullingMask = c.cullingMask;
    SceneObject& o = local.create("Box");
    o.setLayer(c.layer);
    o.transform().setPosition(c.position);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(makeBox());
    auto& w = o.addComponent<Watcher>();
    local.frames(1);
    EXPECT_EQ(r.isVisible(), c.seen);
    EXPECT_EQ(w.visible, c.seen ? 1 : 0);
    EXPECT_EQ(w.beforeDraw, c.seen ? 1 : 0);
    // A box that was never seen gets no onInvisible either: the step marks a change, not a state.
    EXPECT_EQ(w.invisible, 0);
  }
}

// The steps are sent on a change, not per frame: three frames in view still give one onVisible,
// and three frames out of view one onInvisible.
TEST_F(VisibilityTest, LeavingTheViewSendsInvisibleOnceAndComingBackVisibleAgain) {
  camera();
  MeshRenderer& r = box({0, 0, 5});
  Watcher& w = watcher(r);
  world.frames(3);
  EXPECT_EQ(w.visible, 1);
  r.transform().setPosition({0, 0, -5});
  world.frames(3);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(w.invisible, 1);
  r.transform().setPosition({0, 0, 5});
  world.frames(1);
  EXPECT_EQ(w.visible, 2);
}

// A frame is run after each switch, so the test does not fix whether the step comes at once or
// with the next frame.
TEST_F(VisibilityTest, ADisabledRendererOrCameraStopsBeingSeen) {
  Camera& cam = camera();
  MeshRenderer& r = box({0, 0, 5});
  world.frames(1);
  r.setEnabled(false);
  world.frames(1);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(watcher(r).invisible, 1);
  r.setEnabled(true);
  world.frames(1);
  EXPECT_EQ(watcher(r).visible, 2);
  // No enabled camera is left, yet the box must still lose its visible state.
  cam.setEnabled(false);
  world.frames(1);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(watcher(r).invisible, 2);
}

// Back is turned half round and looks along -z, so each box is seen by exactly one camera. Two
// frames therefore give 2 onBeforeDraw each; sending it for both cameras would give 4.
TEST_F(VisibilityTest, SeenByAnyCameraCountsAsVisible) {
  camera("Front");
  camera("Back", {}, {0, 180, 0});
  MeshRenderer& ahead = box({0, 0, 5});
  MeshRenderer& behind = box({0, 0, -5});
  world.frames(2);
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_TRUE(behind.isVisible());
  // Each camera sends onBeforeDraw only for what it sees.
  EXPECT_EQ(watcher(ahead).beforeDraw, 2);
  EXPECT_EQ(watcher(behind).beforeDraw, 2);
}

// C and D share depth 0 and must come out in the order they were created. There is nothing to see
// in this world, yet each camera still records one draw.
TEST_F(VisibilityTest, CamerasDrawFromTheLowestDepthUp) {
  std::vector<std::string> order;
  Camera& a = camera("A");
  Camera& b = camera("B");
  Camera& c = camera("C");
  Camera& d = camera("D");
  a.depth = 2;
  b.depth = -1;
  c.depth = 0;
  d.depth = 0;
  for (Camera* cam : {&a, &b, &c, &d}) watcher(*cam).order = &order;
  world.frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "D", "A"}));
  ASSERT_EQ(backend().draws().size(), 4u);
  EXPECT_EQ(backend().draws()[0].camera, &b);
  EXPECT_EQ(backend().draws()[3].camera, &a);
}

// The box at z = -8 is behind the camera and adds no item; counting it would raise the total above
// the car's two.
TEST_F(VisibilityTest, EachSubMeshIsOneDrawAndTheCameraGetsOnlyWhatItSees) {
  camera();
  MeshRenderer& car = box({0, 0, 8});
  car.mesh = std::make_shared<Mesh>(makeCarBody());
  box({0, 0, -8});
  world.frames(1);
  ASSERT_EQ(backend().draws().size(), 1u);
  EXPECT_EQ(backend().draws()[0].items, 2);  // paint and glass
}

TEST_F(VisibilityTest, ARenderTextureCameraSeesButIsNotTheScreen) {
  Camera& cam = camera();
  cam.targetTexture = std::make_shared<RenderTexture>(64, 32);
  MeshRenderer& r = box({0, 0, 5});
  world.frames(1);
  EXPECT_TRUE(r.isVisible());
  ASSERT_EQ(backend().draws().size(), 1u);
  EXPECT_TRUE(backend().draws()[0].toTexture);
  // The aspect follows the texture, 64 / 32 = 2, not the screen.
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
}

// A reflection-style component that draws a second camera from inside onBeforeDraw.
class DrawsOther : public Component {
 public:
  Camera* other = nullptr;
  // Rendering other sends this step again if other sees the object too; without the check the two
  // would call each other without end. other must be set before the first frame.
  void onBeforeDraw(Camera& seenBy) override {
    if (&seenBy != other) other->render();
  }
};

TEST_F(VisibilityTest, ACameraCanBeDrawnFromInsideAnotherOnesDraw) {
  camera("Main");
  Camera& extra = camera("Extra");
  extra.setEnabled(false);  // drawn only on demand
  MeshRenderer& r = box({0, 0, 5});
  r.object().addComponent<DrawsOther>().other = &extra;
  world.frames(1);
  EXPECT_EQ(watcher(extra).drawn, 1);
  EXPECT_EQ(backend().draws().size(), 2u);
}

// Notes the current camera at each step and lays a quad over the picture.
class Overlay : public Component {
 public:
  std::vector<Camera*> seen;
  std::shared_ptr<Material> material;
  bool laid = false;
  void onBeforeDraw(Camera&) override { seen.push_back(Camera::current()); }
  // Reached when the overlay sits on a camera's object. material is dereferenced here, so it must
  // be set before that camera draws.
  void onCameraDrawn() override {
    seen.push_back(Camera::current());
    laid = engine().findModule<RenderModule>()->drawViewportQuad(
        *material, {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 1, 0}},
        {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
  }
};

TEST_F(VisibilityTest, TheCurrentCameraIsKnownDuringItsStepsOnly) {
  Camera& main = camera("Main");
  Camera& extra = camera("Extra");
  extra.setEnabled(false);
  MeshRenderer& r = box({0, 0, 5});
  // DrawsOther is added before the box's Overlay, so during Main's step Extra is drawn completely
  // before Overlay notes Main. This shows that the current camera goes back to Main after the
  // nested draw.
  r.object().addComponent<DrawsOther>().other = &extra;
  auto& overlay = main.object().addComponent<Overlay>();
  overlay.material = std::make_shared<Material>(builtinShaders().front());
  auto& seenByBox = r.object().addComponent<Overlay>();
  seenByBox.material = overlay.material;
  world.frames(1);
  // The box is seen by Main, whose onBeforeDraw draws Extra (which sees it too) inside.
  EXPECT_EQ(seenByBox.seen, (std::vector<Camera*>{&extra, &main}));
  EXPECT_EQ(overlay.seen, (std::vector<Camera*>{&main}));
  EXPECT_TRUE(overlay.laid);
  EXPECT_EQ(backend().viewportQuads(), 1);
  EXPECT_EQ(Camera::current(), nullptr);
  EXPECT_FALSE(module->drawViewportQuad(*overlay.material, {}, {}));  // not inside a draw
}

}  // namespace

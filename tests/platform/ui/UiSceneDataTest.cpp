/*
 * Loads a UI scene from JSON on disk and plays it through pointer taps, to show that widgets
 * described as data work like those built in code. SceneUi adds the UI component types and assets
 * to the plain UiWorld, writes the scene into a temporary folder and points the engine at it; the
 * scene has to be loaded before at() can find its objects. Taps then pass through the widgets'
 * bindings to the Recorder on Panel, whose lists the checks read. A second test covers which font
 * names resolve.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestWorld.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiComponents.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

// The UI as scene files describe it: a canvas with a pause button, a settings toggle, a
// filled sign, an XP slider and a steering wheel picture turned a little.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                     "matchWidthOrHeight": 0.5, "sortingOrder": 2}],
   "children": [
    {"name": "Pause", "components": [
      {"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "sizeDelta": [80, 80], "anchoredPosition": [-10, -10]},
      {"type": "Image", "color": "#FFFFFFFF"},
      {"type": "Button", "onClick": [{"target": "@/Panel#Recorder", "call": "Hit"}]}],
     "children": [{"name": "Label", "components": [
       {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "II", "fontSize": 40, "alignment": "MiddleCenter",
        "raycastTarget": false}]}]},
    {"name": "Bloom", "components": [
      {"type": "UiRect", "sizeDelta": [60, 60], "anchoredPosition": [-300, 0]},
      {"type": "Image"},
      {"type": "Toggle", "isOn": false,
       "onValueChanged": [{"target": "@/Panel#Recorder", "call": "Flag"}]}]},
    {"name": "Sign", "components": [
      {"type": "UiRect", "sizeDelta": [100, 100], "anchoredPosition": [300, 0]},
      {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25,
       "raycastTarget": false}]},
    {"name": "XP", "components": [
      {"type": "UiRect", "sizeDelta": [200, 20], "anchoredPosition": [0, -200]},
      {"type": "Slider", "maxValue": 100, "value": 250, "wholeNumbers": true}]},
    {"name": "Wheel", "rotation": [0, 0, -30], "components": [
      {"type": "UiRect", "sizeDelta": [200, 200], "anchoredPosition": [-400, -150]},
      {"type": "Image"},
      {"type": "PointerTrigger", "pointerDown": [{"target": "@/Panel#Recorder", "call": "Hit"}]}]}
  ]},
  {"name": "Panel", "components": [{"type": "Recorder"}]}
]})";

struct SceneUi : uitest::UiWorld {
  testsupport::TempDir dir;
  Assets assets;
  SceneUi() {
    // The UiWorld constructor has already put Recorder in this registry, so the UI types join it
    // and one registry serves all the type names in kScene.
    registerUiComponents(registry_);
    installUiAssets(assets);
    world.engine().provideRef(assets);
    const auto root = dir.path() / "assets";
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, closed when the statement ends, so the text is written out before
    // installSceneData is given the folder.
    std::ofstream(root / "scenes" / "Hud.json") << kScene;
    // The listed name is the scene's file name without its extension, and the same one
    // loadSceneNow is given.
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Hud"]})";
    installSceneData(world.engine(), registry_, root);
  }
  template <class T>
  T& at(const char* path) {
    SceneObject* o = world.scene().find(path, true);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<T>();
  }
};

}  // namespace

TEST(UiSceneData, WidgetsReadFromAScenePlayAsBuiltInCode) {
  SceneUi ui;
  const bool loaded = ui.world.engine().loadSceneNow("Hud");
  // Any logged line fails the test. This comes before the ASSERT so that a failed load still shows
  // what was logged.
  for (auto& l : ui.world.log().lines()) ADD_FAILURE() << l.text;
  ASSERT_TRUE(loaded);
  ui.frame();
  auto& recorder = ui.at<uitest::Recorder>("/Panel");

  // The pause button sits in the top-right corner, 10 units in, at any screen size.
  Vec3 corners[4];
  // Corner 2 is the top right. Anchor and pivot are both (1, 1), so it lies at the screen's corner
  // plus anchoredPosition: 1280 - 10 = 1270 and 720 - 10 = 710.
  ui.at<UiRect>("/Canvas/Pause").getWorldCorners(corners);
  EXPECT_NEAR(corners[2].x, 1270, 1e-3f);
  EXPECT_NEAR(corners[2].y, 710, 1e-3f);
  ui.tap({1230, 670});  // on the label, which lets the press through to the button
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"Hit"});

  Toggle& bloom = ui.at<Toggle>("/Canvas/Bloom");
  EXPECT_FALSE(bloom.isOn());
  // The toggle's centre, 300 left of the middle of the screen: 640 - 300 = 340.
  ui.tap({340, 360});
  EXPECT_TRUE(bloom.isOn());
  // Hit records no argument, so the pause tap left args empty and the toggle's new value is at
  // index 0.
  ASSERT_EQ(recorder.args.size(), 1u);
  EXPECT_TRUE(std::get<bool>(recorder.args[0]));

  EXPECT_FLOAT_EQ(ui.at<Image>("/Canvas/Sign").fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(ui.at<Slider>("/Canvas/XP").value(), 100.0f) << "clamped to its maximum";
  EXPECT_EQ(ui.at<Text>("/Canvas/Pause/Label").alignment, TextAnchor::MiddleCenter);

  // The wheel is turned 30 degrees clockwise; a press on it reaches its trigger.
  ui.at<UiRect>("/Canvas/Wheel").getWorldCorners(corners);
  // Corner 0 is the bottom left and corner 1 the top left. Turned by -30 degrees about x = 240,
  // they land near x = 103 and x = 203.
  EXPECT_GT(corners[1].x, corners[0].x) << "the left edge leans right at the top";
  // The list still has the pause button's Hit and the toggle's Flag; without clearing it, the
  // comparison below would see three calls.
  recorder.calls.clear();
  ui.tap({240, 210});
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"Hit"});

  // Drawing the scene covers every visible graphic: pause, two label glyphs, toggle,
  // the quarter of the sign, the wheel.
  DrawList2D list;
  drawCanvases(ui.world.scene(), list, {1280, 720});
  // The XP slider has no Image, so it adds no quad: 1 + 2 + 1 + 1 + 1 = 6.
  EXPECT_EQ(list.quads.size(), 6u);
}

TEST(UiSceneData, FontNamesAreTheDefaultOrPlainFileNamesInTheFontsFolder) {
  Assets assets;
  installUiAssets(assets);
  EXPECT_EQ(assets.get<Font>("Default"), Font::defaultFont());
  // Climbing out of the folder, an absolute path, a backslash and a plain name with no font behind
  // it all give null, not the default font.
  for (const char* bad : {"../../etc/passwd", "/usr/share/fonts/truetype/dejavu/DejaVuSans",
                          "sub\\name", "NoSuchFont"})
    EXPECT_EQ(assets.get<Font>(bad), nullptr) << bad;
}

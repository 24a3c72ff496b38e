/*
 * Checks that stored menu choices reach the camera effects, the quality settings, the frame
 * counter and the ambient loops, and that panel changes go back to the store. Most tests fill the
 * store, build a scene with open(), which runs one frame so that the loader and the panel can
 * apply it, and then read the result from the scene or the engine. The store and the quality
 * settings outlive a scene, so a test that opens several has to reset whatever it does not want
 * carried over. A panel change is made by setting a toggle, calling the matching Set_ method and
 * running a frame.
 */
#include "menu/Settings.h"

#include "MenuFixture.h"
#include "menu/AmbientLoop.h"
#include "menu/FPS.h"
#include "menu/GarageSettings.h"
#include "menu/SettingsLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Quality.h"
#include "platform/ui/Toggle.h"
#include "state/Keys.h"

using namespace menutest;
using carpark::Settings;
namespace keys = carpark::keys;

namespace {

// Each flag set to false takes one thing out of the scene: the panel with its toggles and loops,
// the sun shafts, or the camera's tag. An untagged camera keeps its name, so the fixture still
// finds it while the settings code does not.
struct SceneOptions {
  bool panel = true;
  bool sunShafts = true;
  bool tagged = true;
};

}  // namespace

class SettingsTest : public MenuTest {
 protected:
  /// A new scene: a camera tagged "MainCamera" with the three effects (switched on, as a
  /// scene would place them), the loader, and the panel with its toggles.
  void open(SceneOptions o = {}) {
    // The counter gives each scene its own name, Menu1 and then Menu2, so one test can open
    // several in turn with different options.
    loadScene("Menu" + std::to_string(++scenes_), [o](platform::Scene& s) {
      platform::SceneObject& cam = s.createObject("MainCamera");
      if (o.tagged) cam.setTag("MainCamera");
      cam.addComponent<platform::Camera>();
      if (o.sunShafts) cam.addComponent<FakeSunShafts>();
      cam.addComponent<FakeBloom>();
      cam.addComponent<FakeColorGrading>();
      s.createObject("Loader").addComponent<carpark::SettingsLoader>();
      // Without the panel there are no toggles and no loops either, so panel() and toggle() must
      // not be called in such a scene: they dereference what the lookup returns.
      if (!o.panel) return;
      auto& panel = s.createObject("Settings").addComponent<Settings>();
      auto toggle = [&](const char* name) {
        auto& t = s.createObject(name).addComponent<platform::Toggle>();
        // The toggles start ticked, so one that reads as off later was switched off by the panel
        // from the store. Setting it without notification keeps change handlers from running while
        // the scene is being built.
        t.setIsOnWithoutNotify(true);
        return &t;
      };
      panel.Shaft = toggle("ShaftToggle");
      panel.colorGrading = toggle("GradingToggle");
      panel.bloom = toggle("BloomToggle");
      panel.ShowFPS = toggle("FpsToggle");
      panel.vSync = toggle("SyncToggle");
      panel.AmbientSound = toggle("AmbientToggle");
      // Two of the scene's background loops.
      for (const char* name : {"Wind", "Birds"}) {
        platform::SceneObject& o = s.createObject(name);
        auto& source = o.addComponent<platform::AudioSource>();
        // The loops must not start by themselves, or a playing source would say nothing about the
        // ambient setting.
        source.playOnAwake = false;
        // 8000 samples at 8000 Hz make a clip of exactly one second, which the looping check
        // relies on.
        source.clip =
            std::make_shared<platform::AudioClip>(name, 8000, std::vector<float>(8000, 0.1f));
        o.addComponent<carpark::AmbientLoop>();
      }
    });
    frames(1);
  }
  platform::SceneObject& camera() { return *scene().find("MainCamera"); }
  template <class E>
  bool effectOn() {
    return camera().getComponent<E>()->enabled();
  }
  int counters() { return static_cast<int>(camera().getComponents<carpark::FPS>().size()); }
  Settings& panel() { return *scene().find("Settings")->getComponent<Settings>(); }
  platform::Toggle& toggle(const char* name) {
    return *scene().find(name)->getComponent<platform::Toggle>();
  }
  platform::Quality& quality() { return platform::Quality::of(engine()); }

  int scenes_ = 0;
};

// The quality values start away from zero, so the zeros expected for the texture limit and
// vertical sync show that an empty store resets them, while anti-aliasing keeps its 4.
TEST_F(SettingsTest, AFreshStoreShowsEverythingOff) {
  quality().antiAliasing = 4;
  quality().masterTextureLimit = 2;
  quality().vSyncCount = 1;
  open();
  for (const char* t : {"ShaftToggle", "GradingToggle", "BloomToggle", "FpsToggle", "SyncToggle"})
    EXPECT_FALSE(toggle(t).isOn()) << t;
  // No anti-aliasing chosen yet: the quality tier's multisampling stays.
  EXPECT_EQ(quality().antiAliasing, 4);
  EXPECT_EQ(quality().masterTextureLimit, 0);
  EXPECT_EQ(quality().vSyncCount, 0);
  EXPECT_EQ(counters(), 0);
  EXPECT_FALSE(effectOn<FakeSunShafts>());
  EXPECT_FALSE(effectOn<FakeBloom>());
  EXPECT_FALSE(effectOn<FakeColorGrading>());
}

// Ten rows, each opened with and without the panel, make twenty scenes. The two passes show that
// the loader alone gives the same result as the loader and panel together.
TEST_F(SettingsTest, EachStoredSwitchAppliesInANewScene) {
  struct Row {
    std::string_view key;
    int stored;
    bool on;
  };
  // 3 is on; 1 (the consent-style yes) and other values read as off.
  for (Row r :
       {Row{keys::kShaft, 3, true}, Row{keys::kShaft, 1, false}, Row{keys::kColorGrading, 3, true},
        Row{keys::kColorGrading, 1, false}, Row{keys::kBloom, 3, true}, Row{keys::kBloom, 1, false},
        Row{keys::kShowFps, 3, true}, Row{keys::kShowFps, 1, false}, Row{keys::kVSync, 3, true},
        Row{keys::kVSync, 1, false}}) {
    // Clearing the store leaves the row's key as the one stored choice, so no earlier row can
    // influence the result.
    store().deleteAll();
    store().setInt(r.key, r.stored);
    // A stored 1 leaves vertical sync as it is instead of clearing it. Without this reset, the row
    // with kVSync at 1 would still see the count of 1 set by the row before it.
    quality().vSyncCount = 0;
    for (bool withPanel : {true, false}) {
      open({.panel = withPanel});
      const std::string what = std::string(r.key) + "=" + std::to_string(r.stored) +
                               (withPanel ? " with panel" : " loader only");
      if (r.key == keys::kShaft) {
        EXPECT_EQ(effectOn<FakeSunShafts>(), r.on) << what;
      }
      if (r.key == keys::kColorGrading) {
        EXPECT_EQ(effectOn<FakeColorGrading>(), r.on) << what;
      }
      if (r.key == keys::kBloom) {
        EXPECT_EQ(effectOn<FakeBloom>(), r.on) << what;
      }
      if (r.key == keys::kShowFps) {
        EXPECT_EQ(counters(), r.on ? 1 : 0) << what;
      }
      if (r.key == keys::kVSync) {
        EXPECT_EQ(quality().vSyncCount, r.on ? 1 : 0) << what;
      }
    }
  }
}

// A stored 5 for anti-aliasing and 1 for vertical sync match no known choice, so the earlier 4 and
// 1 survive. The texture value 2 is a valid choice and is applied, and a later anti-aliasing
// choice of 3 gives 8 samples.
TEST_F(SettingsTest, QualityValuesOutsideTheTableLeaveTheSettingAlone) {
  quality().antiAliasing = 4;
  quality().vSyncCount = 1;
  store().setInt(keys::kAntiAliasing, 5);
  store().setInt(keys::kVSync, 1);
  store().setInt(keys::kTextureSampler, 2);
  open();
  EXPECT_EQ(quality().antiAliasing, 4);
  EXPECT_EQ(quality().vSyncCount, 1);
  EXPECT_EQ(quality().masterTextureLimit, 2);
  store().setInt(keys::kAntiAliasing, 3);
  open();
  EXPECT_EQ(quality().antiAliasing, 8);
}

// The handler reads the toggle's state, so the toggle has to be set before Set_bloom() is called.
// Switching off writes 0 and does not remove the key.
TEST_F(SettingsTest, AToggleIsStoredAtTheFrameEndAndAppliedAtOnce) {
  open();
  toggle("BloomToggle").setIsOnWithoutNotify(true);
  panel().Set_bloom();
  EXPECT_FALSE(store().hasKey(keys::kBloom));  // not before the frame has ended
  frames(1);
  EXPECT_EQ(store().getInt(keys::kBloom), 3);
  EXPECT_TRUE(effectOn<FakeBloom>());
  toggle("BloomToggle").setIsOnWithoutNotify(false);
  panel().Set_bloom();
  frames(1);
  EXPECT_EQ(store().getInt(keys::kBloom), 0);
  EXPECT_FALSE(effectOn<FakeBloom>());
}

TEST_F(SettingsTest, TheAmbientSwitchPlaysAndStopsTheScenesLoops) {
  auto playing = [this] {
    int n = 0;
    // Each source adds 1 while it plays, so 2 means both loops are running and 0 means both are
    // silent.
    for (const char* name : {"Wind", "Birds"})
      n += scene().find(name)->getComponent<platform::AudioSource>()->isPlaying();
    return n;
  };
  // As the first run stores it (3): the loops play from the start, looping, and keep on.
  store().setInt(keys::kAmbientSound, 3);
  open();
  EXPECT_TRUE(toggle("AmbientToggle").isOn());
  EXPECT_EQ(playing(), 2);
  frames(120);
  EXPECT_EQ(playing(), 2) << "a 1 s clip still playing 2 s on: it loops";
  // Switched off on the panel: stored as 0 at the frame's end, and silent at once.
  toggle("AmbientToggle").setIsOnWithoutNotify(false);
  panel().Set_AmbientSound();
  frames(1);
  EXPECT_EQ(store().getInt(keys::kAmbientSound), 0);
  EXPECT_EQ(playing(), 0);
  // A new scene starts silent; switched on again, it plays.
  open();
  EXPECT_FALSE(toggle("AmbientToggle").isOn());
  EXPECT_EQ(playing(), 0);
  toggle("AmbientToggle").setIsOnWithoutNotify(true);
  panel().Set_AmbientSound();
  frames(1);
  EXPECT_EQ(store().getInt(keys::kAmbientSound), 3);
  EXPECT_EQ(playing(), 2);
}

TEST_F(SettingsTest, FrameCounterOnOffOnLeavesOneCounter) {
  store().setInt(keys::kShowFps, 3);
  open();  // the loader and the panel both apply it: still one counter
  EXPECT_EQ(counters(), 1);
  panel().UpdateSettings("ShowFPS");
  EXPECT_EQ(counters(), 1);
  // The counter is already on from the store, so these steps run off, on, off and must never leave
  // a second one behind.
  for (bool on : {false, true, false}) {
    toggle("FpsToggle").setIsOnWithoutNotify(on);
    panel().Set_ShowFPS();
    frames(2);
    EXPECT_EQ(counters(), on ? 1 : 0) << on;
  }
}

// At time scale 0 the game clock stands still, so a counter fed by game time could not report the
// expected 1/60 s, about 0.0167.
TEST_F(SettingsTest, TheCounterMeasuresRealTimeWhilePaused) {
  store().setInt(keys::kShowFps, 3);
  open();
  engine().time().setTimeScale(0.0f);
  frames(60);
  auto* counter = camera().getComponent<carpark::FPS>();
  ASSERT_NE(counter, nullptr);
  EXPECT_NEAR(counter->deltaTime, 1.0f / 60.0f, 0.001f);
  engine().time().setTimeScale(1.0f);
}

// The two halves store opposite values: first bloom alone is 3, then bloom is 0 while
// kAmplifyColor is 3. A loader that took bloom from kAmplifyColor would fail both.
TEST_F(SettingsTest, TheLoaderReadsBloomNotTheUnwrittenKey) {
  store().setInt(keys::kBloom, 3);
  open({.panel = false});
  EXPECT_TRUE(effectOn<FakeBloom>());
  store().setInt(keys::kBloom, 0);
  store().setInt(keys::kAmplifyColor, 3);
  open({.panel = false});
  EXPECT_FALSE(effectOn<FakeBloom>());
}

TEST_F(SettingsTest, MissingEffectsAndCamerasAreSkipped) {
  store().setInt(keys::kBloom, 3);
  store().setInt(keys::kVSync, 3);
  open({.panel = true, .sunShafts = false});
  EXPECT_TRUE(effectOn<FakeBloom>());
  EXPECT_EQ(quality().vSyncCount, 1);

  // With the count back at 0 and the log empty, the later 1 and the message can only come from the
  // scene without a tagged camera.
  quality().vSyncCount = 0;
  log().clear();
  open({.panel = true, .sunShafts = true, .tagged = false});
  EXPECT_TRUE(log().contains("none tagged MainCamera"));
  EXPECT_EQ(quality().vSyncCount, 1);  // the quality settings still follow the store
  panel().UpdateSettings("Bloom");     // no camera: skipped, no crash
}

// The rig is switched off for the two names containing "Garage" with a capital G and left on for
// "garage", so the match depends on case.
TEST_F(SettingsTest, GarageSettingsSwitchesTheRigByTheSceneName) {
  for (auto [name, active] :
       {std::pair{"Garage", false}, {"NewGarage2", false}, {"garage", true}, {"Day_Car", true}}) {
    loadScene(name, [](platform::Scene& s) {
      platform::SceneObject& rig = s.createObject("Rig");
      auto& g = s.createObject("Switch").addComponent<carpark::GarageSettings>();
      g.cameraParent = &rig;
    });
    frames(1);
    // Two of the rows leave the rig inactive and the result is dereferenced at once, so the lookup
    // has to include inactive objects, which the second argument asks for.
    EXPECT_EQ(scene().find("Rig", true)->activeSelf(), active) << name;
  }
}

// Sound as scene files name it: AudioSource fields and generated clips through the game's
// own set-up, which also installs the (silent, for headless runs) sound module.
#include <gtest/gtest.h>

#include <fstream>

#include "game/GameSetup.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneCheck.h"
#include "support/TempDir.h"
#include "support/World.h"

using platform::AudioSource;

namespace {

// Loads sound sources from scene files through the game's set-up and checks their fields and
// playback, then checks the report on faulty data. The constructor lays out a temporary assets
// folder whose build list names one scene, Sound, and sets up a headless engine on it. Each test
// writes Sound.json itself, and has to do so before loading or checking it.
class AudioSceneData : public ::testing::Test {
 protected:
  AudioSceneData() {
    std::filesystem::create_directories(assets_ / "scenes");
    std::filesystem::create_directories(assets_ / "templates");
    write("scenes/build.json", R"({ "scenes": ["Sound"] })");
    carpark::GameConfig config;
    config.dataDir = dir_.path() / "data";
    config.assetsDir = assets_;
    config.headless = true;
    carpark::setupEngine(world_.engine(), config);
  }
  // The folder must already exist, since an ofstream creates none and by default throws nothing
  // when opening fails; the constructor makes scenes and templates before the first call.
  void write(const std::string& relative, const std::string& text) {
    std::ofstream(assets_ / relative, std::ios::binary) << text;
  }
  platform::Engine& engine() { return world_.engine(); }
  AudioSource& sourceAt(const std::string& path) {
    platform::SceneObject* o = engine().activeScene().find(path, true);
    if (!o || !o->getComponent<AudioSource>()) throw std::runtime_error("no source at " + path);
    return *o->getComponent<AudioSource>();
  }

  // Declared first because assets_ is built from its path; being destroyed last, it also outlives
  // the engine in world_.
  testsupport::TempDir dir_;
  std::filesystem::path assets_ = dir_.path() / "assets";
  testsupport::World world_;
};

}  // namespace

TEST_F(AudioSceneData, SourcesLoadWithTheirFieldsAndGeneratedClips) {
  write("scenes/Sound.json", R"({ "objects": [
    { "name": "Camera", "components": [ { "type": "AudioListener" } ] },
    { "name": "Engine", "components": [ { "type": "AudioSource", "clip": "EngineLoop",
        "volume": 0.7, "pitch": 1.5, "loop": true, "playOnAwake": true, "spatialBlend": 1,
        "minDistance": 2, "maxDistance": 80 } ] },
    { "name": "HornSource", "components": [ { "type": "AudioSource", "clip": "Horn",
        "loop": true, "playOnAwake": false } ] },
    { "name": "Tap", "components": [ { "type": "AudioSource", "clip": "Click",
        "mute": true } ] }
  ] })");
  ASSERT_TRUE(engine().loadSceneNow("Sound"));

  AudioSource& e = sourceAt("/Engine");
  ASSERT_NE(e.clip, nullptr);
  EXPECT_EQ(e.clip->name(), "EngineLoop");
  EXPECT_FLOAT_EQ(e.volume, 0.7f);
  EXPECT_FLOAT_EQ(e.pitch, 1.5f);
  EXPECT_TRUE(e.loop);
  EXPECT_FLOAT_EQ(e.spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(e.minDistance, 2.0f);
  EXPECT_FLOAT_EQ(e.maxDistance, 80.0f);
  EXPECT_TRUE(e.isPlaying());

  AudioSource& horn = sourceAt("/HornSource");
  EXPECT_EQ(horn.clip->name(), "Horn");
  EXPECT_FALSE(horn.isPlaying());
  // No frame runs between these calls and their checks, so Play and Stop must change the state at
  // once.
  EXPECT_TRUE(horn.invoke("Play"));
  EXPECT_TRUE(horn.isPlaying());
  EXPECT_TRUE(horn.invoke("Stop"));
  EXPECT_FALSE(horn.isPlaying());

  // playOnAwake is on unless a scene says otherwise.
  AudioSource& tap = sourceAt("/Tap");
  // A muted source still counts as playing; mute does not stop it.
  EXPECT_TRUE(tap.mute);
  EXPECT_TRUE(tap.isPlaying());

  // Headless: the module is there, with no device, and sources run on game time.
  auto* module = engine().findModule<platform::AudioModule>();
  ASSERT_NE(module, nullptr);
  EXPECT_FALSE(module->hasDevice());
  // Three frames at 60 a second are 0.05 s, past the end of the click. Tap does not loop, so it
  // stops, while the looping engine sound goes on.
  world_.frames(3);
  EXPECT_FALSE(tap.isPlaying());  // a 0.025 s click
  EXPECT_TRUE(e.isPlaying());
}

TEST_F(AudioSceneData, CheckReportsUnknownClipsAndFields) {
  write("scenes/Sound.json", R"({ "objects": [
    { "name": "A", "components": [ { "type": "AudioSource", "clip": "Trumpet", "loudness": 1 } ] }
  ] })");
  const auto* registry = engine().find<platform::Registry>();
  ASSERT_NE(registry, nullptr);
  platform::CheckReport report = platform::checkSceneData(*registry, {}, assets_);
  // Exactly two also means that the build list and the empty templates folder add no complaint of
  // their own.
  ASSERT_EQ(report.diagnostics.size(), 2u);
  std::string all;
  // Joining the messages keeps the checks independent of the order in which the two are reported.
  for (const auto& d : report.diagnostics) all += d.message + "\n";
  EXPECT_NE(all.find("Trumpet"), std::string::npos) << all;
  EXPECT_NE(all.find("loudness"), std::string::npos) << all;
}

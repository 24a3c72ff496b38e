// The clips made in code: their lengths and rate, that they sound, that loops are seamless
// and one-shots click-free, and that scene data finds them by name.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "AudioFixture.h"
#include "platform/audio/GeneratedClips.h"
#include "platform/data/Assets.h"
#include "platform/data/GeneratedCache.h"

using platform::AudioClip;
using platform::GeneratedClip;

namespace {

const std::map<std::string, double> kLengths = {
    {"EngineLoop", 1.0}, {"GearShift", 0.15}, {"Crash", 1.0},     {"Horn", 0.5},
    {"Skid", 1.0},       {"Indicator", 0.04}, {"Click", 0.025},   {"CarAlarm", 1.0},
    {"Warning", 0.35},   {"Hitch", 0.3},      {"Success", 1.2},   {"Lost", 1.2},
    {"Buy", 0.3},        {"Error", 0.3},      {"MenuMusic", 4.0},
    {"AmbientWind", 8.0},  {"AmbientWater", 8.0}, {"AmbientBirds", 8.0}, {"AmbientTraffic", 8.0},
};

}  // namespace

TEST(GeneratedClips, EachHasItsNameLengthAndRateAndIsAudible) {
  ASSERT_EQ(platform::generatedClips().size(), kLengths.size());
  for (const GeneratedClip& g : platform::generatedClips()) {
    SCOPED_TRACE(g.name);
    const std::shared_ptr<AudioClip> c = g.make();
    ASSERT_TRUE(kLengths.contains(g.name));
    EXPECT_EQ(c->name(), g.name);
    EXPECT_EQ(c->sampleRate(), platform::kGeneratedClipRate);
    EXPECT_NEAR(c->length(), kLengths.at(g.name), 1.0 / c->sampleRate());

    float peak = 0;
    for (float v : c->samples()) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(audiotest::rms(c->samples()), 0.02);
    // The same call always makes the same sound.
    EXPECT_EQ(g.make()->samples(), c->samples());
  }
}

TEST(GeneratedClips, LoopsAreSeamlessAndOneShotsStartAndEndQuietly) {
  for (const GeneratedClip& g : platform::generatedClips()) {
    SCOPED_TRACE(g.name);
    const auto clip = g.make();
    const std::vector<float>& s = clip->samples();
    if (g.loops) {
      // The step from the last sample back to the first is no bigger than steps inside.
      float biggest = 0;
      for (size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::fabs(s[i] - s[i - 1]));
      EXPECT_LE(std::fabs(s.front() - s.back()), biggest);
    } else {
      EXPECT_LT(std::fabs(s.front()), 0.05f);
      EXPECT_LT(std::fabs(s.back()), 0.05f);
    }
  }
}

TEST(GeneratedClips, EngineAndHornSoundAtTheirNotes) {
  const int rate = platform::kGeneratedClipRate;
  const auto engine = platform::makeEngineLoop()->samples();
  EXPECT_GT(audiotest::power(engine, 100, rate), 50 * audiotest::power(engine, 137, rate));
  const auto horn = platform::makeHorn()->samples();
  for (double hz : {420.0, 500.0})
    EXPECT_GT(audiotest::power(horn, hz, rate), 50 * audiotest::power(horn, 460, rate)) << hz;
}

TEST(GeneratedClips, TheAssetTableHasEveryOneByName) {
  platform::Assets assets;
  platform::installAudioAssets(assets);
  for (const GeneratedClip& g : platform::generatedClips()) {
    auto c = assets.get<AudioClip>(g.name);
    ASSERT_NE(c, nullptr) << g.name;
    EXPECT_EQ(c->name(), g.name);
  }
  EXPECT_EQ(assets.get<AudioClip>("NoSuchClip"), nullptr);
}

TEST(GeneratedClips, TheTableKnowsEachLengthBeforeMakingAndKeepsACopyOnDisk) {
  const std::filesystem::path dir = testing::TempDir() + "generated_clips_cache";
  std::filesystem::remove_all(dir);
  const GeneratedClip* music = nullptr;
  for (const GeneratedClip& g : platform::generatedClips())
    if (std::string(g.name) == "MenuMusic") music = &g;
  ASSERT_NE(music, nullptr);
  const std::vector<float> made = music->make()->samples();
  const auto file =
      platform::generatedCacheFile(dir, "sounds", "MenuMusic", platform::kGeneratedClipsVersion);

  {
    platform::Assets assets;
    platform::installAudioAssets(assets);
    assets.setCacheDir(dir);
    for (const GeneratedClip& g : platform::generatedClips()) {
      auto c = assets.get<AudioClip>(g.name);
      // Every entry says how long it is, and says it right, so no clip is made to learn it.
      EXPECT_FALSE(c->ready()) << g.name;
      EXPECT_EQ(c->sampleCount(), g.make()->sampleCount()) << g.name;
    }
    auto c = assets.get<AudioClip>("MenuMusic");
    EXPECT_EQ(c->samples(), made);
    EXPECT_TRUE(std::filesystem::exists(file));
  }

  // A second table reads the copy: shown here by a copy doctored to silence.
  std::vector<float> silence(made.size(), 0.0f);
  ASSERT_TRUE(platform::writeGenerated(
      file, {reinterpret_cast<const uint8_t*>(silence.data()), silence.size() * sizeof(float)}));
  {
    platform::Assets assets;
    platform::installAudioAssets(assets);
    assets.setCacheDir(dir);
    EXPECT_EQ(assets.get<AudioClip>("MenuMusic")->samples(), silence);
  }

  // A copy of the wrong length (or damaged) is made again and replaced.
  ASSERT_TRUE(platform::writeGenerated(file, std::vector<uint8_t>(100, 7)));
  {
    platform::Assets assets;
    platform::installAudioAssets(assets);
    assets.setCacheDir(dir);
    EXPECT_EQ(assets.get<AudioClip>("MenuMusic")->samples(), made);
  }
  auto kept = platform::readGenerated(file);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), made.size() * sizeof(float));
  std::filesystem::remove_all(dir);
}

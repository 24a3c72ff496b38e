// The engine loop reaching a real OpenAL device: a child run of this test program plays it
// on the wave-file driver (chosen through ALSOFT_CONF, which the library reads once per
// process, hence the child), and the recording is checked here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AudioFixture.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/GeneratedClips.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "CARPARK_AUDIO_WAVE_CHILD";

struct Wave {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  ///< interleaved
};

uint32_t u32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint16_t u16(const std::string& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

/// Reads 16-bit or float PCM (plain or extensible format); empty on anything else.
Wave readWave(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wave w;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  int format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const size_t size = u32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      format = u16(b, body);
      w.channels = u16(b, body + 2);
      w.rate = static_cast<int>(u32(b, body + 4));
      bits = u16(b, body + 14);
      if (format == 0xFFFE && body + 26 <= b.size()) format = u16(b, body + 24);
    } else if (id == "data") {
      const size_t end = std::min(b.size(), body + size);
      if (format == 3 && bits == 32)
        for (size_t i = body; i + 4 <= end; i += 4) {
          float f;
          std::memcpy(&f, b.data() + i, 4);
          w.samples.push_back(f);
        }
      else if (format == 1 && bits == 16)
        for (size_t i = body; i + 2 <= end; i += 2)
          w.samples.push_back(static_cast<int16_t>(u16(b, i)) / 32768.0f);
      break;
    }
    at = body + size + (size & 1);
  }
  return w;
}

}  // namespace

// Runs only as the child of the test below.
TEST(WaveDevice, DISABLED_PlayTheEngineLoop) {
  if (!std::getenv(kChildFlag)) GTEST_SKIP() << "run by EngineLoopIsRecordedByTheWaveDriver";
  testsupport::World world;
  platform::AudioModule& module = platform::AudioModule::install(world.engine());
  ASSERT_TRUE(module.hasDevice());
  auto source = std::make_unique<platform::AudioSource>();
  source->clip = platform::makeEngineLoop();
  source->loop = true;
  world.create("Engine").addComponent(std::move(source));
  // The device consumes sound in real time on its own thread; frames are paced to match
  // for a third of a second of recording.
  for (int i = 0; i < 20; ++i) {
    world.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

TEST(WaveDevice, EngineLoopIsRecordedByTheWaveDriver) {
  testsupport::TempDir dir;
  const auto wav = dir.path() / "out.wav";
  const auto conf = dir.path() / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.emplace_back(*e);
  env.push_back("ALSOFT_CONF=" + conf.string());
  env.push_back(std::string(kChildFlag) + "=1");
  std::vector<std::string> args = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                   "--gtest_filter=WaveDevice.DISABLED_PlayTheEngineLoop"};
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  auto argv = pointers(args);
  auto envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  const Wave w = readWave(wav);
  ASSERT_GE(w.channels, 1);
  ASSERT_GT(w.rate, 0);
  const size_t frames = w.samples.size() / w.channels;
  ASSERT_GT(frames, static_cast<size_t>(w.rate / 10)) << "less than 0.1 s recorded";
  // The later half, past the device's start-up, carries the engine hum on every channel.
  const size_t from = (frames / 2) * w.channels;
  for (int c = 0; c < w.channels; ++c) {
    EXPECT_GT(audiotest::rms(w.samples, from + c, w.channels), 0.05) << "channel " << c;
    EXPECT_GT(audiotest::power(w.samples, 100, w.rate, from + c, w.channels),
              50 * audiotest::power(w.samples, 137, w.rate, from + c, w.channels))
        << "channel " << c;
  }
}

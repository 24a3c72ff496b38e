// The recording file: what goes in comes out bit for bit, and anything that is not a
// recording of this format is refused with one line, whatever its bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "replay/Recording.h"
#include "support/TempDir.h"

using namespace carpark;
using namespace carpark::replay;

namespace {

// A valid recording with varied values in every part. The tests below compare it after a round
// trip, or damage one thing in it and expect a refusal.
Recording sample() {
  Recording r;
  Header& h = r.header;
  h.gameVersion = "0.1.0";
  h.scene = "Day_Car";
  h.level = 7;
  h.layout = "Level7";
  // Eight different bytes, so one lost or out of place would show in the comparison.
  h.layoutChecksum = 0x0123456789abcdefull;
  h.car = 5;
  h.engine = 10;
  h.speed = 3;
  h.brake = 0;
  h.rim = 2;
  h.spoiler = -1;
  h.paint = 4;
  h.neon = 1;
  // A whole number, a float and a negative number, so both kinds of saved value and the sign are
  // covered.
  h.save = {{"CarID", false, 5, 0}, {"Minutes7", true, 0, 1.5f}, {"Coins", false, -3, 0}};
  h.attempt = {"passed", 1, 2, 2, 41.25f, 1};

  // Frames of every kind the writer has a shortcut for, and some it has not.
  const double lengths[] = {1.0 / 60, 1.0 / 60, 0.0167, 0.0171, 0.25, 0.0004, 1e-4, 0.0, 0.1234567};
  const float steers[] = {0, 0.5f, -1, 0.3f /* off the grid */, DriverInput::onGrid(0.3f), 1e-9f,
                          -0.25f, 0, 0};
  for (int i = 0; i < 9; ++i) {
    Frame f;
    f.seconds = lengths[i];
    // The two scales differ on purpose: frame 4 starts at 1 but has 0 at physics, frame 5 has 0 at
    // both, and frame 6 is back to 1.
    f.scaleAtStart = i == 5 ? 0.0f : 1.0f;
    f.scaleAtPhysics = i >= 4 && i <= 5 ? 0.0f : 1.0f;
    f.handedOver = i != 0 && i != 7;
    // Frames 0 and 7 keep the default input, so their entries in steers go unused.
    if (f.handedOver) {
      f.input.motor = i % 3 == 0 ? -1.0f : 1.0f;
      f.input.steer = steers[i];
      f.input.handBrake = i % 2 == 0;
      f.input.reversing = i > 4;
      f.input.horn = i == 3;
      f.input.camera = i < 6 ? 0 : 3;
    }
    r.frames.push_back(f);
  }
  // Rounded first, because the file keeps path points at limited precision; raw values would not
  // pass the exact comparison in expectSamePath.
  for (int i = 0; i < 5; ++i)
    r.path.push_back(quantized({0.2f * static_cast<float>(i),
                                {1.5f * static_cast<float>(i), 0.12f, -30.0f + static_cast<float>(i)},
                                platform::Quat::angleAxis(20.0f * static_cast<float>(i), {0, 1, 0})}));
  return r;
}

// A string is easy to cut, extend and alter. Building it from a range keeps zero bytes, which a C
// string would end at.
std::string bytesOf(const Recording& r) {
  const std::vector<uint8_t> b = encode(r);
  return std::string(b.begin(), b.end());
}

// Compares with exact equality, not a tolerance. The size check returns early, so the loop never
// indexes past the end of b.
void expectSamePath(const std::vector<PathPoint>& a, const std::vector<PathPoint>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].time, b[i].time);
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].rotation, b[i].rotation);
  }
}

}  // namespace

TEST(Recording, ReadsBackExactlyWhatWasWritten) {
  const Recording r = sample();
  std::string error;
  const auto back = decode(bytesOf(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->header, r.header);
  ASSERT_EQ(back->frames.size(), r.frames.size());
  for (size_t i = 0; i < r.frames.size(); ++i) EXPECT_EQ(back->frames[i], r.frames[i]) << i;
  expectSamePath(back->path, r.path);
  // The same recording makes the same bytes.
  EXPECT_EQ(bytesOf(*back), bytesOf(r));
}

TEST(Recording, AMinuteOfSteadyPlayTakesFewBytes) {
  Recording r = sample();
  r.frames.clear();
  r.path.clear();
  // A minute of windowed frames with the wheel turning every frame.
  for (int i = 0; i < 3600; ++i) {
    Frame f;
    // Steps through 13 lengths from 0.0160 to 0.0172 s, all multiples of 0.1 ms: i = 0 gives
    // 0.0160, i = 1 gives 0.0167, i = 2 gives 0.0161. The average is about 1/60 s.
    f.seconds = (160 + (i * 7) % 13) / 1e4;
    f.handedOver = true;
    f.input.motor = 1;
    f.input.steer = DriverInput::onGrid(std::sin(static_cast<float>(i) * 0.01f));
    r.frames.push_back(f);
  }
  // Under 1.7 bytes a frame (6000 / 3600), with the sample's header and save counted in.
  EXPECT_LT(encode(r).size(), 6000u);
}

TEST(Recording, PathPointsKeepTheirPrecision) {
  const PathPoint p{12.3456f, {-101.234f, 0.5f, 7.0f}, platform::Quat{0.1f, 0.7f, -0.1f, 0.7f}};
  const PathPoint q = quantized(p);
  EXPECT_NEAR(q.time, p.time, 0.0005);
  EXPECT_NEAR(q.position.x, p.position.x, 0.005);
  EXPECT_NEAR(q.rotation.y, p.rotation.y, 0.0002);
  // Rounding a rounded point must change nothing, or a recording read back and written again would
  // drift.
  const PathPoint again = quantized(q);
  EXPECT_EQ(again.time, q.time);
  EXPECT_EQ(again.position, q.position);
  EXPECT_EQ(again.rotation, q.rotation);
}

TEST(Recording, AnythingElseIsRefusedWithOneLine) {
  const std::string good = bytesOf(sample());
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Input too short for the prefix or without its opening bytes is not recognised at all; once the
  // prefix is right, a wrong size counts as damage.
  std::vector<Case> cases = {
      {"empty", "", "not a replay file"},
      {"a scene file", "{\"objects\": []}", "not a replay file"},
      {"cut inside the prefix", good.substr(0, 10), "not a replay file"},
      {"cut inside the body", good.substr(0, good.size() - 7), "damaged"},
      {"trailing bytes", good + "x", "damaged"},
  };
  std::string newer = good;
  // Byte 8, right after the eight opening bytes, is the format number; this format's is 1.
  newer[8] = 2;
  cases.push_back({"a newer format", newer, "out of date"});
  std::string huge = good;
  // Bytes 9 to 12 are the body length, lowest byte first. 0x7f in the top one claims over two
  // billion bytes, which the reader must refuse, not try to read.
  huge[12] = '\x7f';
  cases.push_back({"a body length of gigabytes", huge, "damaged"});
  std::string shorter = good;
  shorter[9] = static_cast<char>(shorter[9] - 1);
  cases.push_back({"a wrong body length", shorter, "damaged"});
  for (size_t at : {good.size() / 3, good.size() / 2, good.size() - 3}) {
    std::string flipped = good;
    // XOR with a non-zero value always changes the byte, while the length stays right, so only a
    // check of the content can notice.
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
    cases.push_back({"a flipped byte", flipped, "damaged"});
  }
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decode(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

// Each value is spoiled before encoding, so the refusal has to come from the values themselves and
// not from bytes altered afterwards.
TEST(Recording, ValuesOutsideWhatAGameMakesAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(Recording&);
  };
  const Case cases[] = {
      {"a frame of minutes", [](Recording& r) { r.frames[2].seconds = 90; }},
      {"a negative frame", [](Recording& r) { r.frames[3].seconds = -0.01; }},
      {"a NaN steer", [](Recording& r) { r.frames[3].input.steer = std::nanf(""); }},
      {"a negative time scale", [](Recording& r) { r.frames[1].scaleAtStart = -1; }},
      {"an unknown result", [](Recording& r) { r.header.attempt.result = "won"; }},
      {"a saved value without a key", [](Recording& r) { r.header.save[1].key.clear(); }},
      {"a path going back in time", [](Recording& r) { r.path[3].time = 0; }},
  };
  for (const Case& c : cases) {
    // A fresh sample for each case, so that only one value is wrong at a time.
    Recording r = sample();
    c.spoil(r);
    std::string error;
    EXPECT_FALSE(decode(bytesOf(r), error)) << c.what;
    EXPECT_NE(error.find("damaged"), std::string::npos) << c.what << ": " << error;
  }
}

TEST(Recording, FilesAreReplacedWholeAndBadOnesNamed) {
  testsupport::TempDir dir;
  // The test does not create the replays folder, so the first writeFile has to.
  const auto file = dir.path() / "replays" / "Day_Car-7.replay";
  std::string error;
  Recording r = sample();
  ASSERT_TRUE(writeFile(file, r, error)) << error;
  // The sample has 1 collision, so reading 0 back proves the second write replaced the first.
  r.header.attempt.collisions = 0;
  ASSERT_TRUE(writeFile(file, r, error)) << error;
  auto back = readFile(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->header.attempt.collisions, 0);
  // Nothing is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    ++files;
  EXPECT_EQ(files, 1);

  // Correct opening bytes and format number, then a length of 16 with only 15 bytes after it. It
  // goes out through write() because << would stop at the first zero.
  const char junk[] = "CPRPLAY\x1a\x01\x10\0\0\0 but not really";
  std::ofstream(dir.path() / "junk.replay").write(junk, sizeof junk - 1);
  EXPECT_FALSE(readFile(dir.path() / "junk.replay", error));
  EXPECT_NE(error.find("junk.replay: damaged"), std::string::npos) << error;
  EXPECT_FALSE(readFile(dir.path() / "none.replay", error));
  EXPECT_NE(error.find("none.replay"), std::string::npos) << error;
  // A folder where the file should go: an error, not a crash.
  std::filesystem::create_directories(dir.path() / "taken.replay");
  // The target name is already a directory, so the write has to fail and say so through its return
  // value.
  EXPECT_FALSE(writeFile(dir.path() / "taken.replay", r, error));
}

TEST(Recording, TheBetterPassHasFewerCollisionsThenMoreTimeLeft) {
  struct Case {
    AttemptResult candidate, best;
    bool better;
  };
  // Collisions decide first: 0 with 10 s left beats 1 with 50 s. Time left only breaks a tie, and
  // an exact tie is not better, so the kept pass stays. An attempt that did not pass never beats a
  // pass, even with no collisions.
  const Case cases[] = {
      {{"passed", 0, 3, 3, 10, -1}, {"passed", 1, 2, 2, 50, -1}, true},
      {{"passed", 1, 2, 2, 50, -1}, {"passed", 0, 3, 3, 10, -1}, false},
      {{"passed", 1, 2, 2, 30, -1}, {"passed", 1, 2, 2, 20, -1}, true},
      {{"passed", 1, 2, 2, 20, -1}, {"passed", 1, 2, 2, 20, -1}, false},
      {{"failed", 0, 0, 0, 90, -1}, {"passed", 3, 0, 0, 1, -1}, false},
      {{"passed", 3, 0, 0, 1, -1}, {"running", 0, 0, 0, 0, -1}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(betterPass(c.candidate, c.best), c.better)
        << c.candidate.collisions << "/" << c.candidate.timeLeft << " vs " << c.best.collisions
        << "/" << c.best.timeLeft;
}

// The windowed smoke test: plays TestDrive under Xvfb for a few seconds (gas held, the
// on-screen wheel turned with the mouse) and checks the screenshot is a real picture with
// the overlay on it, and that the car drove off and turned.
#include <fcntl.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/NeedsWindow.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs `args` (found on PATH) with stdout and stderr in files; returns the exit code. With
// `throughX`, the tests' offscreen video driver is dropped (it would bypass the X server)
// and leak checks are off: X, D-Bus and Mesa keep allocations to the end of the process,
// and the headless runs check the game's own memory.
int run(std::vector<std::string> args, const fs::path& out, const fs::path& err, bool throughX) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    if (throughX && v.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
    if (throughX && v.rfind("ASAN_OPTIONS=", 0) == 0) {
      asan = v + ":detect_leaks=0";
      continue;
    }
    env.push_back(v);
  }
  if (throughX) env.push_back(asan);
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int code = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  return code;
}

struct Rgb {
  int r, g, b;
};

}  // namespace

TEST(TestDriveSmoke, DrivesInAWindowAndShowsTheCarWithTheOverlay) {
  if (!onPath("xvfb-run")) CARPARK_NO_WINDOW("xvfb-run is not installed");
  testsupport::TempDir dir;
  const fs::path input = dir.path() / "drive.txt";
  const fs::path shot = dir.path() / "out.png";
  // Gas from 0.5 s; from 2 s the mouse turns the on-screen wheel (hub at 200,200) a
  // quarter turn clockwise and holds it there.
  std::ofstream(input) << "0.5 key UpArrow down\n"
                          "2.0 pointer down 200 330\n"
                          "2.2 pointer move 250 315\n"
                          "2.4 pointer move 295 280\n"
                          "2.6 pointer move 320 230\n"
                          "2.8 pointer move 330 200\n";
  const fs::path out = dir.path() / "stdout";
  const fs::path err = dir.path() / "stderr";
  const int code =
      run({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CARPARK_BINARY, "--data-dir",
           (dir.path() / "data").string(), "--scene", "TestDrive", "--input", input.string(),
           "--seconds", "6", "--screenshot", shot.string(), "--report"},
          out, err, true);
  ASSERT_EQ(code, 0) << slurp(err);

  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(px, nullptr) << "no readable PNG at " << shot;
  std::vector<unsigned char> pixels(px, px + static_cast<size_t>(w) * h * 3);
  stbi_image_free(px);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  // Rows are top to bottom in the file.
  auto at = [&](int x, int yFromTop) {
    const size_t i = (static_cast<size_t>(yFromTop) * w + x) * 3;
    return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
  };

  // A real picture: many colours and real contrast, not a cleared screen.
  std::set<int> colours;
  double sum = 0, sumSq = 0;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) {
      const Rgb c = at(x, y);
      colours.insert((c.r << 16) | (c.g << 8) | c.b);
      const double l = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
      sum += l;
      sumSq += l * l;
    }
  const double n = (w / 2.0) * (h / 2.0);
  const double spread = std::sqrt(sumSq / n - (sum / n) * (sum / n));
  EXPECT_GT(colours.size(), 500u);
  EXPECT_GT(spread, 15.0);

  // The wheel's red top mark, turned a quarter clockwise, sits right of the hub.
  int red = 0;
  for (int y = 505; y < 535; ++y)
    for (int x = 295; x < 335; ++x) {
      const Rgb c = at(x, y);
      if (c.r > 180 && c.g < 110 && c.b < 100) ++red;
    }
  EXPECT_GT(red, 20) << "the turned wheel's mark is not where a quarter turn puts it";

  // The car drove off its marker at (0, 0, -8) and turned right.
  const auto report = nlohmann::json::parse(slurp(out), nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << slurp(out);
  ASSERT_TRUE(report["player"].is_object()) << "no player car in the report";
  const auto& p = report["player"]["position"];
  const double dx = p[0].get<double>(), dz = p[2].get<double>() + 8.0;
  EXPECT_GT(std::hypot(dx, dz), 5.0);
  EXPECT_GT(dx, 0.5);
}

// The same scene without a window, where frames are a fixed 1/60 s: the keys alone, and the
// mouse alone, each drive the car off its marker and steer it the way they should.
TEST(TestDriveHeadless, KeysAndTheOnScreenWheelEachDriveTheCar) {
  struct Case {
    const char* what;
    const char* script;
    bool turnsRight;
  };
  const Case cases[] = {
      {"keys: gas, then left", "0.3 key UpArrow down\n1.5 key LeftArrow down\n", false},
      {"mouse: gas pedal held, wheel a quarter turn clockwise",
       "0.3 pointer down 1185 135 1\n"  // the gas pedal, a second finger
       "1.5 pointer down 200 330\n1.7 pointer move 295 280\n1.9 pointer move 330 200\n",
       true},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    const fs::path input = dir.path() / "drive.txt";
    std::ofstream(input) << c.script;
    const fs::path out = dir.path() / "stdout";
    const fs::path err = dir.path() / "stderr";
    const int code =
        run({CARPARK_BINARY, "--headless", "--data-dir", (dir.path() / "data").string(), "--scene",
             "TestDrive", "--input", input.string(), "--seconds", "4", "--report"},
            out, err, false);
    ASSERT_EQ(code, 0) << c.what << "\n" << slurp(err);
    const auto report = nlohmann::json::parse(slurp(out), nullptr, false);
    ASSERT_TRUE(!report.is_discarded() && report["player"].is_object()) << c.what;
    const auto& p = report["player"]["position"];
    const double dx = p[0].get<double>(), dz = p[2].get<double>() + 8.0;
    EXPECT_GT(std::hypot(dx, dz), 5.0) << c.what;
    if (c.turnsRight)
      EXPECT_GT(dx, 0.5) << c.what;
    else
      EXPECT_LT(dx, -0.5) << c.what;
  }
}

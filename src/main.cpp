// The carpark executable: plays the game in a window, or runs it headless for tests, level
// checks and benchmarks; `carpark prefs ...` reads and edits a save.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/PrefsCommand.h"
#include "state/Developer.h"

namespace {

constexpr const char* kUsage = R"(usage: carpark [options]
       carpark prefs [--data-dir DIR] list|get KEY|set KEY VALUE|reset

Plays Carpark in a window, or runs it headless.

options:
  --help             show this text and exit
  --version          print the version and exit
  --headless         run without a window or sound (fixed 1/60 s frames); without
                     --frames or --seconds a headless run lasts 10 seconds
  --data-dir DIR     keep the saved game in DIR (default $XDG_DATA_HOME/carpark)
  --scene NAME       start in scene NAME (default: the first scene of the build list)
  --frames N         stop after N frames
  --seconds S        stop after S seconds of frames
  --developer        honour the developer keys (H erases the save, E adds coins);
                     CARPARK_DEVELOPER=1 does the same
)";

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool developer = false;
  std::string dataDir;
  std::string scene;
  int frames = -1;
  double seconds = -1;
  bool prefs = false;
  std::vector<std::string> prefsArgs;
};

bool parseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

bool parseSeconds(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && out >= 0 && out < 1e7;
  } catch (const std::exception&) {
    return false;
  }
}

// Parses argv; on error prints a message and returns nullopt.
std::optional<Options> parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  if (!args.empty() && args[0] == "prefs") {
    o.prefs = true;
    i = 1;
  }
  auto value = [&](const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      std::cerr << "carpark: " << flag << " needs a value\n";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (o.prefs) {
      o.prefsArgs.push_back(a);
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--scene") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--frames") {
      auto v = value(a);
      if (!v || !parseInt(*v, o.frames)) {
        std::cerr << "carpark: --frames needs a whole number of frames\n";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      auto v = value(a);
      if (!v || !parseSeconds(*v, o.seconds)) {
        std::cerr << "carpark: --seconds needs a number of seconds\n";
        return std::nullopt;
      }
    } else {
      std::cerr << "carpark: unknown option '" << a << "'\n" << kUsage;
      return std::nullopt;
    }
  }
  return o;
}

int runGame(const Options& o) {
  carpark::GameConfig config;
  config.dataDir =
      o.dataDir.empty() ? platform::defaultDataDir() : std::filesystem::path(o.dataDir);
  config.headless = o.headless;
  config.developer = carpark::developerSettingsFromEnvironment(o.developer).enabled;

  platform::Engine engine;
  carpark::setupEngine(engine, config);

  if (!o.scene.empty()) {
    if (!engine.loadSceneNow(o.scene)) return 1;
  } else if (!engine.buildList().empty()) {
    if (!engine.loadSceneNow(engine.buildList().front())) return 1;
  }

  int frames = o.frames;
  if (frames < 0 && o.seconds >= 0)
    frames = static_cast<int>(std::ceil(o.seconds / platform::Time::kHeadlessFrameStep - 1e-9));
  if (frames < 0) frames = 600;
  engine.runFrames(frames);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse(argc, argv);
  if (!options) return 2;
  const Options& o = *options;
  if (o.help) {
    std::cout << kUsage;
    return 0;
  }
  if (o.version) {
    std::cout << "carpark " << CARPARK_VERSION << "\n";
    return 0;
  }
  try {
    if (o.prefs) {
      std::filesystem::path dir =
          o.dataDir.empty() ? platform::defaultDataDir() : std::filesystem::path(o.dataDir);
      return platform::runPrefsCommand(o.prefsArgs, dir, std::cout, std::cerr);
    }
    return runGame(o);
  } catch (const std::exception& e) {
    platform::logError(std::string("carpark: ") + e.what());
    return 1;
  }
}

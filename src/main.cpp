// The carpark executable: plays the game in a window, or runs it headless for tests, level
// checks and benchmarks; `carpark prefs ...` reads and edits a save.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "game/GameSetup.h"
#include "game/RegisterComponents.h"
#include "game/RunReport.h"
#include "game/UiAuditRun.h"
#include "platform/ads/MobileAds.h"
#include "platform/app/Run.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/QuotedText.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/data/AssetsLocation.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneCheck.h"
#include "platform/input/ScriptedInput.h"
#ifndef __EMSCRIPTEN__
#include "platform/input/SdlLibrary.h"
#endif
#include "platform/remote/FetchRules.h"
#include "platform/render/Quality.h"
#include "platform/remote/RemoteConfig.h"
#include "platform/storage/PreferenceStore.h"
#ifdef __EMSCRIPTEN__
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#endif
#include "platform/storage/PrefsCommand.h"
#include "replay/Recording.h"
#include "replay/ReplayService.h"
#include "state/Developer.h"
#include "state/Keys.h"

#ifdef __EMSCRIPTEN__
namespace {
std::function<std::string()> pageReport;
std::string pageReportText;
std::function<std::string(const std::string&)> pageFind;
std::string pageFindText;
}  // namespace

/// The running game's report as JSON (empty before the game runs), for the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* carpark_report() {
  pageReportText = pageReport ? pageReport() : std::string();
  return pageReportText.c_str();
}

/// Where the first shown text reading exactly `text` is, as "[x, y, width, height]" in
/// canvas pixels from the bottom left; "" when none is shown. A tester taps what it reads.
extern "C" EMSCRIPTEN_KEEPALIVE const char* carpark_find_text(const char* text) {
  pageFindText = pageFind && text ? pageFind(text) : std::string();
  return pageFindText.c_str();
}
#endif

namespace {

constexpr const char* kUsage = R"(usage: carpark [options]
       carpark prefs [--data-dir DIR] list|get KEY|set KEY VALUE|reset
       carpark --check [PATH...]

Plays Carpark in a window, or runs it headless.

options:
  --help             show this text and exit
  --version          print the version and exit
  --headless         run without a window or sound (fixed 1/60 s frames); without
                     --frames or --seconds a headless run lasts 10 seconds
  --data-dir DIR     keep the saved game in DIR (default $XDG_DATA_HOME/carpark)
  --assets DIR       read scenes, templates and pictures from DIR (default: $CARPARK_ASSETS,
                     else the installed share/carpark, else the source tree's assets)
  --scene NAME       start in scene NAME (default: the first scene of the build list)
  --frames N         stop after N frames
  --seconds S        stop after S seconds of frames
  --screenshot FILE  write the last frame to FILE as a PNG (needs a window)
  --window WxH       screen size in pixels (default 1280x720), also for headless runs
  --quality TIER     draw at quality low, medium or high for this run (the stored tier
                     is neither used nor changed, and nothing is measured)
  --ads-up           with --scene: the ads up as the consent screen leaves them
  --ui-audit         headless, with --ads-up: print one JSON object of what is seen
                     ("elements") and what is wrong ("findings"), after the first two
                     seconds and after each --input event; exit 1 on any finding
  --input FILE       play timed input events from FILE, one a line: seconds, then
                     "key NAME down|up", "axis NAME VALUE", "tilt X", "pointer ...",
                     "pause" or "resume" (e.g. "0.5 key UpArrow down")
  --walk             walk through the scene on foot from its main camera (arrows or
                     WASD, Shift runs, Space jumps, hold the right mouse button to look)
  --report           at the end print one JSON object: frames, game time, scene, the
                     player car (position, speed in mph, gear), the log lines and the
                     stored keys; in a level also the attempt (result, collisions,
                     stars, coins awarded, time left)
  --record FILE      write the run's level attempt (the last one, when it played several)
                     to FILE as a recording; the autopilot's attempts record too
  --replay FILE      play the recorded attempt in FILE (its scene, car and save; the saved
                     game in the data folder is not touched); headless, the run ends with
                     the recording, and --report prints the attempt as the recording plays it
  --level N          play level N (stores "LevelID" before the first scene)
  --autopilot        the autopilot drives each level's route and parks; headless without
                     --frames or --seconds the run ends when the attempt is scored or
                     fails; in a window it plays the levels one after another
  --hold             with --autopilot in a window: play one attempt and stay on its
                     result panel (for looking at it, or a --screenshot of it)
  --ad-network FILE  answer ad requests from this test-network file (which ad units
                     fill, fail or time out, and after how long; default
                     ads/TestNetwork.json of the assets folder)
  --remote-config URL
                     fetch the remote configuration from this http or https address
                     (none by default: the fetch fails at once)
  --developer        honour the developer keys (H erases the save, E adds coins);
                     CARPARK_DEVELOPER=1 does the same
  --check [PATH...]  read every scene and template (of the assets folder, or of each
                     PATH: an assets folder, a folder or a file) and print each fault
                     with its file and JSON path; exits 1 when there is any
)";

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool developer = false;
  std::string dataDir;
  std::string assets;
  std::string scene;
  int frames = -1;
  double seconds = -1;
  std::string screenshot;
  std::string input;
  bool report = false;
  std::string adNetwork;
  std::string remoteConfigUrl;
  bool walk = false;
  int level = -1;
  bool autopilot = false;
  bool hold = false;
  std::string record;
  std::string replay;
  bool prefs = false;
  std::vector<std::string> prefsArgs;
  bool check = false;
  std::vector<std::string> checkPaths;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool uiAudit = false;
  bool adsUp = false;
  std::optional<platform::QualityTier> quality;
};

// An argument as a message quotes it (cut to 60 characters, escaped).
std::string shown(const std::string& s) {
  return platform::quotedForMessage(s, 60);
}

bool parseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// Plain decimal only: strtod's hex ("0x10" as 16), "inf" and "nan" are not seconds.
bool parseSeconds(const std::string& s, double& out) {
  return platform::parseDouble(s, out) && out >= 0 && out < 1e7;
}

// "WxH" with both at least 1 and at most 16384.
bool parseWindowSize(const std::string& s, int& width, int& height) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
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
    } else if (a == "--assets") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.assets = *v;
    } else if (o.prefs) {
      o.prefsArgs.push_back(a);
    } else if (a == "--check") {
      o.check = true;
    } else if (o.check && !a.starts_with("-")) {
      o.checkPaths.push_back(a);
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
    } else if (a == "--input") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.input = *v;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--ad-network") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.adNetwork = *v;
    } else if (a == "--remote-config") {
      auto v = value(a);
      if (!v) return std::nullopt;
      std::string origin, path;
      if (!platform::remote::splitUrl(*v, origin, path)) {
        std::cerr << "carpark: --remote-config needs an http:// or https:// address with a "
                     "host and no spaces\n";
        return std::nullopt;
      }
      o.remoteConfigUrl = *v;
    } else if (a == "--record" || a == "--replay") {
      auto v = value(a);
      if (!v) return std::nullopt;
      (a == "--record" ? o.record : o.replay) = *v;
    } else if (a == "--walk") {
      o.walk = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--hold") {
      o.hold = true;
    } else if (a == "--level") {
      auto v = value(a);
      if (!v || !parseInt(*v, o.level)) {
        std::cerr << "carpark: --level needs a level number (0, 1, ...)\n";
        return std::nullopt;
      }
    } else if (a == "--window") {
      auto v = value(a);
      if (!v || !parseWindowSize(*v, o.windowWidth, o.windowHeight)) {
        std::cerr << "carpark: --window needs a size in pixels such as 800x480\n";
        return std::nullopt;
      }
    } else if (a == "--ads-up") {
      o.adsUp = true;
    } else if (a == "--ui-audit") {
      o.uiAudit = true;
      o.headless = true;
    } else if (a == "--quality") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.quality = platform::Quality::tierFromName(*v);
      if (!o.quality) {
        std::cerr << "carpark: --quality needs low, medium or high, not " << shown(*v) << "\n";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      auto v = value(a);
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--seconds") {
      auto v = value(a);
      if (!v || !parseSeconds(*v, o.seconds)) {
        std::cerr << "carpark: --seconds needs a number of seconds\n";
        return std::nullopt;
      }
    } else {
      std::cerr << "carpark: unknown option " << shown(a) << "\n" << kUsage;
      return std::nullopt;
    }
  }
  if (o.hold && !o.autopilot) {
    std::cerr << "carpark: --hold goes with --autopilot\n";
    return std::nullopt;
  }
  if (o.headless && !o.screenshot.empty()) {
    std::cerr << "carpark: --screenshot needs a window (leave out --headless)\n";
    return std::nullopt;
  }
  return o;
}

// What a run keeps while its frames run (members in the order they are made).
struct RunState {
  // Collects the newest of the run's log lines for --report (a bounded tail: a long run
  // must not grow its report without end); they all still reach standard error.
  platform::LogCapture log{false, /*maxLines=*/400};
  std::optional<platform::ScriptedInput> script;
  carpark::GameConfig config;
  platform::Engine engine;
  std::optional<carpark::RunReport> report;
  bool reported = false;
};

int runGame(const Options& o) {
  auto owned = std::make_unique<RunState>();
  RunState& st = *owned;
#ifdef __EMSCRIPTEN__
  // The page calls the frames after this function has returned, so the run lives on.
  owned.release();
#endif
  platform::LogCapture& log = st.log;
  std::optional<platform::ScriptedInput>& script = st.script;
  std::vector<double> inputTimes;
  if (!o.input.empty()) {
    std::string error;
    script = platform::ScriptedInput::loadFile(o.input, error);
    if (!script) {
      std::cerr << "carpark: --input: " << error << "\n";
      return 2;
    }
    for (const auto& e : script->events())
      if (inputTimes.empty() || e.time > inputTimes.back()) inputTimes.push_back(e.time);
  }

  std::optional<carpark::replay::Recording> recording;
  if (!o.replay.empty()) {
    std::string error;
    recording = carpark::replay::readFile(o.replay, error);
    if (!recording) {
      std::cerr << "carpark: --replay: " << error << "\n";
      return 2;
    }
  }

  carpark::GameConfig& config = st.config;
  config.dataDir =
      o.dataDir.empty() ? platform::defaultDataDir() : std::filesystem::path(o.dataDir);
  config.headless = o.headless;
  config.screenWidth = o.windowWidth;
  config.screenHeight = o.windowHeight;
  config.quality = o.quality;
  config.measureQuality = o.input.empty() && o.replay.empty() && !o.autopilot;
  config.developer = carpark::developerSettingsFromEnvironment(o.developer).enabled;

  // After the input set-up of setupEngine, so the script's events land in a started frame,
  // and before the UI, which must see a scripted press in the frame it happens.
  if (script)
    config.addInputSources = [&st](platform::Engine& engine) {
      engine.addModule(std::make_unique<platform::ScriptedInput>(std::move(*st.script)));
    };

  platform::Engine& engine = st.engine;
  carpark::setupEngine(engine, config);
  {
    // A window has a player to close full-screen ads; headless runs close them on timers.
    platform::ads::MobileAds::Settings ads;
    ads.interactive = !o.headless;
    ads.testNetworkFile = o.adNetwork.empty() ? platform::ads::MobileAds::defaultTestNetworkFile()
                                              : std::filesystem::path(o.adNetwork);
    platform::ads::MobileAds::of(engine).configure(ads);
    platform::remote::RemoteConfig::Settings remote;
    remote.url = o.remoteConfigUrl;
    remote.storageFile = config.dataDir / "remote-config.json";
    platform::remote::RemoteConfig::of(engine).configure(remote);
  }
  // The gameplay scene's level loader clamps a number beyond its layouts.
  if (o.level >= 0)
    if (auto* store = engine.find<platform::PreferenceStore>())
      store->setInt(carpark::keys::kLevelId, o.level);
  if (o.autopilot) carpark::enableAutopilot(engine, /*demo=*/!o.headless && !o.hold);
  const carpark::RunReport& report = st.report.emplace(engine);

  carpark::replay::ReplayService& replays = *carpark::replay::ReplayService::of(engine);
  if (recording) {
    std::string error;
    if (!replays.play(std::move(*recording), error)) {
      std::cerr << "carpark: --replay: " << o.replay << ": " << error << "\n";
      return 2;
    }
  }

  const std::string first =
      !o.scene.empty() ? o.scene : (engine.buildList().empty() ? "" : engine.buildList().front());
  int status = 1;
  // The audit sees a scene as a player does, after the consent screen put the banner up.
  if (o.uiAudit || o.adsUp) {
    carpark::bringUpAdsBefore(engine, first);
    if (auto* scripted = engine.findModule<platform::ScriptedInput>()) scripted->restartClock();
  }
  if (!o.replay.empty() && o.headless) {
    // The recorded frames, as long as they lasted, and nothing after them.
    while (!engine.quitRequested() && replays.runRecordedFrame()) {
    }
    status = 0;
    if (!replays.refusal().empty()) {
      std::cerr << "carpark: --replay: " << o.replay << ": " << replays.refusal() << "\n";
      status = 2;
    }
  } else if (!o.replay.empty() || first.empty() || engine.loadSceneNow(first)) {
    // A scene that does not load still gets its report (frames 0, the log line saying
    // why), so a script reading the JSON sees the failure instead of nothing.
    if (o.uiAudit) {
      const nlohmann::json audit = carpark::runUiAudit(engine, inputTimes);
      std::cout << audit.dump(2) << "\n";
      return audit["findings"].empty() ? 0 : 1;
    }
    if (o.walk) carpark::addWalker(engine.activeScene());
    platform::RunOptions run;
    run.frames = o.frames;
    run.seconds = o.seconds;
    run.screenshot = o.screenshot;
    // What follows the last frame: the browser build's runGame returns before its first.
    const bool withAttempt = o.autopilot || o.level >= 0 || !o.replay.empty();
    run.afterLastFrame = [&st, &o, withAttempt] {
      if (o.report)
        std::cout << st.report->build(st.log, withAttempt)
                         .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                  << std::endl;
      st.reported = true;
    };
#ifdef __EMSCRIPTEN__
    // The page reads the run's report whenever it likes (the browser test polls it).
    pageReport = [&st, withAttempt] { return st.report->build(st.log, withAttempt).dump(); };
    pageFind = [&st](const std::string& wanted) -> std::string {
      for (platform::Text* t : st.engine.activeScene().findComponents<platform::Text>()) {
        if (t->text != wanted || !t->enabled()) continue;
        auto* rect = t->object().getComponent<platform::UiRect>();
        if (!rect) continue;
        platform::Vec3 c[4];
        rect->getWorldCorners(c);
        return nlohmann::json::array({c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y}).dump();
      }
      return {};
    };
#endif
    if (o.autopilot && o.headless && o.frames < 0 && o.seconds < 0) {
      // Until the attempt is scored or fails; the longest layout's countdown is far shorter
      // than the cap, which only stops a scene without a level.
      constexpr int kMaxFrames = 60 * 60 * 15;
      for (int f = 0; f < kMaxFrames && !report.attemptEnded() && !engine.quitRequested(); ++f)
        engine.frame();
      status = 0;
    } else {
      status = platform::runGame(engine, run);
    }
  }
  if (!o.record.empty()) {
    std::string error;
    if (!replays.lastAttempt()) {
      std::cerr << "carpark: --record: the run played no level attempt\n";
      status = status == 0 ? 1 : status;
    } else if (!carpark::replay::writeFile(o.record, *replays.lastAttempt(), error)) {
      std::cerr << "carpark: --record: " << error << "\n";
      status = status == 0 ? 1 : status;
    }
  }
  // Flushed before the engine is torn down, so nothing that happens while closing can cost
  // the report.
  // Bytes that are not UTF-8 (a file name in a log line) print as U+FFFD, not a crash.
  if (o.report && !st.reported)
    std::cout << report
                     .build(log, /*withAttempt=*/o.autopilot || o.level >= 0 || !o.replay.empty())
                     .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << std::endl;
  return status;
}

int runCheck(const Options& o) {
  platform::Assets assets;
  carpark::registerAllAssets(assets);
  platform::Registry registry;
  carpark::registerAllComponents(registry);
  registry.setAssets(&assets);
  std::vector<std::filesystem::path> paths(o.checkPaths.begin(), o.checkPaths.end());
  return platform::runCheckCommand(registry, paths, platform::assetsDir(), std::cout);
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
#ifndef __EMSCRIPTEN__  // a page has no command line to edit its save from
    if (o.prefs) {
      std::filesystem::path dir =
          o.dataDir.empty() ? platform::defaultDataDir() : std::filesystem::path(o.dataDir);
      return platform::runPrefsCommand(o.prefsArgs, dir, std::cout, std::cerr,
                                       carpark::keys::storedKind);
    }
#endif
    const std::filesystem::path assets = platform::locateAssetsDir(o.assets);
    if (!platform::isAssetsDir(assets)) {
      std::cerr << "carpark: no assets in " << assets << " (no scenes/build.json there)\n";
      return 2;
    }
    platform::setAssetsDir(assets);
    if (o.check) return runCheck(o);
#ifndef __EMSCRIPTEN__
    // The window library is loaded only by runs that show a window; a machine without it
    // still plays the game headless (and so silent) rather than not at all.
    if (!o.headless) {
      std::string why;
      if (!platform::loadSdlLibrary(why)) {
        std::cerr << "carpark: no window: " << why << "; running headless\n";
        Options fallback = o;
        fallback.headless = true;
        return runGame(fallback);
      }
    }
#endif
    return runGame(o);
  } catch (const std::exception& e) {
    platform::logError(std::string("carpark: ") + e.what());
    return 1;
  }
}

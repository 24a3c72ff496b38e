/*
 * Records attempts frame by frame and plays recordings back through the same engine. While
 * recording, beginFrame appends a frame, handedOver and beforePhysics fill it in, and render
 * samples the car's path and watches for the end; a pass may then be written to disk. While
 * playing, runFrame decides how many recorded frames to run and recorded() supplies their input.
 * cursor_ is one past the frame now running, so the hooks read cursor_ - 1. The mode goes from
 * Idle to Loading to Playing and back, with the player's save held in playerSave_ meanwhile.
 */
#include "replay/ReplayService.h"

#include <cstring>
#include <typeinfo>

#include "level/LevelLoader.h"
#include "level/ParkingManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"
#include "vehicle/TrailerStatus.h"
#include "vehicle/VehicleController2017.h"

namespace carpark::replay {

namespace {

// Seconds of game time between two points of the car's path; a ghost blends between them.
constexpr double kPathStep = 0.2;

// 64-bit FNV-1a: XOR first, then multiply. Changing the order or a constant changes the checksums,
// and recordings already on disk would count as out of date.
class Fnv {
 public:
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void str(const std::string& s) {
    bytes(s.data(), s.size());
    // A closing byte keeps neighbours apart: name "ab" with tag "c" hashes differently from "a"
    // with "bc".
    bytes("", 1);
  }
  void f(float v) { bytes(&v, 4); }
  uint64_t h = 14695981039346656037ull;
};

// Walks the tree depth first, so the order of children and components counts. The brackets around
// the children make the shape count too: a child moved up to be a sibling gives another sum. Of a
// component only its type is hashed, so a changed field value goes unnoticed.
void hashObject(Fnv& fnv, const platform::SceneObject& o) {
  fnv.str(o.name());
  fnv.str(o.tag());
  fnv.bytes(o.activeSelf() ? "1" : "0", 1);
  const platform::Transform& t = o.transform();
  const platform::Vec3 p = t.localPosition(), s = t.localScale();
  const platform::Quat q = t.localRotation();
  for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) fnv.f(v);
  for (const platform::Component* c : o.getComponents<platform::Component>())
    fnv.str(typeid(*c).name());
  fnv.bytes(">", 1);
  for (const platform::SceneObject* child : o.children()) hashObject(fnv, *child);
  fnv.bytes("<", 1);
}

// Tells a missing key from a stored 0, which for a fitted part is not the same as none (-1).
int32_t storedOr(const platform::PreferenceStore& store, const std::string& key, int32_t absent) {
  return store.hasKey(key) ? store.getInt(key) : absent;
}

const platform::SceneObject* shownLayout(const platform::Scene& scene) {
  (void)scene;
  LevelLoader* loader = LevelLoader::instance.get();
  if (!loader) return nullptr;
  const int shown = loader->shownLevel();
  if (shown < 0 || shown >= loader->levelCount()) return nullptr;
  return loader->Levels[static_cast<size_t>(shown)].get();
}

}  // namespace

uint64_t layoutChecksum(const platform::SceneObject& layout) {
  Fnv fnv;
  hashObject(fnv, layout);
  return fnv.h;
}

ReplayService& ReplayService::install(platform::Engine& engine, std::filesystem::path bestDir) {
  auto module = std::unique_ptr<ReplayService>(new ReplayService(engine, std::move(bestDir)));
  // Taken before the move, which leaves module empty; the engine owns the service from then on,
  // and the three provideRef calls offer that one object under three types.
  ReplayService& service = *module;
  engine.addModule(std::move(module));
  engine.provideRef<DriverInputTap>(service);
  engine.provideRef<ReplayService>(service);
  engine.provideRef<platform::FramePacer>(service);
  return service;
}

ReplayService* ReplayService::of(platform::Engine& engine) {
  return engine.find<ReplayService>();
}

// One file per scene and level, so a new best replaces the old: scene "Yard", level 3 gives
// "Yard-3.replay".
std::filesystem::path ReplayService::bestFile(const std::string& scene, int level) const {
  return bestDir_ / (scene + "-" + std::to_string(level) + ".replay");
}

// --- recording ---------------------------------------------------------------------------

void ReplayService::sceneActivated(platform::Engine& engine, platform::Scene& scene) {
  // Must come before startRecording, which overwrites last_. An attempt cut short by the scene
  // change is closed here.
  if (recording_) finishRecording();
  if (mode_ == Mode::Loading) {
    // The frame that swapped the scene in is the first recorded one.
    const platform::SceneObject* layout = shownLayout(scene);
    // A recorded checksum of 0 skips the comparison; otherwise a missing layout is refused like a
    // changed one.
    if (playing_.header.layoutChecksum != 0 &&
        (!layout || layoutChecksum(*layout) != playing_.header.layoutChecksum)) {
      refusal_ = "out of date: the layout has changed since it was recorded";
      platform::logWarning("Replay: " + refusal_);
      cursor_ = playing_.frames.size();
      stop();
      return;
    }
    mode_ = Mode::Playing;
    diverged_ = false;
    return;
  }
  if (mode_ == Mode::Playing) stop();  // the viewer left the replay's scene
  (void)engine;
  // As built, before any start step has added to it or moved it.
  const platform::SceneObject* layout = shownLayout(scene);
  // Kept for bestForShownLevel, which may ask after the layout has moved and would then get
  // another sum.
  shownChecksum_ = layout ? layoutChecksum(*layout) : 0;
  startRecording(scene);
}

void ReplayService::startRecording(platform::Scene& scene) {
  const platform::SceneObject* layout = shownLayout(scene);
  if (!recordAttempts_ || !layout || !scene.findComponent<ParkingManager>()) return;
  Recording rec;
  Header& h = rec.header;
  h.gameVersion = CARPARK_VERSION;
  h.scene = scene.name();
  h.level = LevelLoader::instance->shownLevel();
  h.layout = layout->name();
  h.layoutChecksum = shownChecksum_;
  if (const auto* store = engine_.find<platform::PreferenceStore>()) {
    // A negative stored car counts as car 0, so the keys below are built from a valid index.
    const int car = std::max(0, store->getInt(keys::kCarId));
    h.car = car;
    h.engine = store->getInt(keys::engine(car));
    h.speed = store->getInt(keys::speed(car));
    h.brake = store->getInt(keys::brake(car));
    h.rim = storedOr(*store, keys::ringId(car), -1);
    h.roof = storedOr(*store, keys::roofId(car), -1);
    h.spoiler = storedOr(*store, keys::spoilerId(car), -1);
    h.paint = store->getInt(keys::carColor(car));
    h.neon = store->getInt(keys::neonColor(car));
    for (const auto& e : store->entries()) {
      SavedValue v;
      v.key = e.key;
      v.isFloat = e.kind == platform::PreferenceStore::Kind::Float;
      // The unused half is zeroed because SavedValue's comparison looks at both.
      v.intValue = v.isFloat ? 0 : e.intValue;
      v.floatValue = v.isFloat ? e.floatValue : 0.0f;
      h.save.push_back(std::move(v));
    }
  }
  last_ = std::move(rec);
  recording_ = true;
  attempt_ = std::make_unique<AutopilotAttempt>();
  // Path times count from here. With nextSample_ at 0, the first render that finds a car takes a
  // point.
  startTime_ = engine_.time().time();
  nextSample_ = 0;
  // Swapped in during a frame: that frame is the attempt's first.
  if (engine_.inFrame()) beginFrame(engine_);
}

void ReplayService::beginFrame(platform::Engine& engine) {
  if (mode_ == Mode::Playing || mode_ == Mode::Loading) {
    // frame cursor_ - 1 runs now; Loading: it will swap the scene in.
    return;
  }
  if (!recording_) return;
  Frame f;
  f.seconds = engine.time().frameSeconds();
  f.scaleAtStart = engine.time().frameStartScale();
  // Stands until beforePhysics overwrites it with the scale the physics really ran at.
  f.scaleAtPhysics = f.scaleAtStart;
  last_->frames.push_back(f);
}

void ReplayService::beforePhysics(platform::Engine& engine) {
  if (mode_ == Mode::Playing && cursor_ > 0) {
    engine.time().setHeld(false);
    // Replays a pause pressed inside a frame: recorded as 1 at the start and 0 at physics, the
    // frame begins at 1 and is switched to 0 here, before its steps are counted.
    engine.time().setTimeScale(playing_.frames[cursor_ - 1].scaleAtPhysics);
    return;
  }
  if (recording_ && !last_->frames.empty())
    last_->frames.back().scaleAtPhysics = engine.time().runningScale();
}

void ReplayService::handedOver(const DriverInput& input) {
  if (mode_ == Mode::Playing) return;
  if (!recording_ || last_->frames.empty()) return;
  Frame& f = last_->frames.back();
  // A second call in the same frame overwrites the first, so the last input is the one kept.
  f.handedOver = true;
  f.input = input;
}

void ReplayService::render(platform::Engine& /*engine*/, platform::Scene& scene) {
  if (!recording_) return;
  // Sampling comes before the end check, so the path written with a pass includes the point due in
  // its last frame.
  attempt_->observe();
  samplePath(scene);
  if (attempt_->ended()) finishRecording();
}

void ReplayService::samplePath(platform::Scene& scene) {
  (void)scene;
  VehicleController2017* car = VehicleController2017::instance.get();
  if (!car) return;
  const double t = engine_.time().time() - startTime_;
  // The small margin keeps rounding from putting a due point off by a frame. Game time stands
  // still in a pause, so no points pile up there.
  if (t + 1e-9 < nextSample_) return;
  PathPoint p;
  p.time = static_cast<float>(t);
  p.position = car->transform().position();
  p.rotation = car->transform().rotation();
  last_->path.push_back(quantized(p));
  // Counted from the actual time, not the due one: a point taken at 0.21 makes the next due at
  // 0.41, so points are never closer than the step.
  nextSample_ = t + kPathStep;
}

void ReplayService::finishRecording() {
  recording_ = false;
  if (!attempt_) return;
  // Catches what changed since the last render, as when a scene change ends the recording.
  attempt_->observe();
  const AutopilotAttempt::Summary& s = attempt_->summary();
  AttemptResult& a = last_->header.attempt;
  a.result = s.result;
  a.collisions = s.collisions;
  a.stars = s.stars;
  a.coinsAwarded = s.coinsAwarded;
  a.timeLeft = s.timeLeft;
  if (auto hitched = trailerHitched(engine_.activeScene()))
    a.trailer = *hitched ? 1 : 0;
  else
    a.trailer = -1;
  attempt_.reset();
  if (a.result == "passed") keepIfBest();
}

// The old file stays only if it is readable, comes from the same game version and layout, and the
// new pass is not better. So 1 collision with 12 s left does not replace 0 collisions with 5 s,
// unless the old pass is from another version.
void ReplayService::keepIfBest() {
  if (bestDir_.empty()) return;
  const Header& h = last_->header;
  const std::filesystem::path file = bestFile(h.scene, h.level);
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string error;
    auto old = readFile(file, error);
    if (!old)
      platform::logWarning("Replay: " + error + "; the new pass takes its place");
    else if (old->header.gameVersion == h.gameVersion &&
             old->header.layoutChecksum == h.layoutChecksum &&
             !betterPass(h.attempt, old->header.attempt))
      return;
  }
  std::string error;
  if (writeFile(file, *last_, error))
    platform::logInfo("Replay: best pass of level " + std::to_string(h.level) + " kept in " +
                      file.string());
  else
    platform::logError("Replay: cannot keep the best pass: " + error);
}

std::optional<Recording> ReplayService::bestForShownLevel(platform::Scene& scene) const {
  if (bestDir_.empty()) return std::nullopt;
  const platform::SceneObject* layout = shownLayout(scene);
  if (!layout) return std::nullopt;
  const int level = LevelLoader::instance->shownLevel();
  const std::filesystem::path file = bestFile(scene.name(), level);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::string error;
  auto rec = readFile(file, error);
  // A failed read leaves its reason in error and falls through to the same warning as a header
  // that does not match. A missing file returned earlier without one.
  if (rec) {
    const Header& h = rec->header;
    if (h.scene != scene.name() || h.level != level)
      error = file.string() + ": foreign: recorded on " + h.scene + " level " +
              std::to_string(h.level);
    else if (h.gameVersion != CARPARK_VERSION)
      error = file.string() + ": out of date: recorded by carpark " + h.gameVersion;
    else if (h.layoutChecksum != shownChecksum_)
      error = file.string() + ": out of date: the layout has changed since";
    else if (h.attempt.result != "passed")
      error = file.string() + ": foreign: not a pass";
    else
      return rec;
  }
  platform::logWarning("Replay: " + error + "; no ghost");
  return std::nullopt;
}

// --- playing -------------------------------------------------------------------------------

bool ReplayService::play(Recording recording, std::string& error) {
  // The refusals come before anything is changed, so a refused recording leaves the current
  // attempt or replay running.
  if (recording.header.gameVersion != CARPARK_VERSION) {
    error = "out of date: recorded by carpark " + recording.header.gameVersion +
            ", this is carpark " CARPARK_VERSION;
    return false;
  }
  if (!engine_.hasScene(recording.header.scene)) {
    error = "foreign: no scene '" + recording.header.scene + "' in this game";
    return false;
  }
  if (recording.frames.empty()) {
    error = "damaged: no frames";
    return false;
  }
  // The attempt in progress is dropped without finishRecording, so it is neither summed up nor
  // kept as a best pass.
  if (recording_) {
    recording_ = false;
    attempt_.reset();
  }
  // The replay plays on a copy of the save it recorded; the player's own waits aside.
  auto copy = std::shared_ptr<platform::PreferenceStore>(platform::PreferenceStore::inMemory());
  for (const SavedValue& v : recording.header.save) {
    if (v.isFloat)
      copy->setFloat(v.key, v.floatValue);
    else
      copy->setInt(v.key, v.intValue);
  }
  // Only when none is held: if a replay starts during another, the engine's current store is the
  // earlier replay's copy, and taking it would lose the player's save.
  if (!playerSave_) playerSave_ = engine_.shared<platform::PreferenceStore>();
  engine_.provideShared(copy);
  playing_ = std::move(recording);
  cursor_ = 0;
  budget_ = 0;
  refusal_.clear();
  diverged_ = false;
  // Set before the load, so that sceneActivated takes the new scene for the replay's and does not
  // start recording it.
  mode_ = Mode::Loading;
  engine_.loadScene(playing_.header.scene);
  return true;
}

bool ReplayService::nextFrame(double& seconds, float& startScale) {
  if (mode_ == Mode::Idle || cursor_ >= playing_.frames.size()) return false;
  const Frame& f = playing_.frames[cursor_++];
  seconds = f.seconds;
  startScale = f.scaleAtStart;
  return true;
}

bool ReplayService::runFrame(platform::Engine& engine, double realSeconds) {
  if (mode_ == Mode::Idle) return false;
  // Stretches the original paused at (time scale 0) go by at once; the rest at the
  // viewer's speed, a few recorded frames at most per shown one.
  constexpr int kMostPerShown = 4;
  // Game time owed to the viewer. With recorded and shown frames of 0.02 s, speed 2 adds 0.04 and
  // two frames run; speed 0.5 adds 0.01, so one runs every second time. The cap keeps a long stall
  // from causing a long catch-up.
  budget_ = std::min(budget_ + realSeconds * speed_, 0.25);
  int ran = 0;
  int free = 0;
  // The mode is read again each round, since a frame can end or stop the replay.
  while (mode_ != Mode::Idle && cursor_ < playing_.frames.size() && ran < kMostPerShown) {
    const Frame& f = playing_.frames[cursor_];
    const bool paused = f.scaleAtStart == 0 && f.scaleAtPhysics == 0;
    // Paused frames cost no budget but stop at 120 per call. While loading, frames do not wait for
    // the budget, yet are still charged to it.
    if (paused ? free >= 120 : (mode_ == Mode::Playing && f.seconds > budget_)) break;
    if (paused)
      ++free;
    else {
      budget_ -= f.seconds;
      ++ran;
    }
    runRecordedFrame();
  }
  if (ran == 0 && free == 0) engine.present();
  return true;
}

bool ReplayService::runRecordedFrame() {
  double seconds = 0;
  float scale = 1;
  if (!nextFrame(seconds, scale)) return false;
  // The recorded scale says it all, an ad's hold of the original included.
  engine_.time().setHeld(false);
  engine_.time().setTimeScale(scale);
  // The recorded length is passed, not the real one, so the game advances as it did then, whatever
  // the viewer's speed.
  engine_.frame(seconds);
  return true;
}

DriverInput ReplayService::recorded() {
  DriverInput in;
  if (mode_ == Mode::Playing && cursor_ > 0) {
    const Frame& f = playing_.frames[cursor_ - 1];
    // Being asked for input in a frame that recorded none shows that the run has drifted; the flag
    // limits the warning to one per replay.
    if (!f.handedOver && !diverged_) {
      diverged_ = true;
      platform::logWarning("Replay: the run no longer follows the recording (frame " +
                           std::to_string(cursor_ - 1) + ")");
    }
    // The last input handed over stands in for a frame that had none.
    for (size_t i = cursor_; i-- > 0;)
      if (playing_.frames[i].handedOver) {
        in = playing_.frames[i].input;
        break;
      }
  }
  if (viewerCameras_) in.camera = -1;
  // If no frame up to now had input, this is a default DriverInput.
  return in;
}

void ReplayService::endFrame(platform::Engine& /*engine*/) {
  // cursor_ already stands at the end while the last frame runs, so the switch to Idle waits for
  // this hook; earlier, that frame would lose its input and the replay's save.
  if (mode_ == Mode::Playing && cursor_ >= playing_.frames.size()) {
    // The last recorded frame has run: the scene goes on by itself from here.
    mode_ = Mode::Idle;
    restoreSave();
  }
}

// Does nothing when idle, so repeated calls do no harm.
void ReplayService::stop() {
  if (mode_ == Mode::Idle) return;
  mode_ = Mode::Idle;
  restoreSave();
}

void ReplayService::restoreSave() {
  // What the replay wrote went into its copy and is not carried over. Emptying playerSave_ lets
  // the next play() take the player's store afresh.
  if (playerSave_) engine_.provideShared(std::move(playerSave_));
  playerSave_.reset();
}

}  // namespace carpark::replay

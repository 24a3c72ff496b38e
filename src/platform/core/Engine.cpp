/*
 * Runs the frame loop and swaps scenes. Requests made through loadScene() or loadSceneAsync() wait
 * in pending_ until swapPendingScene() acts on them near the start of frame(), so a scene is not
 * replaced while its own steps run. Scenes come from sources_, asked in order, and the
 * PreparedScene that results builds its objects into a fresh Scene on the calling thread. The
 * worker thread belongs to pending_ and has to be joined before that object is replaced or
 * destroyed.
 */
#include "platform/core/Engine.h"

#include <cmath>
#include <map>

#include "platform/core/Log.h"

namespace platform {

/// Scenes built in code, registered by name.
class CodeSceneSource : public SceneSource {
 public:
  void add(std::string name, std::function<void(Scene&)> build) {
    std::lock_guard lock(mutex_);
    builders_[std::move(name)] = std::move(build);
  }
  bool has(const std::string& name) const override {
    std::lock_guard lock(mutex_);
    return builders_.count(name) > 0;
  }
  std::unique_ptr<PreparedScene> prepare(const std::string& name,
                                         std::string& error) const override {
    std::lock_guard lock(mutex_);
    auto it = builders_.find(name);
    if (it == builders_.end()) {
      error = "no scene named '" + name + "'";
      return nullptr;
    }
    struct Built : PreparedScene {
      std::function<void(Scene&)> build;
      void instantiate(Scene& scene) override { build(scene); }
    };
    auto p = std::make_unique<Built>();
    p->build = it->second;
    return p;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::function<void(Scene&)>> builders_;
};

Engine::Engine() : codeScenes_(std::make_shared<CodeSceneSource>()) {
  sources_.push_back(codeScenes_);
  active_ = std::make_unique<Scene>(*this, "", -1);
  active_->activate();
}

Engine::~Engine() {
  // The worker uses this engine and the PendingLoad, and destroying a std::thread that is still
  // joinable ends the program.
  if (pending_ && pending_->worker.joinable()) pending_->worker.join();
  pending_.reset();
  // The scene goes while modules and services still exist, so its teardown can still look them up.
  active_->unloadAll();
  active_.reset();
  modules_.clear();
  services_.clear();
}

void Engine::addModule(std::unique_ptr<EngineModule> module) {
  modules_.push_back(std::move(module));
}

int Engine::buildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

void Engine::addSceneSource(std::shared_ptr<SceneSource> source) {
  sources_.push_back(std::move(source));
}

void Engine::registerScene(std::string name, std::function<void(Scene&)> build) {
  codeScenes_->add(std::move(name), std::move(build));
}

bool Engine::hasScene(const std::string& name) const {
  for (auto& s : sources_)
    if (s->has(name)) return true;
  return false;
}

std::string Engine::nameForIndex(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return {};
  return buildList_[buildIndex];
}

std::unique_ptr<PreparedScene> Engine::prepare(const std::string& name, std::string& error) const {
  // The first source that has the name decides: if its prepare() fails, later sources are not
  // tried.
  for (auto& s : sources_)
    if (s->has(name)) return s->prepare(name, error);
  error = "no scene named '" + name + "'";
  return nullptr;
}

// Only records the request; preparing happens in swapPendingScene(), so true does not yet mean the
// scene could be read. A later request replaces an earlier one.
bool Engine::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    logError("Cannot load scene '" + name + "': no such scene");
    return false;
  }
  if (pending_ && pending_->worker.joinable()) pending_->worker.join();
  pending_ = std::make_unique<PendingLoad>();
  pending_->name = name;
  pending_->buildIndex = buildIndexOf(name);
  return true;
}

bool Engine::loadScene(int buildIndex) {
  std::string name = nameForIndex(buildIndex);
  if (name.empty()) {
    logError("Cannot load scene " + std::to_string(buildIndex) + ": not in the build list");
    return false;
  }
  return loadScene(name);
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!hasScene(name)) {
    logError("Cannot load scene '" + name + "': no such scene");
    op->failed_ = true;
    op->done_ = true;
    op->prepared_ = true;
    return op;
  }
  if (pending_ && pending_->worker.joinable()) pending_->worker.join();
  pending_ = std::make_unique<PendingLoad>();
  PendingLoad* p = pending_.get();
  p->name = name;
  p->buildIndex = buildIndexOf(name);
  p->operation = op;
  p->worker = std::thread([this, p] {
    p->prepared = prepare(p->name, p->error);
    // Comes after prepared and error are filled in, and before the operation's flag, so a thread
    // that waitUntilRead() releases finds all of them complete.
    p->ready = true;
    p->operation->prepared_ = true;
    p->operation->prepared_.notify_all();
  });
  return op;
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int buildIndex) {
  std::string name = nameForIndex(buildIndex);
  if (name.empty()) {
    logError("Cannot load scene " + std::to_string(buildIndex) + ": not in the build list");
    auto op = std::make_shared<AsyncOperation>();
    op->failed_ = true;
    op->done_ = true;
    op->prepared_ = true;
    return op;
  }
  return loadSceneAsync(name);
}

bool Engine::loadSceneNow(const std::string& name) {
  // Within a frame the swap would destroy the scene whose steps are running, so the load is queued
  // and true means only that.
  if (inFrame_) return loadScene(name);
  std::string error;
  auto prepared = prepare(name, error);
  if (!prepared) {
    logError("Scene '" + name + "' failed to load: " + error);
    return false;
  }
  swapIn(name, std::move(prepared));
  return true;
}

void Engine::swapPendingScene() {
  if (!pending_) return;
  if (pending_->operation && !pending_->ready) {
    if (!repeatableLoads_) return;  // still reading in the background
    pending_->operation->waitUntilRead();
  }
  if (pending_->worker.joinable()) pending_->worker.join();
  // Emptied before the swap, so a load asked for while the new scene is built or activated lands
  // in a fresh pending_ and is kept for the next frame.
  std::unique_ptr<PendingLoad> load = std::move(pending_);
  // A load without an operation had no worker and is prepared here, before the old scene is
  // touched, so a failure leaves that scene running.
  if (!load->operation) load->prepared = prepare(load->name, load->error);
  if (!load->prepared) {
    logError("Scene '" + load->name + "' failed to load: " + load->error);
    if (load->operation) {
      load->operation->failed_ = true;
      load->operation->done_ = true;
    }
    return;
  }
  swapIn(load->name, std::move(load->prepared));
  if (load->operation) load->operation->done_ = true;
}

void Engine::swapIn(const std::string& name, std::unique_ptr<PreparedScene> prepared) {
  // Survivors are lifted out before unloadAll() and handed to the new scene before its own objects
  // are built.
  auto survivors = active_->takeSurvivors();
  active_->unloadAll();
  active_.reset();
  active_ = std::make_unique<Scene>(*this, name, buildIndexOf(name));
  active_->adoptSurvivors(std::move(survivors));
  prepared->instantiate(*active_);
  physicsAccumulator_ = 0.0;
  active_->activate();
  // By index: a module may be installed on first use from inside another's step (a button
  // pressed in the UI's event step asking for the ads layer), which grows the list.
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->sceneActivated(*this, *active_);
}

void Engine::frame(double realSeconds) {
  inFrame_ = true;
  time_.beginFrame(realSeconds);
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->beginFrame(*this);
  swapPendingScene();
  Scene& scene = *active_;
  scene.runStarts();

  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->beforePhysics(*this);
  physicsAccumulator_ += realSeconds * time_.runningScale();
  const double step = Time::kFixedStep;
  int steps = 0;
  // Time is paid out in fixed steps and the rest carried over: 2.5 steps' worth runs 2 and keeps
  // 0.5. The small slack lets a sum that rounding left just short of a step count as one; the
  // clamp after the loop removes the tiny negative rest this can leave.
  while (physicsAccumulator_ >= step - 1e-9) {
    if (steps == maxPhysicsSteps_) {
      // Whole steps over the limit are dropped and only the fraction stays: with a limit of 8,
      // 10.5 steps' worth runs 8, and the 2.5 left becomes 0.5.
      physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
      break;
    }
    time_.setInPhysicsStep(true);
    scene.runPhysicsStep(Time::kFixedStep);
    time_.setInPhysicsStep(false);
    physicsAccumulator_ -= step;
    ++steps;
  }
  if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
  scene.runAfterPhysics(physicsInterpolation());

  scene.runFrame();
  scene.runRoutines();
  scene.runLateFrame();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->render(*this, scene);
  scene.runEndOfFrame();
  scene.flushDestroyed();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->endFrame(*this);
  inFrame_ = false;
}

void Engine::present() {
  inFrame_ = true;
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->beginFrame(*this);
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->render(*this, *active_);
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->endFrame(*this);
  inFrame_ = false;
}

void Engine::runFrames(int count, double step) {
  for (int i = 0; i < count && !quitRequested_; ++i) frame(step);
}

void Engine::runSeconds(double seconds, double step) {
  // The slack stops rounding from adding a frame: a quotient a hair above 10 gives 10, while 10.2
  // gives 11.
  int frames = static_cast<int>(std::ceil(seconds / step - 1e-9));
  runFrames(frames, step);
}

float Engine::physicsInterpolation() const {
  return static_cast<float>(std::min(1.0, physicsAccumulator_ / Time::kFixedStep));
}

void Engine::setApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  active_->dispatchAppPause(paused);
}

}  // namespace platform

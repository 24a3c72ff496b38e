// The engine: the clock, the build list and the active scene, engine-wide services (the
// preference store, input, the renderer, ...) and the frame loop:
//   1 events (modules) and a finished scene load swapped in; 2 onStart;
//   3 fixed physics steps; 4 onFrame, routines and delayed calls, onLateFrame;
//   5 render (modules); 6 end-of-frame routines, deferred destruction.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"

namespace platform {

class Engine;

/// An engine-wide part with steps in the frame (window events, drawing, sound).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  /// Step 1: read events, fill input, report pause/resume and quit.
  virtual void beginFrame(Engine& /*engine*/) {}
  /// Step 3, before the fixed steps due are counted: the last word on this frame's time
  /// scale for physics (a replay sets the scale the recorded frame had here).
  virtual void beforePhysics(Engine& /*engine*/) {}
  /// Step 5: draw the scene.
  virtual void render(Engine& /*engine*/, Scene& /*scene*/) {}
  /// After step 6.
  virtual void endFrame(Engine& /*engine*/) {}
  /// A new scene became active (after its objects were created).
  virtual void sceneActivated(Engine& /*engine*/, Scene& /*scene*/) {}
};

/// A scene read and checked, ready to be built on the main thread.
class PreparedScene {
 public:
  virtual ~PreparedScene() = default;
  virtual void instantiate(Scene& scene) = 0;
};

/// Something that can prepare scenes by name (code-built scenes, JSON scene files).
/// prepare() may run on a worker thread; it must not touch the active scene.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool has(const std::string& name) const = 0;
  /// nullptr with `error` set when the scene cannot be loaded.
  virtual std::unique_ptr<PreparedScene> prepare(const std::string& name,
                                                 std::string& error) const = 0;
};

/// Progress of a background scene load.
class AsyncOperation {
 public:
  /// True once the new scene has replaced the old one (or the load failed).
  bool isDone() const { return done_.load(); }
  bool failed() const { return failed_.load(); }
  /// 0 to 0.9 while reading, 1 when done.
  float progress() const { return done_ ? 1.0f : (prepared_ ? 0.9f : 0.0f); }
  /// Blocks until the worker has finished reading (tools and tests; a game frame never
  /// waits). The swap still happens at the start of the next frame.
  void waitUntilRead() const { prepared_.wait(false); }

 private:
  friend class Engine;
  std::atomic<bool> done_{false};
  std::atomic<bool> prepared_{false};
  std::atomic<bool> failed_{false};
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // --- engine-wide services -------------------------------------------------------------
  /// Installs a service owned by the engine, replacing any of the same type.
  template <class T>
  T& provide(std::unique_ptr<T> service) {
    T& ref = *service;
    services_[std::type_index(typeid(T))] =
        std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); });
    return ref;
  }
  /// Installs a service owned elsewhere; it must outlive the engine's use of it.
  template <class T>
  void provideRef(T& service) {
    services_[std::type_index(typeid(T))] = std::shared_ptr<void>(&service, [](void*) {});
  }
  /// The service of type T shared (null when there is none), so it can be put aside and
  /// given back with provideShared.
  template <class T>
  std::shared_ptr<T> shared() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }
  /// Installs a shared service, replacing any of the same type (null removes it).
  template <class T>
  void provideShared(std::shared_ptr<T> service) {
    if (service)
      services_[std::type_index(typeid(T))] = std::move(service);
    else
      services_.erase(std::type_index(typeid(T)));
  }
  template <class T>
  T* find() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  void addModule(std::unique_ptr<EngineModule> module);
  template <class M>
  M* findModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<M*>(m.get())) return t;
    return nullptr;
  }

  // --- scenes ------------------------------------------------------------------------------
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  /// -1 when the name is not in the build list.
  int buildIndexOf(std::string_view name) const;
  /// Sources are asked in the order added.
  void addSceneSource(std::shared_ptr<SceneSource> source);
  /// A scene built in code under `name`.
  void registerScene(std::string name, std::function<void(Scene&)> build);
  bool hasScene(const std::string& name) const;

  /// Replaces the active scene at the start of the next frame. False (and a log line) when
  /// no source knows the name or index; a scene that fails to load leaves the current one.
  bool loadScene(const std::string& name);
  bool loadScene(int buildIndex);
  /// Reads the scene on a worker thread; the current scene runs until it is swapped in at
  /// the start of the first frame after reading finished.
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
  /// Loads and activates at once. Only outside a frame (start-up, tests, tools).
  bool loadSceneNow(const std::string& name);
  Scene& activeScene() { return *active_; }
  const Scene& activeScene() const { return *active_; }

  // --- the frame ---------------------------------------------------------------------------
  /// Runs one frame that lasted `realSeconds`.
  void frame(double realSeconds = Time::kHeadlessFrameStep);
  void runFrames(int count, double step = Time::kHeadlessFrameStep);
  /// Shows the scene again without advancing it: events are read and the modules draw,
  /// but no clock, physics, component step or routine runs (a paused or slowed replay).
  void present();
  /// Runs whole frames until at least `seconds` of real time have passed.
  void runSeconds(double seconds, double step = Time::kHeadlessFrameStep);
  /// How far game time is past the last physics step, as a fraction of a step (0..1).
  float physicsInterpolation() const;
  /// Most fixed steps one frame may run; a longer frame drops the rest (slow motion
  /// instead of a spiral of ever longer frames).
  void setMaxPhysicsStepsPerFrame(int n) { maxPhysicsSteps_ = n; }
  /// When set, a background load is swapped in at the start of the first frame after it was
  /// asked for, that frame waiting for the read if it has to. Headless runs set it: their
  /// frames take no real time, so otherwise a scripted input would meet the new scene a
  /// different number of frames later on every run.
  void setRepeatableLoads(bool on) { repeatableLoads_ = on; }

  /// Sends onAppPause to every active component (focus lost = paused).
  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// Takes a quit request back before the loop has seen it (a test that presses every
  /// button of a menu, its exit button too, and goes on).
  void cancelQuit() { quitRequested_ = false; }
  bool inFrame() const { return inFrame_; }

  // --- operations by name ------------------------------------------------------------------
  using OperationInvoker = std::function<bool(Component&, std::string_view, const OpArg&)>;
  /// Installed by the component registry: calls a registered operation of a component.
  void setOperationInvoker(OperationInvoker invoker) { invoker_ = std::move(invoker); }
  const OperationInvoker& operationInvoker() const { return invoker_; }

 private:
  struct PendingLoad {
    std::string name;
    int buildIndex;
    std::unique_ptr<PreparedScene> prepared;
    std::shared_ptr<AsyncOperation> operation;
    std::thread worker;
    std::string error;
    std::atomic<bool> ready{false};
  };
  std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string& error) const;
  void swapIn(const std::string& name, std::unique_ptr<PreparedScene> prepared);
  void swapPendingScene();
  std::string nameForIndex(int buildIndex) const;

  Time time_;
  std::unique_ptr<Scene> active_;
  std::vector<std::string> buildList_;
  std::vector<std::shared_ptr<SceneSource>> sources_;
  std::shared_ptr<class CodeSceneSource> codeScenes_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unique_ptr<PendingLoad> pending_;
  OperationInvoker invoker_;
  double physicsAccumulator_ = 0.0;
  int maxPhysicsSteps_ = 8;
  bool repeatableLoads_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;
};

}  // namespace platform

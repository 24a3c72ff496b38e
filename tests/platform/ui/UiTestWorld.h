// A headless world with the UI installed, a screen of a chosen size, direct control of
// the pointers, and a registry with a recording component for bindings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRect.h"
#include "support/World.h"

namespace uitest {

/// Remembers every operation called on it, with its argument.
class Recorder : public platform::Component {
 public:
  // Not parallel to args: Hit adds a call but no argument, so Hit followed by Flag(true) leaves
  // two calls and one argument.
  std::vector<std::string> calls;
  std::vector<platform::OpArg> args;
  void Hit() { calls.push_back("Hit"); }
  void Flag(bool on) {
    calls.push_back("Flag");
    args.emplace_back(on);
  }
  void Amount(float v) {
    calls.push_back("Amount");
    args.emplace_back(v);
  }
  void Choose(int i) {
    calls.push_back("Choose");
    args.emplace_back(i);
  }
};

class UiWorld {
 public:
  explicit UiWorld(int width = 1280, int height = 720) {
    // These strings are the names that bind() and a scene's "call" entries use to reach the
    // methods.
    registry_.add<Recorder>("Recorder")
        .op("Hit", &Recorder::Hit)
        .op("Flag", &Recorder::Flag)
        .op("Amount", &Recorder::Amount)
        .op("Choose", &Recorder::Choose);
    registry_.install(world.engine());
    // The engine owns the Input; the pointer kept here only lets frame() feed it.
    input = &world.engine().provide(std::make_unique<platform::Input>());
    setScreen(width, height);
    platform::UiModule::install(world.engine());
  }

  void setScreen(int width, int height) {
    auto& s = platform::Screen::of(world.engine());
    s.width = width;
    s.height = height;
  }

  // Made without a parent. Pass its object() to box() to put images under it.
  platform::Canvas& canvas(const std::string& name = "Canvas") {
    platform::SceneObject& o = world.create(name);
    return o.addComponent<platform::Canvas>();
  }

  /// A UiRect with an Image under `parent`, anchored at the parent's centre.
  platform::Image& box(const std::string& name, platform::SceneObject& parent,
                       platform::Vec2 position, platform::Vec2 size) {
    platform::SceneObject& o = world.create(name, &parent);
    auto& r = o.addComponent<platform::UiRect>();
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o.addComponent<platform::Image>();
  }

  // Created on first use and then reused, so everything bound through bind() records into the same
  // lists, in call order.
  Recorder& recorder() {
    if (!recorder_) recorder_ = &world.create("Recorder").addComponent<Recorder>();
    return *recorder_;
  }
  platform::Bindings bind(const std::string& op, platform::OpArg arg = {}) {
    return {platform::BoundCall{platform::Ref<platform::Component>(&recorder()), op, arg}};
  }

  /// One frame in which `feed` writes this frame's input.
  template <class F>
  void frame(F&& feed) {
    // The order matters: beginFrame opens the input frame, feed writes the pointer events into it,
    // and only then does the world run the frame that reads them.
    input->beginFrame(1.0f / 60.0f);
    feed(*input);
    world.frames(1);
  }
  void frame() {
    frame([](platform::Input&) {});
  }
  void down(platform::Vec2 p, int finger = 0) {
    frame([&](platform::Input& in) { in.pointerDown(finger, p); });
  }
  void move(platform::Vec2 p, int finger = 0) {
    frame([&](platform::Input& in) { in.pointerMove(finger, p); });
  }
  void up(platform::Vec2 p, int finger = 0) {
    frame([&](platform::Input& in) { in.pointerUp(finger, p); });
  }
  // Takes two frames, so the UI sees the press and the release separately, both at the same point.
  void tap(platform::Vec2 p, int finger = 0) {
    down(p, finger);
    up(p, finger);
  }

  // Declared before world, so it is built first and destroyed after the engine it was installed
  // into.
  platform::Registry registry_;
  testsupport::World world;
  platform::Input* input = nullptr;

 private:
  // Null until recorder() is first called. The component belongs to its scene object, not to this
  // class.
  Recorder* recorder_ = nullptr;
};

}  // namespace uitest

// The per-frame start of input for runs without a window: an engine module that calls
// Input::beginFrame with the frame's unscaled step.
//
// Headless runs:  InputModule::install(engine); then, to play a file,
//                 engine.addModule(std::make_unique<ScriptedInput>(std::move(*script)));
// Windowed runs:  the window's module calls Input::beginFrame itself before it feeds SDL
//                 events, so do not add InputModule there (the axes would ease twice);
//                 add a ScriptedInput after the window's module.
// Modules run in the order added, so a ScriptedInput always comes after the beginFrame.
#pragma once

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace platform {

class InputModule : public EngineModule {
 public:
  /// Provides an Input service when the engine has none and adds an InputModule. Returns
  /// the engine's Input (owned by the engine).
  static Input& install(Engine& engine);

  void beginFrame(Engine& engine) override;
};

}  // namespace platform

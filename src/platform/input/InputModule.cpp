/*
 * Connects the engine's frame loop to its Input service: install makes sure the service exists,
 * and each frame then starts with the unscaled step.
 */
#include "platform/input/InputModule.h"

#include <memory>

namespace platform {

Input& InputModule::install(Engine& engine) {
  Input* input = engine.find<Input>();
  if (!input) input = &engine.provide(std::make_unique<Input>());
  engine.addModule(std::make_unique<InputModule>());
  return *input;
}

void InputModule::beginFrame(Engine& engine) {
  if (Input* input = engine.find<Input>()) input->beginFrame(engine.time().unscaledDeltaTime());
}

}  // namespace platform

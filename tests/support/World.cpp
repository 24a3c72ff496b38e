/*
 * Creates the engine after the log capture and data folder, and destroys it before them.
 */
#include "support/World.h"

namespace testsupport {

World::World() : engine_(std::make_unique<platform::Engine>()) {}

World::~World() {
  engine_.reset();
}

}  // namespace testsupport

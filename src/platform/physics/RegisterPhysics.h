// Declares every physics component type and its fields to the registry, so scene files
// and templates can use them.
#pragma once

namespace platform {

class Registry;

void registerPhysicsComponents(Registry& registry);

}  // namespace platform

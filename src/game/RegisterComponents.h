// Every component type and asset the game's scene data may name, registered in one place
// so that the running game and `carpark --check` see the same set.
#pragma once

namespace platform {
class Assets;
class Registry;
}  // namespace platform

namespace carpark {

/// Calls each subsystem's registerComponents(Registry&).
void registerAllComponents(platform::Registry& registry);

/// Adds the assets that exist without a file (built-in shaders, generated meshes and
/// clips) to the table scene data looks names up in.
void registerAllAssets(platform::Assets& assets);

}  // namespace carpark

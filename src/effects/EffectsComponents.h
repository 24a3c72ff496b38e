// What scene data may name of the effects folder: reflections, colour grading, scene effects and
// the walk-through tools.
#pragma once

namespace platform {
class Registry;
}

namespace carpark {

void registerEffectsComponents(platform::Registry& registry);

}  // namespace carpark

// Whether the shown level has a trailer and whether it is hitched, for a run's report.
#pragma once

#include <optional>

namespace platform {
class Scene;
}

namespace carpark {

/// Empty when no active trailer is in the scene; otherwise whether one of them is hitched.
std::optional<bool> trailerHitched(const platform::Scene& scene);

}  // namespace carpark

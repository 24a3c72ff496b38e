/*
 * Checks the trailers found in the scene, keeping "no trailer" (empty) apart from "trailer present
 * but not hitched" (false).
 */
#include "vehicle/TrailerStatus.h"

#include "platform/core/Scene.h"
#include "vehicle/Trailer.h"

namespace carpark {

std::optional<bool> trailerHitched(const platform::Scene& scene) {
  const auto trailers = scene.findComponents<Trailer>();
  if (trailers.empty()) return std::nullopt;
  for (const Trailer* t : trailers)
    if (t->isActive) return true;
  return false;
}

}  // namespace carpark

// Gives one car its own copy of a shared template material (its paint, its neon), so that
// colouring it changes no other object that names the same material.
#pragma once

#include <memory>

#include "platform/core/Math.h"

namespace platform {
class Material;
class SceneObject;
}  // namespace platform

namespace carpark {

/// The topmost ancestor of `object` (the car's root for a part of a car).
platform::SceneObject& rootOf(platform::SceneObject& object);
/// A copy of `shared`, put in place of it in every renderer under `root`; null stays null.
std::shared_ptr<platform::Material> ownCopyUnder(platform::SceneObject& root,
                                                 const std::shared_ptr<platform::Material>& shared);
/// Sets the neon look: the main colour, a glow of the same colour, and the colour of every
/// light on `neon` and its children.
void applyNeon(platform::Material* mat, platform::SceneObject* neon, platform::Color color);

}  // namespace carpark

// What scene data may name of the garage folder: the car selection, the wallet, upgrades,
// accessories, paint, neon and number plates; and the garage's procedural car parts.
#pragma once

namespace platform {
class Assets;
class Registry;
}  // namespace platform

namespace carpark {

void registerGarageComponents(platform::Registry& registry);
/// The car bodies, rims, roofs, spoilers, plates and garage props the car templates and
/// garage scenes name ("CarBody3", "Rim2", ...).
void installGarageAssets(platform::Assets& assets);

}  // namespace carpark

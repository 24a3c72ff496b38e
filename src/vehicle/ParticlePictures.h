// The materials the car's and the celebration's particles draw with: "SmokePuff" (a soft,
// lumpy round puff for tyre smoke and exhaust) and "Confetti" (a small paper oblong).
#pragma once

namespace platform {
class Assets;
}

namespace carpark {

void installParticlePictures(platform::Assets& assets);

}  // namespace carpark

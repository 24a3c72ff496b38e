// The pictures of the driving overlay (steering wheel, arrows, pedals, drive/reverse
// selector, horn and camera buttons), drawn in code so the game needs no image files for
// them, under the names scene data uses ("WheelPicture", "PedalGas", ...).
#pragma once

namespace platform {
class Assets;
}

namespace carpark {

void installDriverOverlayPictures(platform::Assets& assets);

}  // namespace carpark

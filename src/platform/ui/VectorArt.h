// Pictures drawn from shapes at the size they are seen, so edges stay crisp on every
// screen: rounded panels and buttons with a soft shadow and a gentle top-to-bottom shade,
// and the game's icons (coin, star, padlock, gear, trophy, camera, sound). Each picture is
// white with its shading in the brightness, so an Image's colour tints it; pictures are
// kept by size and made again only when a new size is asked for.
#pragma once

#include <memory>
#include <string_view>

namespace platform {

class Texture;

enum class Icon { None, Coin, Star, Padlock, Gear, Trophy, Camera, Sound };

/// The icon of a scene-file name ("coin", "star", "padlock", "gear", "trophy", "camera",
/// "sound"); Icon::None for anything else.
Icon iconFromName(std::string_view name);

/// A square icon `pixels` wide (clamped to 4 .. 512), alpha its coverage.
std::shared_ptr<Texture> iconTexture(Icon icon, int pixels);

/// A rounded rectangle `width` x `height` pixels (each clamped to 1 .. 4096) with corners
/// of `radius` pixels, inside a margin of `shadow` pixels on every side that holds its soft
/// shadow (black, falling off outwards and a little lower than the body). The picture is
/// (width + 2 shadow) x (height + 2 shadow).
std::shared_ptr<Texture> panelTexture(int width, int height, int radius, int shadow);

}  // namespace platform

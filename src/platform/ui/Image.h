// A picture on a canvas: a flat colour or a texture tinted by `color`, drawn whole or
// partly filled (a bar that grows, a circular countdown that sweeps round).
#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  /// nullptr draws a flat colour.
  std::shared_ptr<Texture> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left. Other values count as 0.
  int fillOrigin = 0;
  /// Radial fills sweep clockwise on screen when set, anticlockwise otherwise.
  bool fillClockwise = true;
  /// A flat picture (no sprite) with rounded corners of this radius, canvas units.
  float cornerRadius = 0;
  /// A soft shadow this far round a flat picture, canvas units (drawn outside its
  /// rectangle, a little lower than it).
  float shadow = 0;
  /// An icon drawn from shapes at the size it is seen, instead of a sprite: "coin",
  /// "star", "padlock", "gear", "trophy", "camera" or "sound" (empty: none). Square, as
  /// large as fits the rectangle, centred.
  std::string icon;

  /// The filled share, 0..1 (only drawn when type is Filled).
  float fillAmount() const;
  /// Clamped to 0..1 (NaN counts as 0), so a fill that keeps adding stops at exactly 1.
  void setFillAmount(float amount);

  void draw(UiDrawContext& context, const RectLayout& layout) override;

 private:
  friend struct UiFields;
  float fillAmount_ = 1.0f;
};

}  // namespace platform

// The graphics quality tier: which one a first start picks from a measured frame, how a
// stored one is applied (with the player's own anti-aliasing and texture choices over it),
// and the settings panel's row that steps through the tiers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/Quality.h"

namespace platform {
class Text;
}

namespace carpark {

namespace menu {

/// The tier for the probe's milliseconds per frame: High up to kHighProbeMs, Medium up to
/// kMediumProbeMs, Low beyond (and for a time that is not a positive finite number).
inline constexpr double kHighProbeMs = 9.0;
inline constexpr double kMediumProbeMs = 22.0;
platform::QualityTier tierForProbeTime(double milliseconds);

/// Applies `tier` to the engine's Quality, then the stored anti-aliasing choice over it
/// (where the player made one; the tiers leave the texture limit alone).
void applyQualityTier(platform::Engine& engine, platform::QualityTier tier);

/// At start: a stored tier is applied as it is. Without one (a first start), or with a
/// value no tier has (an edited save, logged), `measure` is asked for a probe frame time
/// and the tier it gives is applied and stored; when there is no `measure` or it measures
/// nothing (a headless run), Medium is applied and nothing stored, so a later windowed
/// start still measures. Returns the tier applied.
platform::QualityTier chooseQualityTier(platform::Engine& engine,
                                        const std::function<std::optional<double>()>& measure);

/// The next tier of the settings row: Low, Medium, High, then Low again.
platform::QualityTier nextQualityTier(platform::QualityTier tier);

}  // namespace menu

/// The settings panel's quality row: shows the tier in use and steps it on a press, applied
/// at once and stored.
class QualitySwitch : public platform::Component {
 public:
  /// The row's value label ("Low", "Medium", "High").
  platform::Ref<platform::Text> valueText;

  void onStart() override;
  /// Steps to the next tier, applies and stores it.
  void Next_QualityTier();

 private:
  void show();
};

}  // namespace carpark

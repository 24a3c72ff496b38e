/*
 * Turns a quality tier into concrete settings, and a stored number or a typed word back into a
 * tier. A preset is a default-built Quality with the tier's differences written over it. applyTier
 * copies that preset field by field into live settings, so a field newly varied by tier must be
 * added in both places.
 */
#include "platform/render/Quality.h"

#include <cctype>

namespace platform {

Quality Quality::preset(QualityTier tier) {
  Quality q;  // Medium's values are the defaults
  q.tier = tier;
  switch (tier) {
    case QualityTier::Low:
      q.antiAliasing = 0;
      q.anisotropy = 1;
      // Applies each way, so Low draws 0.75 x 0.75, about 56% of the window's pixels.
      q.renderScale = 0.75f;
      q.lampsPerObject = 2;
      q.shadowDistance = 40.0f;
      q.shadowResolution = 512;
      q.shadowFilterTaps = 1;
      q.skyCubeSize = 32;
      q.mirrorSize = 128;
      q.mirrorEveryNthFrame = 3;
      q.reflectionScale = 0.25f;
      q.physicalStandard = false;
      break;
    case QualityTier::Medium:
      break;
    case QualityTier::High:
      q.antiAliasing = 4;
      q.anisotropy = 8;
      q.shadowResolution = 2048;
      q.skyCubeSize = 128;
      q.reflectionScale = 1.0f;
      break;
  }
  return q;
}

void Quality::applyTier(QualityTier t) {
  const Quality p = preset(t);
  tier = t;
  antiAliasing = p.antiAliasing;
  anisotropy = p.anisotropy;
  renderScale = p.renderScale;
  lampsPerObject = p.lampsPerObject;
  // No tier changes this from its default of true, so applying one turns shadows back on if they
  // were off.
  shadows = p.shadows;
  shadowDistance = p.shadowDistance;
  shadowResolution = p.shadowResolution;
  shadowFilterTaps = p.shadowFilterTaps;
  skyCubeSize = p.skyCubeSize;
  mirrorSize = p.mirrorSize;
  mirrorEveryNthFrame = p.mirrorEveryNthFrame;
  reflectionScale = p.reflectionScale;
  physicalStandard = p.physicalStandard;
}

std::string_view Quality::tierName(QualityTier tier) {
  switch (tier) {
    case QualityTier::Low:
      return "Low";
    case QualityTier::Medium:
      return "Medium";
    case QualityTier::High:
      return "High";
  }
  return "Medium";
}

std::optional<QualityTier> Quality::tierFromStored(int stored) {
  // Checked before the cast, which would let other numbers through; the 2 must follow the enum's
  // last value.
  if (stored < 0 || stored > 2) return std::nullopt;
  return static_cast<QualityTier>(stored);
}

std::optional<QualityTier> Quality::tierFromName(std::string_view name) {
  for (QualityTier t : {QualityTier::Low, QualityTier::Medium, QualityTier::High}) {
    std::string_view n = tierName(t);
    if (n.size() != name.size()) continue;
    bool same = true;
    // Ignores case, so "low" and "LOW" both match; the unsigned char casts matter because tolower
    // is undefined for negative values.
    for (size_t i = 0; i < n.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(n[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return t;
  }
  return std::nullopt;
}

}  // namespace platform

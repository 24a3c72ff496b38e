/*
 * Settles the graphics quality tier and lets a button change it. chooseQualityTier prefers a valid
 * stored tier, otherwise times a probe frame and stores the result; QualitySwitch steps on from
 * the tier in force and stores that, so the next choice finds it and skips the probe. Both go
 * through applyQualityTier.
 */
#include "menu/QualityChoice.h"

#include <cmath>

#include "menu/SettingsApply.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace carpark {

namespace menu {

using platform::Quality;
using platform::QualityTier;

QualityTier tierForProbeTime(double milliseconds) {
  // A time that cannot be real counts as the slowest case.
  if (!std::isfinite(milliseconds) || milliseconds <= 0.0) return QualityTier::Low;
  if (milliseconds <= kHighProbeMs) return QualityTier::High;
  if (milliseconds <= kMediumProbeMs) return QualityTier::Medium;
  return QualityTier::Low;
}

void applyQualityTier(platform::Engine& engine, QualityTier tier) {
  // Has to run before applySetting, or the tier's default would replace the player's own
  // multisampling.
  Quality::of(engine).applyTier(tier);
  // The tier only sets the default multisampling: a choice made on the panel still holds.
  applySetting(engine, nullptr, "AntiAliasing");
}

QualityTier chooseQualityTier(platform::Engine& engine,
                              const std::function<std::optional<double>()>& measure) {
  auto* store = engine.find<platform::PreferenceStore>();
  if (store && store->hasKey(keys::kQualityTier)) {
    const int stored = store->getInt(keys::kQualityTier);
    if (auto tier = Quality::tierFromStored(stored)) {
      applyQualityTier(engine, *tier);
      return *tier;
    }
    platform::logWarning("Quality: stored \"QualityTier\" " + std::to_string(stored) +
                         " names no tier; measuring again");
  }
  std::optional<double> ms = measure ? measure() : std::nullopt;
  // Without a measurement Medium is applied but not stored, so a later call tries the probe again.
  if (!ms) {
    applyQualityTier(engine, QualityTier::Medium);
    return QualityTier::Medium;
  }
  const QualityTier tier = tierForProbeTime(*ms);
  platform::logInfo("Quality: a probe frame took " + std::to_string(*ms) + " ms; tier " +
                    std::string(Quality::tierName(tier)));
  applyQualityTier(engine, tier);
  if (store) store->setInt(keys::kQualityTier, static_cast<int>(tier));
  return tier;
}

QualityTier nextQualityTier(QualityTier tier) {
  switch (tier) {
    case QualityTier::Low:
      return QualityTier::Medium;
    case QualityTier::Medium:
      return QualityTier::High;
    case QualityTier::High:
      return QualityTier::Low;
  }
  // Reached only by a value that is none of the three enumerators.
  return QualityTier::Medium;
}

}  // namespace menu

void QualitySwitch::onStart() {
  show();
}

void QualitySwitch::Next_QualityTier() {
  // Starts from the live tier rather than the stored one, so the button works without a preference
  // store.
  const platform::QualityTier tier = menu::nextQualityTier(platform::Quality::of(engine()).tier);
  menu::applyQualityTier(engine(), tier);
  if (auto* store = engine().find<platform::PreferenceStore>())
    store->setInt(keys::kQualityTier, static_cast<int>(tier));
  show();
}

void QualitySwitch::show() {
  if (platform::Text* t = valueText.get())
    t->text = std::string(platform::Quality::tierName(platform::Quality::of(engine()).tier));
}

}  // namespace carpark

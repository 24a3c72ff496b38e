// The on-screen audit of a running game: what the active scene's screens show now (its
// canvases, this frame's overlay labels and the ad banners on screen), and the run behind
// `carpark --ui-audit` that audits a scene after its first frames and after each scripted
// input.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/UiAudit.h"

namespace carpark {

/// Brings the ads up as the first scene (the consent screen) leaves them for every scene
/// after it: loads that scene, takes its surviving ad facade, initializes it and runs
/// frames until the top banner is on screen (at most a few seconds). Does nothing when a
/// facade already exists or `scene` is the first scene itself. Call before loading `scene`.
void bringUpAdsBefore(platform::Engine& engine, const std::string& scene);

/// Audits the active scene's screens as they stand after the last frame.
platform::AuditReport auditScreen(platform::Engine& engine);

/// Runs frames for `settleSeconds` (or until just before the first input) and audits; then, for each time in `inputTimes`
/// (seconds from the start, ascending), runs up to just before the next one (or
/// `settleSeconds` past the last) and audits again. Returns {"scene", "window",
/// "elements" (the last audit's), "findings" (every audit's, each with its "at" time and
/// "scene"), "snapshots" (each audit's time, scene and counts)}.
nlohmann::json runUiAudit(platform::Engine& engine, const std::vector<double>& inputTimes,
                          double settleSeconds = 2.0);

}  // namespace carpark

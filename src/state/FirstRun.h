// Setting up a new player's saved state: the starting car, parts, level and coins, written
// once on the first start and never again.
#pragma once

#include "platform/storage/PreferenceStore.h"

namespace carpark {

/// Cars the game ships; each starts with its stock ring, spoiler, mirror and its bare roof.
inline constexpr int kCarCount = 10;
/// Coins a new player starts with unless the garage menu is set otherwise.
inline constexpr int kDefaultStartingScore = 1400;

/// When "FirstRun" is not yet kYes, writes the new player's state (FirstRun first, then
/// level, sound, first car and colours, coins, XP, then each car's stock ring, spoiler,
/// mirror and bare roof) and returns true; a value already stored is progress and is kept.
/// Otherwise writes nothing and returns false. The game calls it as it starts, before its first scene, whichever that is.
bool initialiseFirstRun(platform::PreferenceStore& store,
                        int startingScore = kDefaultStartingScore);

/// For a save made before the stock roof came owned: marks roof 0 of every car owned where its
/// key is missing (a stored value, whatever it is, is kept), all in one transaction. Returns
/// how many keys it wrote; 0 writes nothing at all. The game calls it as it starts.
int fillStockRoofs(platform::PreferenceStore& store);

/// The garage's guard for a store that skipped the first-run set-up: when "FirstRun" is not
/// kYes, gives the player the first car and marks the first run done. Returns whether it wrote.
bool applyGarageFallback(platform::PreferenceStore& store);

}  // namespace carpark

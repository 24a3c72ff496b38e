// Crediting a coin reward to the garage's wallet while one is on screen, found by its
// registered type name so the ads code needs no garage header.
#pragma once

#include <string_view>

#include "platform/core/Engine.h"

namespace carpark {

/// Adds `amount` to the in-memory balance of every live "T_Money" in the active scene whose
/// "totalMoneyKey" is `key`, and asks it to show the new balance. Returns how many it found.
int creditLiveWallet(platform::Engine& engine, std::string_view key, int amount);

}  // namespace carpark

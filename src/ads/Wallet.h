// Crediting a coin reward to the wallets on screen, through the typed interface they
// implement (state/CoinWallet.h), so the ads code needs no garage header.
#pragma once

#include <string_view>

#include "platform/core/Engine.h"

namespace carpark {

/// Credits `amount` to every live wallet of the active scene (shown or not) whose store key
/// is `key`, in memory, and shows the new balance. Returns how many it found.
int creditLiveWallet(platform::Engine& engine, std::string_view key, int amount);

}  // namespace carpark

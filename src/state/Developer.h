// Developer shortcuts that change saved progress (wipe, add coins), and the run setting
// that keeps them dead for players.
#pragma once

#include <string_view>

#include "platform/storage/PreferenceStore.h"

namespace carpark {

/// Whether this run honours developer keys. Off unless the executable is started with
/// --developer or CARPARK_DEVELOPER=1: on a desktop keyboard a stray H (also the horn)
/// would otherwise wipe a player's progress. Components consult it before calling the
/// functions below.
struct DeveloperSettings {
  bool enabled = false;
};

/// The settings for a run given whether --developer was passed and the value of
/// CARPARK_DEVELOPER (null when unset). Only the exact value "1" turns it on.
DeveloperSettings developerSettingsFor(bool developerFlag, const char* environmentValue);
/// developerSettingsFor(developerFlag, getenv("CARPARK_DEVELOPER")).
DeveloperSettings developerSettingsFromEnvironment(bool developerFlag);

/// Coins added by the garage's developer key.
inline constexpr int kDeveloperCoins = 14000;
/// Money added by the wallet's developer key.
inline constexpr int kWalletDeveloperMoney = 1000000;

/// Deletes every saved value.
void developerReset(platform::PreferenceStore& store);
/// developerReset plus the log line the garage menu writes, so a wipe is visible in the log.
void developerResetAndLog(platform::PreferenceStore& store);
/// Adds kDeveloperCoins to "Coins", stopping at the int32 limit rather than wrapping negative.
void addDeveloperCoins(platform::PreferenceStore& store);
/// Adds kWalletDeveloperMoney to `key`, stopping at the int32 limit.
void addWalletDeveloperMoney(platform::PreferenceStore& store, std::string_view key);

}  // namespace carpark

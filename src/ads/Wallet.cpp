#include "ads/Wallet.h"

#include "platform/core/Scene.h"
#include "state/CoinWallet.h"

namespace carpark {

int creditLiveWallet(platform::Engine& engine, std::string_view key, int amount) {
  int found = 0;
  // A copy of the list: a wallet's display step may add components while this runs.
  for (CoinWallet* wallet : engine.activeScene().findComponents<CoinWallet>(true)) {
    if (wallet->coinKey() != key) continue;
    wallet->creditShown(amount);
    ++found;
  }
  return found;
}

}  // namespace carpark

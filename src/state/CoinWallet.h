// A coin balance that a screen holds in memory while it is shown (the garage's wallet).
// Coins given elsewhere (an ad reward) are written to the store first and then credited
// here, so the next spend, which writes the in-memory balance back, keeps them. The
// garage implements it; the giver needs no garage header.
#pragma once

#include <string>

namespace carpark {

class CoinWallet {
 public:
  /// The store key of the balance this wallet shows ("Coins" for the game's own).
  virtual const std::string& coinKey() const = 0;
  /// Adds `amount` to the balance in memory and shows it; the store is not touched (the
  /// giver has already written it).
  virtual void creditShown(int amount) = 0;

 protected:
  ~CoinWallet() = default;
};

}  // namespace carpark

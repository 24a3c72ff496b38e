// The garage's coin wallet: shows the balance, spends it for cars, upgrades and
// accessories, and writes it back to the store at once. Every check and every spend
// starts from the stored balance, so coins given elsewhere while the garage is open (an
// ad reward, another wallet) are counted and never written over.
#pragma once

#include <memory>
#include <string>

#include "garage/GarageRules.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/CoinWallet.h"

namespace platform {
class AudioClip;
class AudioSource;
class SceneObject;
class Text;
}  // namespace platform

namespace carpark {

class T_Money : public platform::Component, public CoinWallet {
 public:
  /// Balance in memory, as last read from or written to the store.
  int totalMoney = 0;
  /// Store key of the balance; the rest of the game keeps it under "Coins".
  std::string totalMoneyKey = "Coins";
  platform::Ref<platform::Text> totalMoneyText;
  /// Shown when an accessory purchase lacks coins.
  platform::Ref<platform::SceneObject> showOfferWindow;
  /// The audio source of the wallet's own object, taken at start.
  platform::Ref<platform::AudioSource> audioSource;
  std::shared_ptr<platform::AudioClip> buyClip;
  std::shared_ptr<platform::AudioClip> errorClip;

  void UpdateDisplay();
  /// The balance, read fresh from the store.
  int GetMoney();
  /// Adds `value` (negative spends) to the stored balance, shows and stores the result,
  /// held at 0 or more. SetMoney does the same (it adds; it does not assign).
  void ChangeMoney(int value);
  void SetMoney(int value);
  /// 0: the purchase sound; anything else: the refusal sound.
  void PlayAudio(int id);

  /// Re-reads the stored balance into totalMoney and returns it.
  int refresh();
  /// Pays `price` from the fresh stored balance when `rule` allows it: subtracts, shows
  /// and stores. False (nothing changed but the refreshed balance) otherwise.
  bool spend(int price, PriceRule rule);

  const std::string& coinKey() const override { return totalMoneyKey; }
  /// Adds to totalMoney (held within 0 .. INT32_MAX, no store write: the giver stored it)
  /// and shows it.
  void creditShown(int amount) override;

  void onStart() override;
  void onFrame() override;
};

}  // namespace carpark

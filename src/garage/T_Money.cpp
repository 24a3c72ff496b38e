/*
 * Keeps a balance in memory beside the stored one and brings the two together around each change.
 * Spending and adding first re-read the store, then work out the new balance, show it and write it
 * back. creditShown() is the exception: it changes only the memory and the display.
 */
#include "garage/T_Money.h"

#include "garage/GarageStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "state/Developer.h"

namespace carpark {

void T_Money::onStart() {
  if (!audioSource) audioSource = object().getComponent<platform::AudioSource>();
  refresh();
  UpdateDisplay();
}

void T_Money::UpdateDisplay() {
  if (auto* t = totalMoneyText.get()) t->text = balanceText(totalMoney);
}

int T_Money::refresh() {
  // Without a store readInt would give 0 and wipe the balance, so the one in memory is kept.
  if (prefsOf(*this)) totalMoney = readInt(*this, totalMoneyKey);
  return totalMoney;
}

int T_Money::GetMoney() {
  return refresh();
}

void T_Money::ChangeMoney(int value) {
  refresh();
  // The sum is clamped: a stored 300 changed by -500 ends at 0.
  totalMoney = addClamped(totalMoney, value);
  UpdateDisplay();
  writeInt(*this, totalMoneyKey, totalMoney);
}

void T_Money::SetMoney(int value) {
  ChangeMoney(value);
}

bool T_Money::spend(int price, PriceRule rule) {
  auto left = afterSpend(refresh(), price, rule);
  // The refusal still updates the display, since refresh() may have brought in a different
  // balance.
  if (!left) {
    UpdateDisplay();
    return false;
  }
  totalMoney = *left;
  UpdateDisplay();
  writeInt(*this, totalMoneyKey, totalMoney);
  return true;
}

void T_Money::creditShown(int amount) {
  // No refresh() here: the store already holds these coins, so reading it and then adding would
  // count them twice.
  totalMoney = addClamped(totalMoney, amount);
  UpdateDisplay();
}

void T_Money::PlayAudio(int id) {
  auto* source = audioSource.get();
  if (!source) return;
  const auto& clip = id == 0 ? buyClip : errorClip;
  if (clip) source->playOneShot(clip, 1.0f);
}

void T_Money::onFrame() {
  const auto* dev = engine().find<DeveloperSettings>();
  const auto* input = engine().find<platform::Input>();
  auto* store = prefsOf(*this);
  if (!dev || !dev->enabled || !input || !store) return;
  if (input->getKeyDown(platform::Key::H)) developerReset(*store);
  if (input->getKeyDown(platform::Key::E)) {
    addWalletDeveloperMoney(*store, totalMoneyKey);
    // The money went straight to the store, so the balance in memory has to be read again before
    // it is shown.
    refresh();
    UpdateDisplay();
  }
}

}  // namespace carpark

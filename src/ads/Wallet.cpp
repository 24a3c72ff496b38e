#include "ads/Wallet.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/data/Registry.h"

namespace carpark {

int creditLiveWallet(platform::Engine& engine, std::string_view key, int amount) {
  const platform::Registry* registry = engine.find<platform::Registry>();
  if (!registry) return 0;
  const platform::ComponentType* wallet = registry->find("T_Money");
  if (!wallet) return 0;
  const platform::FieldInfo* money = wallet->field("totalMoney");
  const platform::FieldInfo* moneyKey = wallet->field("totalMoneyKey");
  if (!money || !moneyKey || money->type->kind != platform::FieldKind::Int ||
      moneyKey->type->kind != platform::FieldKind::String)
    return 0;
  int found = 0;
  // Components may be added while this runs (a wallet's display step), so go by index.
  const auto& all = engine.activeScene().components();
  for (size_t i = 0; i < all.size(); ++i) {
    platform::Component* c = all[i];
    if (!c || registry->typeOf(*c) != wallet) continue;
    if (*static_cast<std::string*>(moneyKey->address(*c)) != key) continue;
    *static_cast<int*>(money->address(*c)) += amount;
    if (const platform::OpInfo* show = wallet->op("UpdateDisplay");
        show && show->arg == platform::ArgKind::None)
      show->call(*c, {});
    ++found;
  }
  return found;
}

}  // namespace carpark

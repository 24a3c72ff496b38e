// The shop's rim buttons: touching one fits it on the car on show as a preview, stores
// it when the car owns it and otherwise opens the purchase window.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class T_Rings;
class T_Shop;

class T_RingSelection : public platform::Component {
 public:
  /// The holder of the car on show, looked up again at every choice.
  platform::Ref<T_Rings> rings;
  platform::Ref<T_Shop> tShop;

  void SelectRing(int id);
  void UpdateLocks();

  void onStart() override;

 private:
  /// Finds the holder on the car on show; null when there is no car.
  T_Rings* findHolder();
};

}  // namespace carpark

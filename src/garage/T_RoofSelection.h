// The shop's roof buttons: touching one fits it on the car on show as a preview, stores
// it when the car owns it and otherwise opens the purchase window.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace carpark {

class T_Roof;
class T_Shop;

class T_RoofSelection : public platform::Component {
 public:
  /// The holder of the car on show, looked up again at every choice.
  platform::Ref<T_Roof> roofs;
  platform::Ref<T_Shop> tShop;

  void SelectRoof(int id);
  void UpdateLocks();

  void onStart() override;

 private:
  /// Finds the holder on the car on show; null when there is no car.
  T_Roof* findHolder();
};

}  // namespace carpark

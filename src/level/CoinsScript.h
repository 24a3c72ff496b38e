// A label that always shows the stored coin balance (the Text on its own object).
#pragma once

#include "platform/core/Component.h"

namespace carpark {

class CoinsScript : public platform::Component {
 public:
  void onFrame() override;
};

}  // namespace carpark

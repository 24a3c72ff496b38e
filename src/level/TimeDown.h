// A stand-alone countdown label on the level controller's object: "2:5" style; when it
// runs out it fails the attempt through the controller once, then stops.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace carpark {

class ParkingManager;

class TimeDown : public platform::Component {
 public:
  platform::Ref<platform::Text> _text;
  float seconds = 59;
  float minutes = 0;

  bool stopped() const { return stopped_; }

  void onStart() override;
  void onFrame() override;

 private:
  platform::Ref<ParkingManager> manager_;
  bool hadManager_ = false;
  bool stopped_ = false;
};

}  // namespace carpark

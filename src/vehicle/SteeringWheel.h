// The on-screen steering wheel: a picture the player turns by dragging round its hub. Its
// angle (positive clockwise, up to ±maximumSteeringAngle degrees) becomes the steer input;
// let go, it turns back to centre at wheelReleasedSpeed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Graphic;
class UiRect;
struct PointerEventData;
}  // namespace platform

namespace carpark {

class SteeringWheel : public platform::Component {
 public:
  /// Pointers closer than this to the hub, pixels, do not turn the wheel.
  static constexpr float kDeadZone = 20.0f;

  /// The wheel picture that is touched and rotated.
  platform::Ref<platform::Graphic> UI_Element;
  /// The picture's layout rectangle, taken from UI_Element at start.
  platform::Ref<platform::UiRect> rectT;
  /// Screen position of the picture's centre, pixels; computed at start and again whenever
  /// the screen's size changes (a resize, full screen) and at each press, so the hub is
  /// always where the picture is.
  platform::Vec2 centerPoint;
  /// Wheel rotation meaning full lock, degrees.
  float maximumSteeringAngle = 200;
  /// Degrees per second a released wheel turns back toward centre.
  float wheelReleasedSpeed = 200;
  /// Current rotation, degrees, positive clockwise on screen.
  float wheelAngle = 0;
  /// Pointer angle from straight up at the last press or drag, degrees (0..180).
  float wheelPrevAngle = 0;
  /// Between press and release.
  bool wheelBeingHeld = false;

  /// wheelAngle / maximumSteeringAngle, -1..1.
  float GetClampedValue() const;
  float GetAngle() const { return wheelAngle; }

  void PressEvent(const platform::PointerEventData& data);
  void DragEvent(const platform::PointerEventData& data);
  void ReleaseEvent(const platform::PointerEventData& data);

  void onStart() override;
  void onFrame() override;

  /// Hooks press, drag and release of the picture's pointer trigger (adding one if needed).
  void InitEventsSystem();
  /// Computes centerPoint from the picture's screen corners.
  void UpdateRect();

 private:
  /// The screen size centerPoint was computed for.
  platform::Vec2 rectScreen_;
  /// The unsigned angle between screen up and the pointer seen from the hub, degrees.
  float pointerAngle(platform::Vec2 position) const;
};

}  // namespace carpark

// The orbit camera: circles its target (the player's car, or a garage turntable) at
// `distance`, turned by one-finger drags and zoomed by a two-finger pinch or the scroll
// wheel, with the pitch and the distance held inside their limits. Inert while `canDrag`
// is off, keeping its angles so the view resumes where it stopped. Only fingers that came
// down on the open scene turn or zoom it: one that starts on an on-screen control (the
// wheel, a pedal, a button) belongs to that control for as long as it is down.
#pragma once

#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/input/Input.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class CameraMove : public platform::Component {
 public:
  /// Orbit centre; the "Player" object 0.3 s after start unless isGarage.
  platform::Ref<platform::SceneObject> target;
  /// Orbit radius, metres.
  float distance = 1.5f;
  /// Pull toward the wanted position per frame; 1 or more jumps there at once.
  int cameraSpeed = 5;
  /// Degrees per pixel of drag, over 0.02.
  float xSpeed = 175;
  float ySpeed = 75;
  /// Metres per pixel of finger movement, over 10.
  float pinchSpeed = 0;
  /// Finger spacing of the previous and the current pinch frame, pixels.
  float lastDist = 0;
  float curDist = 0;
  /// Pitch range, degrees.
  int yMinLimit = 10;
  int yMaxLimit = 80;
  /// Distance range, metres.
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  /// Yaw and pitch, degrees; the yaw is not limited.
  float x = 0;
  float y = 0;
  /// The last single-finger drag read.
  platform::Touch touch;
  /// Master switch: while off the camera does nothing.
  bool canDrag = false;
  /// Keep the scene's target instead of looking up the car.
  bool isGarage = false;
  /// Yaw taken 0.3 s after start, degrees.
  float newXValue = -15;
  /// Height of the orbit centre above the target, metres.
  float yOffset = 0;

  /// Wraps an angle below -360 or above 360 by one turn, then limits it to min..max.
  static float ClampAngle(float angle, float min, float max);

  void onStart() override;
  void onLateFrame() override;

 private:
  platform::Routine startUp();
  /// This frame's touches that started on the open scene; keeps the record of where each
  /// finger came down until it lifts.
  std::vector<platform::Touch> sceneTouches(const std::vector<platform::Touch>& touches);

  /// Per finger down: whether it came down on the open scene (not on UI).
  std::map<int, bool> startedOnScene_;
};

}  // namespace carpark

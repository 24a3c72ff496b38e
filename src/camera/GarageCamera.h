// The garage camera: glides toward the chosen viewpoint, covering a share of the remaining
// way each frame, while it keeps looking at the car.
//
// With `frameCar` set it also keeps the car on show whole and centred in the part of the
// screen the open panels leave free: from the chosen viewpoint's direction it comes as
// close as the free part allows and shifts the picture so the car sits in its middle,
// gliding there the same way whenever a panel opens or closes.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

/// A part of the screen in 0..1 of its width and height (origin bottom left).
struct ScreenArea {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

/// What the car needs to be seen whole from one direction: half its width and half its
/// height on a picture plane square to the view, and how far its nearest point stands in
/// front of its middle (the near end looks larger), metres.
struct CarSpan {
  float halfWidth = 0, halfHeight = 0, halfDepth = 0;
};

/// The largest free part of `area` that no rectangle of `covers` overlaps: of every such
/// rectangle bounded by the area's and the covers' edges, the one in which a car of `span`
/// can be drawn largest on a screen of `aspect` with vertical field of view `fovDegrees`.
/// Covers that miss the area change nothing; when nothing is free the whole area is kept
/// (the car shows behind the covers rather than nowhere).
ScreenArea largestFreeArea(const ScreenArea& area, const std::vector<ScreenArea>& covers,
                           CarSpan span, float aspect, float fovDegrees);

/// `area` grown about its middle to at least `width` x `height` (shares of the screen), and
/// moved as little as keeps it inside `screen`; never larger than `screen`.
ScreenArea keepOnScreen(const ScreenArea& area, float width, float height,
                        const ScreenArea& screen);

/// The span of a car whose box (in the car's own frame, y up) has half-sizes `extents`, seen
/// along `viewDirection`: any turn of the car about its vertical axis still fits.
CarSpan carSpan(platform::Vec3 extents, platform::Vec3 viewDirection);

/// Where a camera with vertical field of view `fovDegrees` on a screen of `aspect` stands,
/// and the point it looks at, to see a car centred on `centre` with `span` whole (times
/// `margin`) in the middle of `area`, looking along `viewDirection`. The distance is held
/// within minDistance..maxDistance, and shortened further while the camera would stand
/// outside the box roomMin..roomMax (the car then shows larger than the area, still in its
/// middle); an empty box stands for no walls.
struct FramedView {
  platform::Vec3 position;
  platform::Vec3 lookAt;
  float distance = 0;
};
FramedView frameCarIn(const ScreenArea& area, platform::Vec3 centre, CarSpan span,
                      platform::Vec3 viewDirection, float aspect, float fovDegrees, float margin,
                      float minDistance, float maxDistance, platform::Vec3 roomMin = {},
                      platform::Vec3 roomMax = {});

class GarageCamera : public platform::Component {
 public:
  /// What the camera looks at.
  platform::Ref<platform::SceneObject> target;
  /// The viewpoint it moves toward; the first of points, at start.
  platform::Ref<platform::SceneObject> currentTarget;
  /// Share of the remaining way covered per second.
  float smoothTime = 0.3f;
  /// The viewpoints garage buttons choose between.
  std::vector<platform::Ref<platform::SceneObject>> points;

  /// Frame the car on show (tagged "Player") in the screen the panels leave free; off, the
  /// camera stops at the viewpoint itself.
  bool frameCar = false;
  /// UI rectangles that hide the car while they are shown (panels, button columns).
  std::vector<platform::Ref<platform::SceneObject>> covers;
  /// Share of the screen's height at the top kept clear (the banner's strip).
  float keepTop = 0.1f;
  /// Room left round the car, as a factor of its size.
  float margin = 1.1f;
  /// How near and how far the camera may stand from the car, metres (the room's walls).
  float minDistance = 4.0f;
  float maxDistance = 11.0f;
  /// The room's inside, world corners: the camera keeps within (empty: no walls).
  platform::Vec3 roomMin, roomMax;

  /// Makes viewpoint `id` the one moved toward (a bad id changes nothing).
  void SwitchTarget(int id);

  /// The part of the screen the shown covers leave free now.
  ScreenArea freeArea() const;

  void onStart() override;
  void onLateFrame() override;

 private:
  /// Where the car on show is and how big, in its own frame; false when there is none.
  bool measureCar(platform::Vec3& centre, platform::Vec3& extents);

  platform::Vec3 aim_;
  bool aimSet_ = false;
  platform::Ref<platform::SceneObject> measured_;
  platform::Vec3 localCentre_, extents_;
};

}  // namespace carpark

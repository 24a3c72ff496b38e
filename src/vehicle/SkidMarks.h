// One wheel's skid marks and tyre squeal: while the wheel slides sideways past `onSlip` it
// drags a mark object (which draws a trail as it moves) along the ground under the wheel,
// plus a road mark on ground tagged "Road"; below `offSlip` the slide ends and the marks
// are left lying. The marker object this sits on is kept at the wheel's contact point.
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): skiding.
#pragma once

#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TemplateRef.h"

namespace platform {
class AudioSource;
class Collider;
class SceneObject;
class WheelCollider;
}  // namespace platform

namespace carpark {

/// What a wheel's slide does this frame, from the slip it reads and whether a slide is in
/// progress: a slide starts above onSlip, ends at offSlip or below, and between the two
/// whatever was going on goes on.
enum class SlideStep { None, Start, Continue, End };
SlideStep slideStep(float slip, bool sliding, float onSlip, float offSlip);

class SkidMarks : public platform::Component {
 public:
  /// The wheel whose ground contact is watched.
  platform::Ref<platform::WheelCollider> CorrespondingCollider;
  /// Mark made at the start of every slide.
  platform::TemplateRef skidMarkPrefab;
  /// Slip angle (radians) above which a slide starts, and at or below which it ends.
  float onSlip = 0.07f;
  float offSlip = 0.01f;
  /// Tyre squeal, looping while the slide lasts.
  platform::Ref<platform::AudioSource> skidSound;
  /// Logs the signed sideways slip every frame.
  bool debug = false;
  bool skiding = false;
  /// The marks of the current (or last) slide.
  platform::Ref<platform::SceneObject> skid;
  platform::Ref<platform::SceneObject> road;
  /// Made beside the mark when the slide is on ground tagged "Road"; optional.
  platform::TemplateRef roadFX;
  /// Marks (and road marks) kept per wheel; the oldest is removed when a slide would make
  /// more, so a long drive does not pile up objects without end.
  int maxMarks = 24;
  /// Height of the marker above the contact point, metres (keeps marks off the asphalt).
  float groundOffset = 0.02f;

  /// Marks of this wheel still lying in the scene (and the current ones), oldest first.
  int markCount() const;

  void onFrame() override;

 private:
  void startSlide(platform::Collider* ground);
  void keepAtContact(const platform::WheelCollider& wheel);
  void remember(platform::SceneObject* mark);

  std::deque<platform::Ref<platform::SceneObject>> marks_;
};

}  // namespace carpark

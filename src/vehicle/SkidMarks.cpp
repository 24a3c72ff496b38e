#include "vehicle/SkidMarks.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"

namespace carpark {

SlideStep slideStep(float slip, bool sliding, float onSlip, float offSlip) {
  if (slip > onSlip) return sliding ? SlideStep::Continue : SlideStep::Start;
  if (slip <= offSlip) return sliding ? SlideStep::End : SlideStep::None;
  return sliding ? SlideStep::Continue : SlideStep::None;
}

int SkidMarks::markCount() const {
  int n = 0;
  for (const auto& m : marks_)
    if (m) ++n;
  return n;
}

void SkidMarks::onFrame() {
  platform::WheelCollider* wheel = CorrespondingCollider.get();
  if (!wheel) return;
  platform::WheelHit hit;
  const bool grounded = wheel->getGroundHit(hit);  // zeroed in the air
  if (debug) platform::logInfo(std::to_string(hit.sidewaysSlip));
  if (grounded) keepAtContact(*wheel);
  const float s = std::fabs(hit.sidewaysSlip);

  switch (slideStep(s, skiding, onSlip, offSlip)) {
    case SlideStep::Start:
      startSlide(hit.collider);
      break;
    case SlideStep::Continue: {
      // Loose from the wheel, the mark goes where the wheel goes without turning with it:
      // its trail is the skid line.
      const platform::Vec3 at = transform().position();
      for (platform::SceneObject* mark : {skid.get(), road.get()}) {
        if (!mark) continue;
        mark->setParent(nullptr);
        mark->transform().setPosition(at);
      }
      break;
    }
    case SlideStep::End:
      skiding = false;
      if (platform::AudioSource* sound = skidSound.get(); sound && sound->isPlaying())
        sound->stop();
      // A slide of a single frame never let go of its marks; left on the marker they would
      // keep following the wheel and draw a line for the rest of the drive.
      for (platform::SceneObject* mark : {skid.get(), road.get()})
        if (mark && mark->parent() == &object()) mark->setParent(nullptr);
      break;
    case SlideStep::None:
      if (platform::AudioSource* sound = skidSound.get(); sound && sound->isPlaying())
        sound->stop();
      break;
  }
}

void SkidMarks::startSlide(platform::Collider* ground) {
  // Without its sound or its mark a wheel does not start sliding; it tries again next frame.
  platform::AudioSource* sound = skidSound.get();
  if (!sound || !skidMarkPrefab) return;
  if (!sound->isPlaying()) sound->play();
  const platform::Vec3 at = transform().position();
  const platform::Quat facing = transform().rotation();
  platform::SceneObject* mark =
      platform::instantiateTemplate(scene(), skidMarkPrefab, &object(), at, facing);
  if (!mark) return;
  mark->setName("skid");
  skid = mark;
  remember(mark);
  if (ground && ground->object().compareTag("Road") && roadFX) {
    if (platform::SceneObject* fx =
            platform::instantiateTemplate(scene(), roadFX, &object(), at, facing)) {
      road = fx;
      remember(fx);
    }
  }
  skiding = true;
}

void SkidMarks::keepAtContact(const platform::WheelCollider& wheel) {
  // The marker sits where the tyre meets the ground as drawn this frame (the wheel pose
  // follows the car's drawn pose), a little above it so marks do not flicker in the road.
  platform::Vec3 centre;
  platform::Quat spin;
  wheel.getWorldPose(centre, spin);
  platform::WheelHit hit;
  if (!wheel.getGroundHit(hit)) return;
  const platform::Vec3 up = hit.normal;
  transform().setPosition(centre - up * (wheel.radius - groundOffset));
}

void SkidMarks::remember(platform::SceneObject* mark) {
  marks_.push_back(mark);
  while (!marks_.empty() && !marks_.front()) marks_.pop_front();
  int alive = markCount();
  while (alive > maxMarks && !marks_.empty()) {
    if (platform::SceneObject* oldest = marks_.front().get()) {
      scene().destroy(*oldest);
      --alive;
    }
    marks_.pop_front();
  }
}

}  // namespace carpark

#include "vehicle/SteeringWheel.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/UiRect.h"

namespace carpark {

using platform::Vec2;

void SteeringWheel::onStart() {
  platform::Graphic* picture = UI_Element.get();
  if (!picture) {
    platform::logError("SteeringWheel: no wheel picture on '" + object().path() + "'");
    return;
  }
  rectT = picture->object().getComponent<platform::UiRect>();
  InitEventsSystem();
  UpdateRect();
}

void SteeringWheel::InitEventsSystem() {
  platform::Graphic* picture = UI_Element.get();
  if (!picture) return;
  platform::SceneObject& target = picture->object();
  auto* trigger = target.getComponent<platform::PointerTrigger>();
  if (!trigger) trigger = &target.addComponent<platform::PointerTrigger>();
  // The trigger may outlive this component; the handlers then do nothing.
  platform::Ref<SteeringWheel> self(this);
  trigger->add(platform::PointerEventType::PointerDown,
               [self](const platform::PointerEventData& e) {
                 if (self) self->PressEvent(e);
               });
  trigger->add(platform::PointerEventType::Drag, [self](const platform::PointerEventData& e) {
    if (self) self->DragEvent(e);
  });
  trigger->add(platform::PointerEventType::PointerUp, [self](const platform::PointerEventData& e) {
    if (self) self->ReleaseEvent(e);
  });
}

void SteeringWheel::UpdateRect() {
  platform::UiRect* rect = rectT.get();
  if (!rect) return;
  // The canvas is a screen overlay, so its world corners already are screen pixels.
  platform::Vec3 c[4];
  rect->getWorldCorners(c);
  const float x = c[0].x;
  const float y = c[2].y;
  const float width = c[2].x - c[0].x;
  const float height = c[2].y - c[0].y;
  centerPoint = {x + width * 0.5f, y - height * 0.5f};
  rectScreen_ = platform::Screen::of(engine()).size();
}

float SteeringWheel::GetClampedValue() const {
  if (maximumSteeringAngle == 0) return 0;
  return wheelAngle / maximumSteeringAngle;
}

float SteeringWheel::pointerAngle(Vec2 position) const {
  const Vec2 d = position - centerPoint;
  const float length = d.length();
  if (length < 1e-5f) return 0;
  return std::acos(platform::Clamp(d.y / length, -1.0f, 1.0f)) * platform::kRad2Deg;
}

void SteeringWheel::PressEvent(const platform::PointerEventData& data) {
  // The layout may have moved the picture since the last look (a panel, a new anchor).
  UpdateRect();
  wheelBeingHeld = true;
  wheelPrevAngle = pointerAngle(data.position);
}

void SteeringWheel::DragEvent(const platform::PointerEventData& data) {
  const float angle = pointerAngle(data.position);
  // Measured from straight up and signed by the half the pointer is in, clockwise motion
  // turns the wheel clockwise everywhere, also where the pointer crosses the vertical.
  if (Vec2::distance(data.position, centerPoint) > kDeadZone) {
    const float delta = angle - wheelPrevAngle;
    if (data.position.x > centerPoint.x)
      wheelAngle += delta;
    else
      wheelAngle -= delta;
  }
  wheelAngle = platform::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Followed inside the dead zone too, so leaving it does not make the wheel jump.
  wheelPrevAngle = angle;
}

void SteeringWheel::ReleaseEvent(const platform::PointerEventData& data) {
  DragEvent(data);
  wheelBeingHeld = false;
}

void SteeringWheel::onFrame() {
  if (rectT && platform::Screen::of(engine()).size() != rectScreen_) UpdateRect();
  if (!wheelBeingHeld && wheelAngle != 0.0f) {
    const float step = wheelReleasedSpeed * time().deltaTime();
    if (std::fabs(step) > std::fabs(wheelAngle))
      wheelAngle = 0;
    else if (wheelAngle > 0)
      wheelAngle -= step;
    else
      wheelAngle += step;
  }
  if (platform::Graphic* picture = UI_Element.get())
    picture->object().transform().setLocalEulerAngles({0, 0, -wheelAngle});
}

}  // namespace carpark

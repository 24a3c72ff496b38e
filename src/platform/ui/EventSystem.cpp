/*
 * Turns each frame's touches and mouse position into pointer events on UI objects. process()
 * collects the hit-testable graphics once, then takes each touch through press(), move() and
 * release(), which hit-test that list and look up the parents for an object that takes the event.
 * A finger's state stays in pointers_ from its first sighting to its end, while the mouse's hover
 * is kept apart in mouse_. Objects are remembered through Ref and looked up again before use,
 * because handlers run in between and may change the scene.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Graphic.h"

namespace platform {

const char* pointerEventName(PointerEventType type) {
  switch (type) {
    case PointerEventType::PointerDown:
      return "PointerDown";
    case PointerEventType::PointerUp:
      return "PointerUp";
    case PointerEventType::Drag:
      return "Drag";
    case PointerEventType::PointerClick:
      return "PointerClick";
    case PointerEventType::PointerEnter:
      return "PointerEnter";
    case PointerEventType::PointerExit:
      return "PointerExit";
  }
  return "?";
}

// Climbing the parents lets a hit on a label reach the button around it. One matching type is
// enough, so the object found may not take the event sent next; sendPointerEvent() checks that
// type again.
SceneObject* findPointerHandler(SceneObject* object,
                                std::initializer_list<PointerEventType> types) {
  for (SceneObject* o = object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled())
        for (PointerEventType t : types)
          if (h->handlesPointer(t)) return o;
  return nullptr;
}

void sendPointerEvent(SceneObject* object, PointerEventType type, const PointerEventData& data) {
  if (!object) return;
  // Collected first: a handler may add or remove components, or hide the object.
  std::vector<Ref<Component>> handlers;
  for (auto& c : object->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get());
        h && c->isActiveAndEnabled() && h->handlesPointer(type))
      handlers.emplace_back(c.get());
  // Each handler is checked again just before its call, so one removed or disabled by an earlier
  // handler is skipped.
  for (auto& ref : handlers)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled())
      dynamic_cast<PointerHandler*>(c)->onPointerEvent(type, data);
}

std::vector<EventSystem::Target> EventSystem::collectTargets(Vec2 screenSize) const {
  std::vector<Target> targets;
  walkCanvases(scene_, screenSize, [&](Graphic& g, const RectLayout& layout) {
    if (g.raycastTarget) targets.push_back({&g, layout});
  });
  return targets;
}

// Goes backwards because the last graphic drawn is on top. Layouts are those of the moment the
// list was collected, so a graphic moved since then is still hit at its old place.
SceneObject* EventSystem::hit(const std::vector<Target>& targets, Vec2 point) const {
  // Handlers run between hit tests of one frame and may hide things: check again.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->graphic->raycastTarget && it->graphic->isActiveAndEnabled() &&
        it->layout.contains(point))
      return &it->graphic->object();
  return nullptr;
}

SceneObject* EventSystem::raycast(Vec2 screenPoint, Vec2 screenSize) const {
  return hit(collectTargets(screenSize), screenPoint);
}

PointerEventData EventSystem::eventData(int id, const Pointer& p, Vec2 delta) const {
  PointerEventData d;
  d.position = p.position;
  d.delta = delta;
  d.pointerId = id;
  d.pressPosition = p.pressPosition;
  return d;
}

void EventSystem::setHover(int id, Pointer& p, SceneObject* hitObject) {
  SceneObject* target = findPointerHandler(
      hitObject, {PointerEventType::PointerEnter, PointerEventType::PointerExit});
  SceneObject* old = p.hovered.get();
  // Moving between graphics that lead to the same handler sends nothing.
  if (target == old) return;
  // Stored before the events go out, so a handler calling isHovered() sees the new state.
  p.hovered = Ref<SceneObject>(target);
  const PointerEventData data = eventData(id, p, {});
  sendPointerEvent(old, PointerEventType::PointerExit, data);
  sendPointerEvent(target, PointerEventType::PointerEnter, data);
}

void EventSystem::press(int id, Pointer& p, Vec2 position, const std::vector<Target>& targets) {
  p.position = position;
  p.pressPosition = position;
  p.pressed = true;
  SceneObject* h = hit(targets, position);
  p.over = Ref<SceneObject>(h);
  // A mouse press leaves hover alone; process() sets it from the mouse position through mouse_.
  if (!p.fromMouse) setHover(id, p, h);
  p.pressTarget = Ref<SceneObject>(
      findPointerHandler(h, {PointerEventType::PointerDown, PointerEventType::PointerClick}));
  // May differ from the press target: a button inside a draggable panel gets the press while the
  // panel gets the drags.
  p.dragTarget = Ref<SceneObject>(findPointerHandler(h, {PointerEventType::Drag}));
  sendPointerEvent(p.pressTarget.get(), PointerEventType::PointerDown, eventData(id, p, {}));
}

void EventSystem::move(int id, Pointer& p, Vec2 position, const std::vector<Target>& targets) {
  // Must be taken before the position is overwritten, or every drag would report zero movement.
  const Vec2 delta = position - p.position;
  p.position = position;
  SceneObject* h = hit(targets, position);
  p.over = Ref<SceneObject>(h);
  if (!p.fromMouse) setHover(id, p, h);
  if (p.pressed)
    sendPointerEvent(p.dragTarget.get(), PointerEventType::Drag, eventData(id, p, delta));
}

// PointerUp goes to the pressed object even when the touch was canceled or has left it; only the
// click depends on where it ended. The press state is cleared last, so for a tracked finger
// isPressed() still holds during both events.
void EventSystem::release(int id, Pointer& p, bool canceled, const std::vector<Target>& targets) {
  if (p.pressed) {
    const PointerEventData data = eventData(id, p, {});
    SceneObject* pressed = p.pressTarget.get();
    sendPointerEvent(pressed, PointerEventType::PointerUp, data);
    if (pressed && !canceled) {
      // Tested after PointerUp was handled, so a graphic hidden by that handler no longer earns a
      // click.
      SceneObject* under =
          findPointerHandler(hit(targets, p.position),
                             {PointerEventType::PointerDown, PointerEventType::PointerClick});
      if (under == pressed) sendPointerEvent(pressed, PointerEventType::PointerClick, data);
    }
  }
  p.pressed = false;
  p.pressTarget.reset();
  p.dragTarget.reset();
  if (!p.fromMouse) {
    // A lifted finger is over nothing, whereas the mouse still points somewhere and keeps its
    // hover.
    setHover(id, p, nullptr);
    p.over.reset();
  }
}

void EventSystem::process(const Input& input, Vec2 screenSize) {
  // Shared by all touches of this update, so graphics created by a handler can first be hit in the
  // next one.
  const std::vector<Target> targets = collectTargets(screenSize);
  const std::vector<Touch> touches = input.touches();
  std::set<int> seen;
  bool mouseButton = false;

  for (const Touch& t : touches) {
    const int id = t.fingerId;
    seen.insert(id);
    mouseButton = mouseButton || t.fromMouse;
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    const bool canceled = t.phase == TouchPhase::Canceled;
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
      if (ended) {
        // Down and up within one frame is a tap. At this scene's first update the finger
        // may have gone down before the scene began: its end presses nothing here.
        if (!started_) continue;
        // A temporary that never enters pointers_, so isPressed() and pressedPointerCount() do not
        // see such a tap.
        Pointer p;
        p.fromMouse = t.fromMouse;
        press(id, p, t.position, targets);
        release(id, p, canceled, targets);
        continue;
      }
      Pointer& p = pointers_[id];
      p.fromMouse = t.fromMouse;
      if (t.phase == TouchPhase::Began) {
        press(id, p, t.position, targets);
      } else {
        // A finger already down when this scene began: follow it, but it pressed nothing.
        p.position = t.position;
      }
      continue;
    }
    Pointer& p = it->second;
    // Comes before the release, so a finger that moves and lifts in one frame sends its last drag
    // first, and the click test uses the final position.
    if (t.position != p.position) move(id, p, t.position, targets);
    if (ended) {
      release(id, p, canceled, targets);
      pointers_.erase(it);
    }
  }
  // Fingers that vanished without an end (focus lost, input released) end where they were.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    // Not treated as canceled, so a click can still follow if the last position is over the
    // pressed object.
    release(it->first, it->second, false, targets);
    it = pointers_.erase(it);
  }
  started_ = true;

  // The mouse's hover counts once it has moved or clicked (a headless run's pointer at
  // the origin highlights nothing).
  const Vec2 m = input.mousePosition();
  if (!mouseStartKnown_) {
    mouseStart_ = m;
    mouseStartKnown_ = true;
  }
  // Latches for good: returning to the start position later does not turn hover off again.
  if (!mouseSeen_ && (m != mouseStart_ || mouseButton)) mouseSeen_ = true;
  if (mouseSeen_) {
    mouse_.position = m;
    // Tested even when the mouse rests, so hover follows UI that appears or goes away beneath it.
    SceneObject* h = hit(targets, m);
    mouse_.over = Ref<SceneObject>(h);
    setHover(kMousePointerId, mouse_, h);
  }
}

// An unknown or lifted finger counts as over nothing, as does the mouse until its hover starts.
bool EventSystem::isPointerOverUi(int pointerId) const {
  if (pointerId == kMousePointerId) return mouse_.over.get() != nullptr;
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.over.get() != nullptr;
}

// mouse_ needs no check here: it carries hover only, and mouse buttons press through their own
// entry in pointers_.
bool EventSystem::isPressed(const SceneObject& object) const {
  for (auto& [id, p] : pointers_)
    if (p.pressed && p.pressTarget.get() == &object) return true;
  return false;
}

bool EventSystem::isHovered(const SceneObject& object) const {
  if (mouse_.hovered.get() == &object) return true;
  for (auto& [id, p] : pointers_)
    if (p.hovered.get() == &object) return true;
  return false;
}

// A finger that was already down when the scene began is tracked but not pressed, so it is not
// counted.
int EventSystem::pressedPointerCount() const {
  return static_cast<int>(
      std::count_if(pointers_.begin(), pointers_.end(), [](auto& e) { return e.second.pressed; }));
}

}  // namespace platform

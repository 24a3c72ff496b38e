// Pointer routing for one scene's UI: reads mice and fingers from Input each frame (every
// finger on its own, so one can hold the gas pedal while another turns the wheel),
// hit-tests the canvases front to back and sends pointer events to the objects hit.
//
// A press goes to the top-most object under the pointer that takes presses or clicks;
// drags and the release go to the objects that got the press even when the pointer has
// left them; a click follows when the release is over the pressed object again. Hidden
// objects, disabled components and non-raycast graphics receive and block nothing.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Graphic;
class Input;

class EventSystem : public SceneService {
 public:
  /// The pointer id of the mouse's hover (mouse buttons arrive as finger 0).
  static constexpr int kMousePointerId = -1;

  explicit EventSystem(Scene& scene) : scene_(scene) {}

  /// Reads this frame's touches and mouse position and sends the events. Called once a
  /// frame in the event step, after Input has begun the frame (an ended touch is listed
  /// for one frame only, so a touch seen ended and not tracked is a tap within the frame);
  /// `screenSize` in pixels.
  void process(const Input& input, Vec2 screenSize);

  /// The object of the top-most pointer-catching graphic at a screen point (pixels,
  /// origin bottom left), or nullptr.
  SceneObject* raycast(Vec2 screenPoint, Vec2 screenSize) const;
  /// Whether the pointer (a finger id, or kMousePointerId) was over pointer-catching UI at
  /// the last update.
  bool isPointerOverUi(int pointerId) const;
  /// Whether some pointer is pressing `object` (it got the press and is not released).
  bool isPressed(const SceneObject& object) const;
  /// Whether some pointer is over `object` (as the receiver of enter and exit events).
  bool isHovered(const SceneObject& object) const;
  /// Fingers down now.
  int pressedPointerCount() const;

  /// One hit-testable graphic in draw order.
  struct Target {
    Graphic* graphic;
    RectLayout layout;
  };
  /// Every graphic that catches pointers, back to front: canvases by sortOrder (then
  /// creation order), each in hierarchy order.
  std::vector<Target> collectTargets(Vec2 screenSize) const;

 private:
  struct Pointer {
    Vec2 position;
    Vec2 pressPosition;
    bool pressed = false;
    bool fromMouse = false;
    Ref<SceneObject> over;
    Ref<SceneObject> hovered;
    Ref<SceneObject> pressTarget;
    Ref<SceneObject> dragTarget;
  };

  SceneObject* hit(const std::vector<Target>& targets, Vec2 point) const;
  void press(int id, Pointer& p, Vec2 position, const std::vector<Target>& targets);
  void move(int id, Pointer& p, Vec2 position, const std::vector<Target>& targets);
  void release(int id, Pointer& p, bool canceled, const std::vector<Target>& targets);
  void setHover(int id, Pointer& p, SceneObject* hitObject);
  PointerEventData eventData(int id, const Pointer& p, Vec2 delta) const;

  Scene& scene_;
  std::map<int, Pointer> pointers_;
  // Set after the first update: touches listed before it belong to an earlier scene.
  bool started_ = false;
  Pointer mouse_;
  bool mouseSeen_ = false;
  bool mouseStartKnown_ = false;
  Vec2 mouseStart_;
};

/// The nearest object from `object` up its parents with an enabled handler taking one of
/// `types`, or nullptr.
SceneObject* findPointerHandler(SceneObject* object, std::initializer_list<PointerEventType> types);
/// Sends an event to every enabled handler on `object` that takes it.
void sendPointerEvent(SceneObject* object, PointerEventType type, const PointerEventData& data);

}  // namespace platform

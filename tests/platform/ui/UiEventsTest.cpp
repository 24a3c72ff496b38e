/*
 * Feeds pointer input to small UI scenes and checks which object receives it, what state each
 * control ends in and which handlers run. The tests put boxes on a canvas in a UiWorld, attach a
 * control, send taps, presses, moves or raw Input changes, then read the control, its graphics,
 * the recorder or a draw list. Pointer positions count y up from the bottom of a 1280 x 720
 * screen, while draw list corners count y down. Some effects, such as a late tint or the removal
 * of a dropdown list, get an extra frame before they are checked.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace platform;
using uitest::UiWorld;

namespace {

// Two overlapping boxes on one canvas (the later one on top) and a button under them.
struct Stack : UiWorld {
  // Members initialise in the order declared: the canvas has to exist before the boxes, the boxes
  // before their buttons, and front after back because the later sibling lies on top. Back spans x
  // 440..840, front x 540..940, and both span y 160..560.
  Canvas& root = canvas();
  Image& back = box("Back", root.object(), {0, 0}, {400, 400});
  Image& front = box("Front", root.object(), {100, 0}, {400, 400});
  Button& backButton = back.object().addComponent<Button>();
  Button& frontButton = front.object().addComponent<Button>();
  int backClicks = 0, frontClicks = 0;
  Stack() {
    backButton.addOnClick([this] { ++backClicks; });
    frontButton.addOnClick([this] { ++frontClicks; });
  }
  // Asks the EventSystem directly, without a frame or an event, so a test can change a flag and
  // see the effect on the next call. Null means that no graphic took the point.
  SceneObject* hitAt(Vec2 p) {
    return world.scene().service<EventSystem>().raycast(p, Screen::of(world.engine()).size());
  }
};

}  // namespace

TEST(UiHitTest, TheTopMostGraphicGetsThePointerAndNonRaycastOnesLetItThrough) {
  Stack s;
  const Vec2 overlap{640, 360}, backOnly{460, 360};
  EXPECT_EQ(s.hitAt(overlap), &s.front.object());
  EXPECT_EQ(s.hitAt(backOnly), &s.back.object());
  EXPECT_EQ(s.hitAt({10, 10}), nullptr);

  // Three ways out of hit testing are tried one at a time. Each is undone before the next, since
  // otherwise it would hide a failure of the one after it.
  s.front.raycastTarget = false;
  EXPECT_EQ(s.hitAt(overlap), &s.back.object());
  s.front.raycastTarget = true;
  s.front.object().setActive(false);
  EXPECT_EQ(s.hitAt(overlap), &s.back.object());
  s.front.object().setActive(true);
  s.front.setEnabled(false);
  EXPECT_EQ(s.hitAt(overlap), &s.back.object());
}

// Both boxes cover the screen centre and differ just in their canvas. With sort orders left as
// created, the canvas made second wins; raising the first to 5 outranks creation order, and
// raycast picks this up without a frame in between.
TEST(UiHitTest, ALaterCanvasOrAHigherSortingOrderIsOnTop) {
  UiWorld ui;
  Canvas& low = ui.canvas("Low");
  Canvas& high = ui.canvas("High");
  Image& a = ui.box("A", low.object(), {0, 0}, {100, 100});
  Image& b = ui.box("B", high.object(), {0, 0}, {100, 100});
  EventSystem& events = ui.world.scene().service<EventSystem>();
  const Vec2 size{1280, 720};
  EXPECT_EQ(events.raycast({640, 360}, size), &b.object());
  low.sortOrder = 5;
  EXPECT_EQ(events.raycast({640, 360}, size), &a.object());
}

TEST(UiButton, ClicksOncePerPressAndReleaseInside) {
  Stack s;
  s.tap({640, 360});
  EXPECT_EQ(s.frontClicks, 1);
  EXPECT_EQ(s.backClicks, 0);
  // Held over several frames: still one click, on release.
  s.down({640, 360});
  s.frame();
  s.frame();
  EXPECT_EQ(s.frontClicks, 1);
  // The release is 10 pixels off the press in x and y: a click needs the same button under both,
  // not the same point.
  s.up({650, 370});
  EXPECT_EQ(s.frontClicks, 2);
  // Down and up inside a single frame is a tap too.
  s.frame([](Input& in) {
    // Both edges arrive before the UI runs, so code that compared just the held state from frame
    // to frame would lose this tap.
    in.pointerDown(0, {640, 360});
    in.pointerUp(0, {640, 360});
  });
  EXPECT_EQ(s.frontClicks, 3);
}

TEST(UiButton, ReleasingElsewhereOrPressingOutsideDoesNotClick) {
  Stack s;
  s.down({640, 360});
  s.move({10, 10});
  s.up({10, 10});
  EXPECT_EQ(s.frontClicks, 0);
  // Pressed outside and slid onto the button: the button never got the press.
  s.down({10, 10});
  s.move({640, 360});
  s.up({640, 360});
  EXPECT_EQ(s.frontClicks, 0);
  // Leaving and coming back before the release still clicks.
  s.down({640, 360});
  s.move({10, 10});
  s.move({640, 360});
  s.up({640, 360});
  EXPECT_EQ(s.frontClicks, 1);
}

TEST(UiButton, NotInteractableCatchesThePointerButNeverClicks) {
  Stack s;
  s.frontButton.onClick = s.bind("Hit");
  s.frontButton.interactable = false;
  s.tap({640, 360});
  s.frontButton.click();
  EXPECT_EQ(s.frontClicks, 0);
  EXPECT_EQ(s.backClicks, 0) << "the disabled button still covers the one behind";
  EXPECT_TRUE(s.recorder().calls.empty());
  EXPECT_EQ(s.frontButton.state(), SelectionState::Disabled);

  s.frontButton.interactable = true;
  s.tap({640, 360});
  EXPECT_EQ(s.frontClicks, 1);
  EXPECT_EQ(s.recorder().calls, std::vector<std::string>{"Hit"});
}

TEST(UiButton, PressedLookWhileHeldAndDisabledLookWhenNotInteractable) {
  Stack s;
  // On a white graphic the drawn colour is the tint itself, so it can be compared directly with
  // the button's colours.
  s.front.color = Color(1, 1, 1, 1);
  s.down({640, 360});
  EXPECT_EQ(s.frontButton.state(), SelectionState::Pressed);
  EXPECT_EQ(s.front.drawColor(), s.frontButton.pressedColor);
  s.up({640, 360});
  EXPECT_NE(s.frontButton.state(), SelectionState::Pressed);
  s.frontButton.interactable = false;
  EXPECT_EQ(s.front.drawColor(), s.frontButton.disabledColor);

  auto pressed = std::make_shared<Texture>();
  s.frontButton.transition = Transition::SpriteSwap;
  s.frontButton.pressedSprite = pressed;
  s.frontButton.interactable = true;
  s.down({640, 360});
  DrawList2D list;
  drawCanvases(s.world.scene(), list, {1280, 720});
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[1].texture, pressed);
  EXPECT_EQ(list.quads[1].color, Color::white()) << "sprite swap does not tint";
}

// What the player sees of a held or switched-off button, beyond the tint: the button and
// everything on it sink, darken and draw their shadow in while held, grey out when off;
// the rectangle the finger pressed in stays where it was.
TEST(UiButton, HeldButtonsSinkWithTheirLabelAndDisabledOnesGreyOutAndIgnoreTheFinger) {
  Stack s;
  s.front.color = Color(0.2f, 0.5f, 0.9f, 1);
  s.front.cornerRadius = 8;
  s.front.shadow = 10;
  Image& icon = s.box("Icon", s.front.object(), {0, 0}, {100, 100});
  auto centreOf = [](const Quad2D& q) { return (q.corners[0] + q.corners[2]) * 0.5f; };
  // Takes a fresh picture of the current state. Quads come in drawing order: 0 is the back button,
  // 1 the front button's body and 2 its icon.
  auto drawn = [&] {
    DrawList2D list;
    drawCanvases(s.world.scene(), list, {1280, 720});
    EXPECT_EQ(list.quads.size(), 3u);
    return list;
  };
  const DrawList2D rest = drawn();
  const Quad2D& restBody = rest.quads[1];
  const Quad2D& restIcon = rest.quads[2];

  s.down({740, 360});
  ASSERT_EQ(s.frontButton.state(), SelectionState::Pressed);
  const DrawList2D held = drawn();
  const Quad2D& heldBody = held.quads[1];
  const Quad2D& heldIcon = held.quads[2];
  // Window pixels run y down: sinking moves the label down by a share of the button.
  EXPECT_NEAR(centreOf(heldIcon).y - centreOf(restIcon).y, 400 * ControlLook::kSink, 0.5f);
  EXPECT_NEAR(centreOf(heldIcon).x, centreOf(restIcon).x, 0.01f);
  EXPECT_NEAR(heldIcon.corners[1].x - heldIcon.corners[0].x, 100 * (1 - ControlLook::kShrink),
              0.5f);
  EXPECT_LT(heldIcon.color.r, icon.color.r) << "the label darkens with its button";
  // The body shrinks and its shadow margin draws in, so its picture is smaller overall.
  EXPECT_LT(heldBody.corners[1].x - heldBody.corners[0].x,
            restBody.corners[1].x - restBody.corners[0].x - 16);
  EXPECT_LT(heldBody.color.b, restBody.color.b);
  EXPECT_FALSE(heldBody.texture == restBody.texture) << "the shorter shadow is its own picture";
  EXPECT_EQ(held.quads[0].color, rest.quads[0].color) << "the button behind is untouched";

  // Inside where it was pressed but outside where it has sunk to: still held, and a release
  // there clicks (the finger must not lose a button that moved under it).
  s.move({740, 555});
  // The box at rest ends at y 560, so 555 is 5 units inside it, although the drawn top edge has
  // moved below that.
  EXPECT_EQ(s.frontButton.state(), SelectionState::Pressed);
  s.up({740, 555});
  EXPECT_EQ(s.frontClicks, 1);

  s.frontButton.interactable = false;
  // The picture is taken while the finger is down, so a press effect would show if the disabled
  // button still had one.
  s.down({740, 360});
  const DrawList2D off = drawn();
  s.up({740, 360});
  EXPECT_EQ(s.frontClicks, 1) << "a disabled button takes no click";
  EXPECT_EQ(s.backClicks, 0);
  const Quad2D& offIcon = off.quads[2];
  EXPECT_NEAR(centreOf(offIcon).y, centreOf(restIcon).y, 0.01f) << "no press shows";
  EXPECT_FLOAT_EQ(offIcon.color.r, offIcon.color.g);
  EXPECT_FLOAT_EQ(offIcon.color.g, offIcon.color.b);
  EXPECT_LT(offIcon.color.r, 0.9f) << "white labels lose contrast";
  EXPECT_LT(offIcon.color.a, 1.0f);
  // The body was set to 0.2, 0.5, 0.9. A plain grey tint would keep red below blue, so equal
  // values mean that the hue itself was removed.
  const Color body = off.quads[1].color;
  EXPECT_FLOAT_EQ(body.r, body.b) << "the blue button is grey";
}

TEST(UiButton, ClickBindingsReachOperationsByName) {
  Stack s;
  s.frontButton.onClick = s.bind("Hit");
  // bind returns a list, so the second binding is taken out as more[0] and appended; the bindings
  // run in list order. Hit adds nothing to args, which is why the 3 for Choose sits at index 0.
  auto more = s.bind("Choose", 3);
  s.frontButton.onClick.push_back(more[0]);
  s.tap({640, 360});
  EXPECT_EQ(s.recorder().calls, (std::vector<std::string>{"Hit", "Choose"}));
  EXPECT_EQ(std::get<int>(s.recorder().args[0]), 3);
}

TEST(UiPointerTrigger, ReportsDownDragAndUpWithPositionsToTheObjectPressed) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  Image& wheel = ui.box("Wheel", canvas.object(), {0, 0}, {200, 200});
  PointerTrigger& trigger = wheel.object().addComponent<PointerTrigger>();
  std::vector<std::pair<PointerEventType, Vec2>> seen;
  // The type is captured by value because it changes with each turn of the loop; seen is shared by
  // reference so that the order across event types can be compared.
  for (auto type :
       {PointerEventType::PointerDown, PointerEventType::Drag, PointerEventType::PointerUp})
    trigger.add(type,
                [&seen, type](const PointerEventData& d) { seen.emplace_back(type, d.position); });

  ui.down({650, 360});
  ui.move({700, 400});
  ui.move({900, 500});  // off the picture: drags still come to it
  // The release is at a new point, so the movement is reported first, as a Drag to {910, 510}, and
  // the PointerUp follows at the same place.
  ui.up({910, 510});
  const std::vector<std::pair<PointerEventType, Vec2>> want = {
      {PointerEventType::PointerDown, {650, 360}}, {PointerEventType::Drag, {700, 400}},
      {PointerEventType::Drag, {900, 500}},        {PointerEventType::Drag, {910, 510}},
      {PointerEventType::PointerUp, {910, 510}},
  };
  EXPECT_EQ(seen, want);
}

TEST(UiPointerTrigger, EachFingerIsItsOwnPointer) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  // The pedal covers x 990..1090, y 110..210 and the wheel x 140..340, y 160..360, so the two
  // fingers never share a target.
  Image& pedal = ui.box("Pedal", canvas.object(), {400, -200}, {100, 100});
  Image& wheel = ui.box("Wheel", canvas.object(), {-400, -100}, {200, 200});
  int pedalDown = 0, pedalUp = 0, wheelDrags = 0;
  auto& pt = pedal.object().addComponent<PointerTrigger>();
  pt.add(PointerEventType::PointerDown, [&](const PointerEventData&) { ++pedalDown; });
  pt.add(PointerEventType::PointerUp, [&](const PointerEventData&) { ++pedalUp; });
  wheel.object().addComponent<PointerTrigger>().add(PointerEventType::Drag,
                                                    [&](const PointerEventData& d) {
                                                      EXPECT_EQ(d.pointerId, 2);
                                                      ++wheelDrags;
                                                    });
  ui.down({1040, 160}, 1);
  ui.down({240, 260}, 2);
  ui.move({260, 280}, 2);
  ui.move({280, 300}, 2);
  EXPECT_EQ(pedalDown, 1);
  EXPECT_EQ(pedalUp, 0) << "moving the other finger does not release the pedal";
  EXPECT_EQ(wheelDrags, 2);
  ui.up({1040, 160}, 1);
  EXPECT_EQ(pedalUp, 1);
}

TEST(UiPointerTrigger, SceneDataBindingsRunPerEventType) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  Image& horn = ui.box("Horn", canvas.object(), {0, 0}, {100, 100});
  auto& trigger = horn.object().addComponent<PointerTrigger>();
  trigger.pointerDown = ui.bind("Flag", true);
  trigger.pointerUp = ui.bind("Flag", false);
  ui.tap({640, 360});
  ASSERT_EQ(ui.recorder().args.size(), 2u);
  EXPECT_TRUE(std::get<bool>(ui.recorder().args[0]));
  EXPECT_FALSE(std::get<bool>(ui.recorder().args[1]));
}

TEST(UiToggle, AClickFlipsItAndItsChangeBindingGetsTheNewState) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  Image& back = ui.box("Toggle", canvas.object(), {0, 0}, {60, 60});
  Image& check = ui.box("Check", back.object(), {0, 0}, {40, 40});
  // The check mark lies over the middle of the toggle, where the taps land. It has to let the
  // pointer through so that the hit falls on the object with the Toggle.
  check.raycastTarget = false;
  Toggle& toggle = back.object().addComponent<Toggle>();
  toggle.graphic = Ref<Graphic>(&check);
  // Bound without an argument, so the operation is handed the new state: the toggle begins on, and
  // two taps record false, then true.
  toggle.onValueChanged = ui.bind("Flag");
  ASSERT_TRUE(toggle.isOn());

  ui.tap({640, 360});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.enabled()) << "the check mark hides while off";
  ui.tap({640, 360});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  ASSERT_EQ(ui.recorder().args.size(), 2u);
  EXPECT_FALSE(std::get<bool>(ui.recorder().args[0]));
  EXPECT_TRUE(std::get<bool>(ui.recorder().args[1]));

  // Setting the same state again is no change; loading a stored state notifies nobody.
  toggle.setIsOn(true);
  toggle.setIsOnWithoutNotify(false);
  EXPECT_EQ(ui.recorder().args.size(), 2u);
  EXPECT_FALSE(check.enabled());
  toggle.interactable = false;
  ui.tap({640, 360});
  EXPECT_FALSE(toggle.isOn());
}

TEST(UiSlider, DraggingSetsTheValueFromThePointerWithinItsRange) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  Image& track = ui.box("Slider", canvas.object(), {0, 0}, {400, 40});  // x 440..840
  SceneObject& fill = ui.world.create("Fill", &track.object());
  UiRect& fillRect = fill.addComponent<UiRect>();
  Slider& slider = track.object().addComponent<Slider>();
  // The slider sizes the fill through its anchors: anchorMax.x follows the normalized value, so 50
  // out of 50 gives 1.0.
  slider.fillRect = Ref<UiRect>(&fillRect);
  slider.minValue = 0;
  slider.maxValue = 50;
  slider.wholeNumbers = true;
  slider.onValueChanged = ui.bind("Amount");

  // (540 - 440) / 400 = 0.25 and 0.25 * 50 = 12.5, which becomes 13. The press alone sets the
  // value, before any drag.
  ui.down({540, 360});  // a quarter along
  EXPECT_FLOAT_EQ(slider.value(), 13.0f) << "12.5 rounds to a whole number";
  ui.move({2000, 360});  // past the end
  EXPECT_FLOAT_EQ(slider.value(), 50.0f);
  EXPECT_FLOAT_EQ(fillRect.anchorMax.x, 1.0f);
  ui.up({2000, 360});
  // Two changes, two notifications: 13 on the press and 50 on the drag. The release at the same
  // point changes nothing and records nothing.
  ASSERT_EQ(ui.recorder().args.size(), 2u);
  EXPECT_FLOAT_EQ(std::get<float>(ui.recorder().args[1]), 50.0f);

  slider.setValue(-5);
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  // NaN compares false with both ends of a range, so simple limit tests could let it through; the
  // value has to stay a real number.
  slider.setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  // An empty range would make the share 0 / 0; the result has to be 0, not NaN.
  slider.maxValue = slider.minValue = 0;
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.0f);
}

TEST(UiDropdown, OpensAListAndPickingAnOptionSetsTheValue) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  Image& box = ui.box("Dropdown", canvas.object(), {0, 100}, {200, 30});  // y 445..475
  SceneObject& caption = ui.world.create("Label", &box.object());
  caption.addComponent<UiRect>().stretchToParent();
  Text& text = caption.addComponent<Text>();
  Dropdown& dropdown = box.object().addComponent<Dropdown>();
  dropdown.options = {"Day", "Dusk", "Night"};
  dropdown.captionText = Ref<Text>(&text);
  dropdown.onValueChanged = ui.bind("Choose");
  dropdown.refreshShownValue();
  EXPECT_EQ(text.text, "Day");

  ui.tap({640, 460});
  ASSERT_TRUE(dropdown.isExpanded());
  ui.frame();
  // Rows of 30 below the box: Day 415..445, Dusk 385..415, Night 355..385.
  ui.tap({640, 370});
  EXPECT_FALSE(dropdown.isExpanded());
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_EQ(text.text, "Night");
  ASSERT_EQ(ui.recorder().args.size(), 1u);
  EXPECT_EQ(std::get<int>(ui.recorder().args[0]), 2);

  // A click elsewhere closes the list unchanged.
  ui.tap({640, 460});
  ui.frame();
  ui.tap({100, 100});
  EXPECT_FALSE(dropdown.isExpanded());
  EXPECT_EQ(dropdown.value(), 2);
  // isExpanded() is false straight after the tap, but the list's object is looked up one frame
  // later, as its removal may come after the close.
  ui.frame();
  EXPECT_EQ(ui.world.scene().find("Dropdown List"), nullptr);

  // 99 is past the last index, and the value ends at 2. Once the options are gone no index is
  // valid and value() reports -1 without a further call, so check it before indexing options.
  dropdown.setValue(99);
  EXPECT_EQ(dropdown.value(), 2);
  dropdown.options.clear();
  EXPECT_EQ(dropdown.value(), -1);
}

TEST(UiEvents, AHandlerThatHidesItsPanelStopsFurtherEventsToIt) {
  Stack s;
  // Added after the counting handler from Stack, so the first tap is counted and then hides the
  // panel from inside its own event.
  s.frontButton.addOnClick([&] { s.front.object().setActive(false); });
  s.tap({640, 360});
  s.tap({640, 360});
  EXPECT_EQ(s.frontClicks, 1);
  EXPECT_EQ(s.backClicks, 1) << "the panel behind gets the second tap";
}

TEST(UiEvents, TheMouseHighlightsWhatItHoversAndItsLeftButtonClicks) {
  Stack s;
  s.frame([](Input& in) { in.setMousePosition({10, 10}); });
  s.frame([](Input& in) { in.setMousePosition({640, 360}); });
  EXPECT_EQ(s.frontButton.state(), SelectionState::Highlighted);
  EXPECT_EQ(s.backButton.state(), SelectionState::Normal);
  s.frame([](Input& in) { in.setMouseButton(0, true); });
  EXPECT_EQ(s.frontButton.state(), SelectionState::Pressed);
  s.frame([](Input& in) { in.setMouseButton(0, false); });
  EXPECT_EQ(s.frontClicks, 1);
  EXPECT_EQ(s.frontButton.state(), SelectionState::Highlighted);
  // The right button is no finger.
  s.frame([](Input& in) {
    in.setMouseButton(1, true);
    in.setMouseButton(1, false);
  });
  EXPECT_EQ(s.frontClicks, 1);
  s.frame([](Input& in) { in.setMousePosition({10, 10}); });
  EXPECT_EQ(s.frontButton.state(), SelectionState::Normal);
  EXPECT_FALSE(
      s.world.scene().service<EventSystem>().isPointerOverUi(EventSystem::kMousePointerId));
}

TEST(UiEvents, AFingerStillDownFromTheLastScenePressesNothingHere) {
  Stack s;
  s.down({640, 360});
  // A new scene begins with the finger held; its release there is no click.
  s.world.engine().registerScene("Next", [](Scene& scene) {
    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
  });
  ASSERT_TRUE(s.world.engine().loadSceneNow("Next"));
  // From here scene() is the new scene. The boxes and buttons held by the Stack came from the
  // previous one and are not touched again; just its helpers are still used.
  SceneObject& canvas = *s.world.scene().find("Canvas");
  Image& image = s.box("Button", canvas, {0, 0}, {400, 400});
  int clicks = 0;
  image.object().addComponent<Button>().addOnClick([&] { ++clicks; });
  // The new button lies right under the finger, so a release that was not matched to a press on
  // this button would count as a click.
  s.up({640, 360});
  EXPECT_EQ(clicks, 0);
  s.tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST(UiButton, ATargetGraphicSetInCodeAfterCreationIsTintedFromTheNextFrame) {
  UiWorld ui;
  Canvas& canvas = ui.canvas();
  SceneObject& o = ui.world.create("Pedal", &canvas.object());
  o.addComponent<UiRect>().sizeDelta = {100, 100};
  Button& button = o.addComponent<Button>();  // before any graphic exists
  Image& look = ui.box("Look", o, {0, 0}, {100, 100});
  button.targetGraphic = Ref<Graphic>(&look);
  button.interactable = false;
  // The graphic is assigned straight to the field, with no call that tells the button, so a frame
  // has to run before the disabled colour shows.
  ui.frame();
  EXPECT_EQ(look.drawColor(), button.disabledColor);
}

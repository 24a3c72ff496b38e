/*
 * Keeps a chosen index within the options and builds the open list from ordinary scene objects.
 * show() puts a blocker and a column of row buttons under the outermost canvas; their click
 * handlers come back through a Ref to hide() and, for a row, setValue(). hide() destroys both
 * objects, and list_ doubles as the open flag, so each opening builds the rows afresh from the
 * current options.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

// With three options, 7 becomes 2 and -1 becomes 0, so a value_ left at -1 by an empty list reads
// as the first option once some are added.
int Dropdown::clampIndex(int index) const {
  if (options.empty()) return -1;
  return Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const {
  return clampIndex(value_);
}

void Dropdown::setValue(int index) {
  index = clampIndex(index);
  const bool changed = index != value_;
  value_ = index;
  // Runs even when the index is unchanged, as the option's text may differ. Both value_ and the
  // caption are up to date before any handler runs.
  refreshShownValue();
  if (!changed) return;
  invokeAll(onValueChanged, OpArg(index));
  const auto handlers = handlers_;
  for (auto& h : handlers) h(index);
}

void Dropdown::setValueWithoutNotify(int index) {
  value_ = clampIndex(index);
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  const int i = value();
  caption->text = i >= 0 ? options[static_cast<size_t>(i)] : std::string();
}

void Dropdown::onCreate() {
  Selectable::onCreate();
  value_ = clampIndex(value_);
  refreshShownValue();
}

// The list hangs under the root canvas, not under this object, so it has to be closed explicitly
// here.
void Dropdown::onDisable() {
  hide();
}

void Dropdown::show() {
  if (isExpanded() || !isInteractable() || options.empty()) return;
  // The list goes last under the root canvas, so it draws over the canvas and gets
  // pointers first; the blocker just below it catches clicks elsewhere.
  SceneObject* root = &object();
  // There is no early exit: the last canvas found, the outermost, wins.
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) root = p;
  if (!root->getComponent<Canvas>()) root = object().parent() ? object().parent() : &object();

  const RectLayout own = layoutOf(object());
  const RectLayout rootLayout = layoutOf(*root);
  Vec2 corners[4];
  own.corners(corners);
  Vec2 bottomLeft, topRight;
  if (!rootLayout.toLocal(corners[0], bottomLeft) || !rootLayout.toLocal(corners[2], topRight))
    return;
  // Root rectangles may have their pivot anywhere: place children from the pivot point.
  const Rect& rr = rootLayout.rect;
  // With a root rectangle of (0, 0, 200, 100) the centre is (100, 50), so a bottom left corner at
  // (30, 20) gives the list an anchored position of (-70, -30).
  const Vec2 rootCentre{rr.x + rr.width * 0.5f, rr.y + rr.height * 0.5f};

  Scene& s = scene();
  SceneObject& blocker = s.createObject("Blocker", root);
  blocker.addComponent<UiRect>().stretchToParent();
  Image& shade = blocker.addComponent<Image>();
  shade.color = Color::clear();
  blocker.addComponent<Button>().addOnClick([self = Ref<Dropdown>(this)] {
    if (Dropdown* d = self.get()) d->hide();
  });
  blocker_ = Ref<SceneObject>(&blocker);

  const float width = topRight.x - bottomLeft.x;
  const float height = itemHeight * static_cast<float>(options.size());
  SceneObject& list = s.createObject("Dropdown List", root);
  UiRect& listRect = list.addComponent<UiRect>();
  // The pivot is the list's top left corner, so it hangs down from the dropdown's bottom edge.
  listRect.pivot = {0.0f, 1.0f};
  listRect.sizeDelta = {width, height};
  listRect.anchoredPosition = bottomLeft - rootCentre;
  list.addComponent<Image>().color = listColor;
  list_ = Ref<SceneObject>(&list);

  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject& item = s.createObject("Item " + std::to_string(i) + ": " + options[i], &list);
    UiRect& r = item.addComponent<UiRect>();
    r.anchorMin = {0.0f, 1.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.pivot = {0.5f, 1.0f};
    r.sizeDelta = {0.0f, itemHeight};
    // Rows stack downwards from the list's top: at a height of 30, row 2 spans -60 to -90.
    r.anchoredPosition = {0.0f, -itemHeight * static_cast<float>(i)};
    Image& back = item.addComponent<Image>();
    back.color = static_cast<int>(i) == value() ? Color(0.85f, 0.85f, 0.85f, 1.0f) : listColor;
    const int index = static_cast<int>(i);
    item.addComponent<Button>().addOnClick([self = Ref<Dropdown>(this), index] {
      if (Dropdown* d = self.get()) {
        // Closes first, so a value handler finds the list gone and may call show() again.
        d->hide();
        d->setValue(index);
      }
    });
    SceneObject& label = s.createObject("Item Label", &item);
    UiRect& lr = label.addComponent<UiRect>();
    lr.stretchToParent();
    lr.sizeDelta = {-20.0f, 0.0f};
    Text& t = label.addComponent<Text>();
    t.text = options[i];
    t.fontSize = itemFontSize;
    t.color = itemTextColor;
    t.alignment = TextAnchor::MiddleLeft;
    t.raycastTarget = false;
  }
}

void Dropdown::hide() {
  // Hidden at once so it stops catching pointers this frame; gone at the frame's end.
  for (SceneObject* o : {list_.get(), blocker_.get()})
    if (o && !o->destroyPending()) {
      o->setActive(false);
      scene().destroy(*o);
    }
  // Cleared now rather than when the objects go, so isExpanded() is false at once. With nothing
  // open the whole call does nothing.
  list_.reset();
  blocker_.reset();
}

bool Dropdown::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerClick || Selectable::handlesPointer(type);
}

void Dropdown::onPointerEvent(PointerEventType type, const PointerEventData& /*data*/) {
  if (type == PointerEventType::PointerClick && isInteractable()) show();
}

}  // namespace platform

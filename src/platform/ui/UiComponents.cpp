/*
 * Connects the UI widgets to scene data. registerUiComponents gives the registry the names by
 * which scene data reaches the enums, components, fields and ops, and installUiAssets gives the
 * asset store a factory that turns a font name into a Font. Two helper templates add the fields a
 * widget inherits before it adds its own. The strings are the contract with existing scene data: a
 * C++ member can be renamed freely, but changing its string breaks the data that uses it.
 */
#include "platform/ui/UiComponents.h"

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/AssetsLocation.h"
#include "platform/data/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace platform {

// Friends of the widgets whose values are kept in range by setters: scene data writes
// the stored value directly, and the widget clamps it when it is created or read.
struct UiFields {
  // Private members can be named only inside this friend struct. The member pointers it makes
  // carry no access check, so the registration code below can hand them to field().
  static constexpr auto imageFill = &Image::fillAmount_;
  static constexpr auto toggleIsOn = &Toggle::isOn_;
  static constexpr auto sliderValue = &Slider::value_;
  static constexpr auto dropdownValue = &Dropdown::value_;
};

namespace {

// Starts the registration of an interactive widget: T goes in under `name` with the fields it
// inherits from Selectable. The builder is returned so the caller can chain T's own fields and
// ops. A field added to Selectable needs one line here to reach Button, Toggle, Slider and
// Dropdown alike.
template <class T>
TypeBuilder<T> selectable(Registry& registry, std::string name) {
  return registry.add<T>(std::move(name))
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("transition", &Selectable::transition)
      .field("normalColor", &Selectable::normalColor)
      .field("highlightedColor", &Selectable::highlightedColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .field("highlightedSprite", &Selectable::highlightedSprite)
      .field("pressedSprite", &Selectable::pressedSprite)
      .field("disabledSprite", &Selectable::disabledSprite);
}

// The same for drawn components, with the fields of Graphic; Image and Text start from it.
template <class T>
TypeBuilder<T> graphic(Registry& registry, std::string name) {
  return registry.add<T>(std::move(name))
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace

void registerUiComponents(Registry& registry) {
  registry.nameAssetType<Font>("Font");
  // Scene data gives enum values as these strings, so a value added to the C++ enum has no name
  // there until it is listed here.
  registry.addEnum<CanvasScaleMode>(
      {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
       {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  registry.addEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  registry.addEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                {"Vertical", FillMethod::Vertical},
                                {"Radial360", FillMethod::Radial360}});
  registry.addEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
  registry.addEnum<HorizontalWrapMode>(
      {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  registry.addEnum<VerticalWrapMode>(
      {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
  registry.addEnum<Transition>({{"None", Transition::None},
                                {"ColorTint", Transition::ColorTint},
                                {"SpriteSwap", Transition::SpriteSwap}});
  registry.addEnum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                     {"RightToLeft", SliderDirection::RightToLeft},
                                     {"BottomToTop", SliderDirection::BottomToTop},
                                     {"TopToBottom", SliderDirection::TopToBottom}});

  // Keys need not match the members: "uiScaleMode" fills scaleMode and "sortingOrder" fills
  // sortOrder.
  registry.add<Canvas>("Canvas")
      .field("uiScaleMode", &Canvas::scaleMode)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("scaleFactor", &Canvas::scaleFactor)
      .field("sortingOrder", &Canvas::sortOrder);

  // The alpha given here is the resting value: UiGroup::onEnable takes it as the level the fade
  // ends at.
  registry.add<UiGroup>("UiGroup")
      .field("alpha", &UiGroup::alpha)
      .field("fadeSeconds", &UiGroup::fadeSeconds)
      .field("slide", &UiGroup::slide);

  // Rotation and scale have no keys here, since layout reads them from the object's Transform.
  registry.add<UiRect>("UiRect")
      .field("anchorMin", &UiRect::anchorMin)
      .field("anchorMax", &UiRect::anchorMax)
      .field("pivot", &UiRect::pivot)
      .field("sizeDelta", &UiRect::sizeDelta)
      .field("anchoredPosition", &UiRect::anchoredPosition)
      .op("StretchToParent", &UiRect::stretchToParent);

  // "fillAmount" writes the stored member directly, while the SetFillAmount op goes through the
  // setter.
  graphic<Image>(registry, "Image")
      .field("sprite", &Image::sprite)
      // "type" names the component type in scene files.
      .field("imageType", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("fillAmount", UiFields::imageFill)
      .field("cornerRadius", &Image::cornerRadius)
      .field("shadow", &Image::shadow)
      .field("icon", &Image::icon)
      .op("SetFillAmount", &Image::setFillAmount);

  graphic<Text>(registry, "Text")
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("lineSpacing", &Text::lineSpacing)
      .field("horizontalOverflow", &Text::horizontalOverflow)
      .field("verticalOverflow", &Text::verticalOverflow)
      .field("dropSuffix", &Text::dropSuffix)
      .field("placeholder", &Text::placeholder)
      .field("placeholderShown", &Text::placeholderShown)
      .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .field("resizeTextMinSize", &Text::resizeTextMinSize)
      .field("resizeTextMaxSize", &Text::resizeTextMaxSize);

  selectable<Button>(registry, "Button")
      .field("onClick", &Button::onClick)
      .op("Click", &Button::click);

  selectable<Toggle>(registry, "Toggle")
      .field("isOn", UiFields::toggleIsOn)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("SetIsOn", &Toggle::setIsOn);

  // With maxValue 10, a "value" of 50 is stored as 50 by the field; the SetValue op goes through
  // the setter instead.
  selectable<Slider>(registry, "Slider")
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("direction", &Slider::direction)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", UiFields::sliderValue)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("SetValue", &Slider::setValue);

  selectable<Dropdown>(registry, "Dropdown")
      .field("options", &Dropdown::options)
      .field("captionText", &Dropdown::captionText)
      .field("value", UiFields::dropdownValue)
      .field("onValueChanged", &Dropdown::onValueChanged)
      .field("itemHeight", &Dropdown::itemHeight)
      .field("itemFontSize", &Dropdown::itemFontSize)
      .field("listColor", &Dropdown::listColor)
      .field("itemTextColor", &Dropdown::itemTextColor)
      .op("Show", &Dropdown::show)
      .op("Hide", &Dropdown::hide)
      .op("SetValue", &Dropdown::setValue);

  registry.add<PointerTrigger>("PointerTrigger")
      .field("pointerDown", &PointerTrigger::pointerDown)
      .field("pointerUp", &PointerTrigger::pointerUp)
      .field("drag", &PointerTrigger::drag)
      .field("pointerClick", &PointerTrigger::pointerClick)
      .field("pointerEnter", &PointerTrigger::pointerEnter)
      .field("pointerExit", &PointerTrigger::pointerExit);
}

// Tries the built-in names first, then the fonts folder. For a file name, null means that the name
// is not a plain one, that no such file was found or that it would not load; only the last is
// logged.
void installUiAssets(Assets& assets) {
  // The return type is spelled out because the branches return both nullptr and a shared_ptr, from
  // which a lambda cannot deduce one type.
  assets.addFactory<Font>([](std::string_view name) -> std::shared_ptr<Font> {
    // An empty name has to stop here, or it would go on to look for a file called ".ttf".
    if (name.empty() || name == "Default") return Font::defaultFont();
    // The titles' face, from the system's font packages; without it titles keep the
    // default face.
    if (name == "Display") {
      // Set on the first request and kept for the life of the program, fallback included, so a
      // font installed later is not noticed until a restart. Later requests share the same object
      // and do not repeat the log line.
      static std::shared_ptr<Font> display = [] {
        std::string error;
        auto font = Font::load(Font::kDisplayPath, error);
        if (!font) {
          logInfo("No display font (" + error + "); titles use the default face");
          return Font::defaultFont();
        }
        return font;
      }();
      return display;
    }
    // Names are plain file names inside the fonts folder, never paths.
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
      return nullptr;
    // The extension is added here: "Title" finds fonts/Title.ttf, while "Title.ttf" would look for
    // Title.ttf.ttf.
    const std::filesystem::path path =
        assetsDir() / "fonts" / (std::string(name) + ".ttf");
    std::error_code ec;
    // With `ec` the check reports errors without throwing; a check that fails counts as a missing
    // file and gives null without a log line.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    std::string error;
    auto font = Font::load(path, error);
    // The file exists but would not load, so the reason is logged; the caller still gets null.
    if (!font) logError(error);
    return font;
  });
}

}  // namespace platform

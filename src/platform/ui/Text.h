// A text label on a canvas, drawn in a TrueType font at the size it is seen on screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform {

class Font;

class Text : public Graphic {
 public:
  /// Starts dark grey (50, 50, 50), readable on the default white panels.
  Text();

  std::string text;
  /// nullptr uses the default font.
  std::shared_ptr<Font> font;
  /// Canvas units.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  /// Left off the end of the text when drawn (an icon beside the label stands for it, as a
  /// coin does for " $"); the text itself keeps it. What stands before it is an amount: a
  /// whole number is drawn with its thousands grouped ("1000 $" reads "1,000").
  std::string dropSuffix;
  /// Shrinks (or grows) the font between the two sizes to the largest that fits.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// A text that stands for "nothing yet" (a best time of "00:00" for a level never
  /// passed) and what is drawn in its place ("--:--"); the text itself is unchanged.
  std::string placeholder;
  std::string placeholderShown;
  /// What is drawn: `placeholderShown` for the placeholder, else the text without
  /// `dropSuffix` (a whole number before it grouped). Valid until the text changes.
  std::string_view shownText() const;
  /// The font drawn with: `font`, else the default one (nullptr when none is installed).
  Font* activeFont() const;
  /// The style used for a rectangle of `rect` seen at `pixelsPerUnit` (best fit applied).
  TextStyle styleFor(const Rect& rect, float pixelsPerUnit) const;
  /// The glyphs as drawn in `layout`'s rectangle (its own space).
  TextLayoutResult layout(const RectLayout& layout) const;

  void draw(UiDrawContext& context, const RectLayout& layout) override;

 private:
  // The last layout and what it was made from: labels mostly stay the same frame to frame.
  struct Cache {
    std::string text;
    std::string dropSuffix;
    std::string placeholder;
    const Font* font = nullptr;
    uint64_t generation = 0;
    Rect rect;
    float pixelsPerUnit = 0;
    int fontSize = 0, minSize = 0, maxSize = 0;
    bool bestFit = false;
    TextAnchor alignment{};
    float lineSpacing = 0;
    HorizontalWrapMode horizontal{};
    VerticalWrapMode vertical{};
    TextLayoutResult result;
    bool valid = false;
  };
  mutable Cache cache_;
  // The grouped amount shownText() hands out.
  mutable std::string grouped_;
};

}  // namespace platform

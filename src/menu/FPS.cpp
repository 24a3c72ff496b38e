/*
 * Folds each frame's real duration into a running smoothed value, then draws the text made from it
 * along the top of the screen.
 */
#include "menu/FPS.h"

#include "menu/MenuRules.h"
#include "platform/core/Time.h"
#include "platform/ui/OverlayContext.h"

namespace carpark {

using namespace menu;

void FPS::onFrame() {
  deltaTime = smoothFrameTime(deltaTime, time().unscaledDeltaTime());
}

void FPS::onOverlay(platform::OverlayContext& context) {
  const std::string text = frameCounterText(deltaTime);
  if (text.empty()) return;
  // The size follows the screen height and serves as both font size and label height.
  const int size = frameCounterSize(context.height());
  platform::LabelStyle style;
  style.alignment = platform::TextAnchor::UpperLeft;
  style.fontSize = size;
  style.textColor = color;
  context.label(platform::Rect{0, 0, static_cast<float>(context.width()), static_cast<float>(size)},
                text, style);
}

}  // namespace carpark

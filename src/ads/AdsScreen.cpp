/*
 * Draws what MobileAds reports as on screen. onCreate builds the canvas and a hidden full-screen
 * panel once; onLateFrame then copies the ads layer's state into that UI each frame, so no flag
 * here records whether an ad is open. The close button only asks MobileAds to close, and the panel
 * goes when onLateFrame next finds no full-screen ad. Banner rectangles come from a list that
 * grows on demand and is reused by index.
 */
#include "ads/AdsScreen.h"

#include <cmath>

#include "platform/ads/MobileAds.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace carpark {

namespace {

using platform::Color;
using platform::Vec2;

// Reuses the object's UiRect when it has one, so onLateFrame can call this on the same banner slot
// every frame.
platform::UiRect& place(platform::SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                        Vec2 position, Vec2 size) {
  auto* r = o.getComponent<platform::UiRect>();
  if (!r) r = &o.addComponent<platform::UiRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return *r;
}

platform::Text& label(platform::SceneObject& o, const std::string& text, int size,
                      platform::TextAnchor alignment, Color color) {
  auto& t = o.addComponent<platform::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = alignment;
  t.color = color;
  // Text must not take the pointer: the caption lies over the close button and would otherwise
  // receive the press meant for it.
  t.raycastTarget = false;
  return t;
}

const char* formatTitle(platform::ads::AdFormat f) {
  switch (f) {
    case platform::ads::AdFormat::Interstitial:
      return "Test interstitial ad";
    case platform::ads::AdFormat::Rewarded:
      return "Test rewarded video";
    case platform::ads::AdFormat::RewardedInterstitial:
      return "Test rewarded interstitial";
    case platform::ads::AdFormat::AppOpen:
      return "Test app-open ad";
    case platform::ads::AdFormat::Banner:
      return "Test banner";
  }
  // Reached only by a value outside the cases above; with no default case, compilers can warn when
  // a new format lacks a title.
  return "Test ad";
}

}  // namespace

void AdsScreen::onCreate() {
  platform::Scene& s = scene();
  platform::SceneObject& canvas = s.createObject("AdsCanvas", &object());
  auto& c = canvas.addComponent<platform::Canvas>();
  c.scaleMode = platform::CanvasScaleMode::ConstantPixelSize;
  c.sortOrder = sortOrder;
  canvas_ = &canvas;

  platform::SceneObject& overlay = s.createObject("FullScreenAd", &canvas);
  overlay.addComponent<platform::UiRect>().stretchToParent();
  // The backdrop catches every pointer, so nothing under the ad can be pressed.
  overlay.addComponent<platform::Image>().color = Color{0.07f, 0.08f, 0.11f, 0.97f};
  platform::SceneObject& card = s.createObject("Card", &overlay);
  place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 420});
  card.addComponent<platform::Image>().color = Color{0.93f, 0.62f, 0.16f, 1};
  platform::SceneObject& title = s.createObject("Title", &card);
  // The anchors span the card, so the size is relative to it: 760 - 40 = 720 wide and 420 - 200 =
  // 220 high. Raised by 60, the title covers heights 160 to 380, clear of the countdown at 40 to
  // 120.
  place(title, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 60}, {-40, -200});
  title_ = &label(title, "", 40, platform::TextAnchor::MiddleCenter, Color{0.1f, 0.1f, 0.1f, 1});
  platform::SceneObject& count = s.createObject("Countdown", &card);
  place(count, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-40, 80});
  countdown_ =
      &label(count, "", 28, platform::TextAnchor::MiddleCenter, Color{0.15f, 0.15f, 0.15f, 1});
  platform::SceneObject& close = s.createObject("Close", &overlay);
  place(close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {150, 56});
  auto& closeImage = close.addComponent<platform::Image>();
  closeImage.color = Color{0.85f, 0.85f, 0.88f, 1};
  auto& button = close.addComponent<platform::Button>();
  button.targetGraphic = &closeImage;
  // The handler captures the engine rather than this component, and looks MobileAds up at the
  // moment of the click.
  platform::Engine* e = &engine();
  button.addOnClick([e] { platform::ads::MobileAds::of(*e).closeFullScreen(); });
  platform::SceneObject& closeText = s.createObject("Text", &close);
  closeText.addComponent<platform::UiRect>().stretchToParent();
  label(closeText, "Close  X", 24, platform::TextAnchor::MiddleCenter, Color{0.1f, 0.1f, 0.1f, 1});
  overlay.setActive(false);
  overlay_ = &overlay;
}

platform::SceneObject& AdsScreen::bannerSlot(size_t i) {
  // Slots are created up to index i and never removed, so a banner that comes and goes reuses its
  // object.
  while (banners_.size() <= i) {
    platform::SceneObject& b = scene().createObject("Banner", canvas_.get());
    place(b, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {320, 50});
    auto& img = b.addComponent<platform::Image>();
    img.color = Color{0.2f, 0.55f, 0.95f, 1};
    platform::SceneObject& t = scene().createObject("Text", &b);
    t.addComponent<platform::UiRect>().stretchToParent();
    label(t, "", 18, platform::TextAnchor::MiddleCenter, Color::white());
    banners_.push_back(&b);
  }
  return *banners_[i];
}

void AdsScreen::onLateFrame() {
  if (!canvas_ || !overlay_) return;
  platform::ads::MobileAds& ads = platform::ads::MobileAds::of(engine());
  const auto& full = ads.fullScreen();
  overlay_->setActive(full.has_value());
  if (full) {
    if (title_) title_->text = std::string(formatTitle(full->format)) + "\n" + full->adUnitId;
    if (countdown_) {
      if (full->rewardSeconds <= 0)
        countdown_->text = "Close the ad to go on";
      else if (full->rewarded)
        countdown_->text = "Reward earned: close the ad";
      else {
        // With 5 reward seconds and 3.2 elapsed, 1.8 are left and the text says 2. The floor of 1
        // keeps it from showing 0 or a negative number while the ads layer has yet to set
        // rewarded.
        const double left = full->rewardSeconds - (ads.now() - full->openedAt);
        countdown_->text =
            "Reward in " + std::to_string(std::max(1, static_cast<int>(std::ceil(left)))) + " s";
      }
    }
  }
  // A full-screen ad covers the banners.
  const auto banners = full ? std::vector<platform::ads::BannerOnScreen>{} : ads.banners();
  for (size_t i = 0; i < banners.size(); ++i) {
    platform::SceneObject& slot = bannerSlot(i);
    slot.setActive(true);
    const auto& b = banners[i];
    // The slot hangs from the canvas's top-left corner with y pointing up, while the banner's
    // rect.y grows downward, hence the minus: a rect.y of 50 becomes -50.
    place(slot, {0, 1}, {0, 1}, {0, 1}, {b.rect.x, -b.rect.y}, {b.rect.width, b.rect.height});
    if (!slot.children().empty())
      if (auto* t = slot.children()[0]->getComponent<platform::Text>())
        t->text = "Test banner " + std::to_string(static_cast<int>(b.rect.width)) + " x " +
                  std::to_string(static_cast<int>(b.rect.height)) + "  " + b.adUnitId;
  }
  // Slots left over from a frame with more banners are hidden, as are all of them while a
  // full-screen ad is open.
  for (size_t i = banners.size(); i < banners_.size(); ++i)
    if (banners_[i]) banners_[i]->setActive(false);
}

}  // namespace carpark

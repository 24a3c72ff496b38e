/*
 * Fills the selection panel from stored progress once, then turns a choice into a scene load.
 * SelectLevel only remembers the number; the two start methods store it and leave, either at once
 * or after a delay, and share leaving_ so that a second press does nothing.
 */
#include "level/LevelSelect.h"

#include "level/LevelRules.h"
#include "level/LevelServices.h"
#include "level/PauseMen.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace carpark {

void LevelSelect::onCreate() {
  instance = this;
}

void LevelSelect::onStart() {
  // Until this runs temp_ is 0, so SelectLevel refuses any number.
  temp_ = unlockedCount(readInt(*this, keys::kLevelNum));
  for (int i = 0; i < temp_ && i < static_cast<int>(buttons.size()); ++i) {
    if (i < static_cast<int>(Locks.size()) && Locks[i]) Locks[i]->setActive(false);
    if (buttons[i]) buttons[i]->interactable = true;
  }
  auto showStar = [](const std::vector<platform::Ref<platform::SceneObject>>& row, int i, bool on) {
    if (i < static_cast<int>(row.size()) && row[i]) row[i]->setActive(on);
  };
  for (int i = 0; i < static_cast<int>(bestTime.size()); ++i) {
    if (bestTime[i])
      bestTime[i]->text =
          formatClock(readFloat(*this, keys::minutes(i)), readFloat(*this, keys::seconds(i)));
    const int stars = starsShown(readInt(*this, keys::star(i)));
    if (stars < 0) continue;
    // A stored 2 lights the first two stars and turns the third off; a value outside 0 to 3 was
    // skipped above.
    showStar(star1Level, i, stars >= 1);
    showStar(star2Level, i, stars >= 2);
    showStar(star3Level, i, stars >= 3);
  }
}

void LevelSelect::SelectLevel(int id) {
  // With 3 levels unlocked, 0 to 2 are accepted; anything else keeps the earlier choice.
  if (id >= 0 && id < temp_) tempID_ = id;
}

void LevelSelect::SelectLevelNow() {
  if (leaving_) return;
  leaving_ = true;
  if (loading) loading->setActive(true);
  if (!inGarage)
    if (PauseMen* pause = object().getComponentInParent<PauseMen>()) pause->Resume();
  // Must come before the load, because LevelLoader reads this key in onCreate to pick the layout.
  writeInt(*this, keys::kLevelId, tempID_);
  leaveTo(*this, inGarage ? levelName : scene().name());
}

void LevelSelect::PlayLevel() {
  if (leaving_) return;
  leaving_ = true;
  showRewardedOffer();
  writeInt(*this, keys::kLevelId, tempID_);
  if (loading) loading->setActive(true);
  startRoutine(loadingfill(), "loadingfill");
}

platform::Routine LevelSelect::loadingfill() {
  // Real time: the load comes 5 s after the press even in a paused level.
  co_await platform::WaitRealSeconds(5);
  leaveTo(*this, levelName);
}

}  // namespace carpark

/*
 * Runs the start fade and the pause of a level. Two flags gate it: started_ lets Pause work once
 * the fade is over, and leaving_ blocks Pause, Retry and Exit once a scene change has begun. Pause
 * stops sound and game time together, and Resume or leaveTo brings both back.
 */
#include "level/PauseMen.h"

#include "level/LevelServices.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "vehicle/InputSystem.h"

namespace carpark {

bool PauseMen::usesMobileControls() const {
  const InputSystem* input = object().getComponent<InputSystem>();
  return !input || input->controllType == InputType::Mobile;
}

void PauseMen::onCreate() {
  instance = this;
  const InputSystem* input = object().getComponent<InputSystem>();
  // Without an InputSystem the controls stay as the scene has them.
  if (input && input->controllType == InputType::Keyboard && mobileControlls)
    mobileControlls->setActive(false);
  if (startFade) startFade->setActive(true);
}

void PauseMen::onStart() {
  startRoutine(Start(), "Start");
}

platform::Routine PauseMen::Start() {
  // The wait below counts game time, so a time scale left at 0 would keep the fade from ever
  // ending.
  engine().time().setTimeScale(1.0f);
  co_await platform::WaitSeconds(fadeTime);
  if (startFade) startFade->setActive(false);
  started_ = true;
}

void PauseMen::Pause() {
  // Pausing during the fade would stop the game time that the fade waits for.
  if (!started_ || leaving_) return;
  if (PauseMenu) PauseMenu->setActive(true);
  showLevelAds();
  platform::AudioListener::setPaused(true);
  engine().time().setTimeScale(0.0f);
  paused_ = true;
}

void PauseMen::Resume() {
  const InputSystem* input = object().getComponent<InputSystem>();
  if (input && input->controllType == InputType::Mobile && mobileControlls)
    mobileControlls->setActive(true);
  platform::AudioListener::setPaused(false);
  if (PauseMenu) PauseMenu->setActive(false);
  hideRectBanner();
  engine().time().setTimeScale(1.0f);
  paused_ = false;
}

void PauseMen::Retry() {
  if (leaving_) return;
  leaving_ = true;
  platform::AudioListener::setPaused(false);
  if (LoadingText) LoadingText->text = "Please Wait...";
  if (PauseMenu) PauseMenu->setActive(false);
  hideRectBanner();
  leaveTo(*this, scene().name());
}

void PauseMen::Exit() {
  if (leaving_) return;
  leaving_ = true;
  if (LoadingText) {
    // The label's object may be hidden, so it is shown before the text is set.
    LoadingText->object().setActive(true);
    LoadingText->text = "Please Wait...";
  }
  leaveTo(*this, garageName);
  // Still runs, because leaveTo loads the scene only at the start of the next frame.
  hideRectBanner();
}

void PauseMen::SetTrue(platform::SceneObject* target) {
  if (target) target->setActive(true);
}

void PauseMen::SetFalse(platform::SceneObject* target) {
  if (target) target->setActive(false);
}

}  // namespace carpark

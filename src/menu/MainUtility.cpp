/*
 * Drives the garage menu: button handlers show and hide panels, and some also bring up ads through
 * the shared AdsManagerWrapper instance. Creation prepares the save and the plate folder, and each
 * frame checks the developer keys. The two handlers that raise the rectangle banner each have a
 * closing counterpart that takes it down.
 */
#include "menu/MainUtility.h"

#include "ads/AdsManagerWrapper.h"
#include "garage/ColorLoader.h"
#include "garage/PlateFolder.h"
#include "menu/MenuPanels.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Developer.h"
#include "state/FirstRun.h"

namespace carpark {

using namespace menu;

namespace {

void offerRewardedInterstitial() {
  auto* ads = AdsManagerWrapper::Instance;
  if (!ads) return;
  ads->ShowRewardedInterStitialHandler(
      [] {
        // Looks the instance up again instead of capturing the pointer, since the manager may be
        // gone by the time the reward arrives.
        if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->giveReward();
      },
      ads->msgrewardTxt, true);
}

void showRectBanner() {
  if (auto* ads = AdsManagerWrapper::Instance)
    ads->ShowRectBanner(platform::ads::AdPosition::BottomRight,
                        platform::ads::AdSize::mediumRectangle());
}

void hideRectBanner() {
  if (auto* ads = AdsManagerWrapper::Instance) ads->HideRectBanner();
}

}  // namespace

void MainUtility::onCreate() {
  if (auto* store = preferences(engine())) initialiseFirstRun(*store, startingScore);
  // The plate preview that would make the folder sits on a panel the player may never open;
  // the folder for their plate pictures is there as soon as the garage is.
  ensurePlateFolder(*this);
}

// Returns early unless developer settings are present and enabled, so H cannot erase the save in
// an ordinary run. With both keys pressed in one frame the reset comes first, so the added coins
// are not wiped by it.
void MainUtility::onFrame() {
  const auto* developer = engine().find<DeveloperSettings>();
  if (!developer || !developer->enabled) return;
  const auto* input = engine().find<platform::Input>();
  platform::PreferenceStore* store = preferences(engine());
  if (!input || !store) return;
  if (input->getKeyDown(platform::Key::H)) developerResetAndLog(*store);
  if (input->getKeyDown(platform::Key::E)) addDeveloperCoins(*store);
}

void MainUtility::playButton() {
  showPanel(Car_Selection, true);
  showPanel(main_menu, false);
}

void MainUtility::BackMainmenu() {
  showPanel(Car_Selection, false);
  showPanel(main_menu, true);
}

// Leaves main_menu alone, as playButton already hid it on the way to Car_Selection.
void MainUtility::LevelSelection() {
  showPanel(Car_Selection, false);
  showPanel(Level_Selection, true);
  offerRewardedInterstitial();
}

// Only opens the panel; the game keeps running until Exit is called.
void MainUtility::Exit_panel() {
  showPanel(exitMenu, true);
  offerRewardedInterstitial();
  showRectBanner();
}

void MainUtility::ExitNO() {
  showPanel(exitMenu, false);
  hideRectBanner();
}

void MainUtility::Exit() {
  platform::logInfo("Game EXIT");
  engine().quit();
}

void MainUtility::Controls_panel() {
  showPanel(Control_panel, true);
  showRectBanner();
}

void MainUtility::OffControls_panel() {
  showPanel(Control_panel, false);
  hideRectBanner();
}

void MainUtility::NextColor() {
  // The colour loader of the car on show; none while no car is placed.
  if (ColorLoader* loader = ColorLoader::instance.get()) loader->NextCar();
}

void MainUtility::PevColor() {
  if (ColorLoader* loader = ColorLoader::instance.get()) loader->Previous();
}

void MainUtility::LoadLevel(std::string name) {
  showPanel(Loading, true);
  // The load is asynchronous, so its result is kept in loading_ while the Loading panel shows.
  loading_ = engine().loadSceneAsync(name);
}

void MainUtility::OpenURL(std::string val) {
  openLink(engine(), val);
}

void MainUtility::SetTrue(platform::SceneObject* target) {
  if (target) target->setActive(true);
}

void MainUtility::SetFalse(platform::SceneObject* target) {
  if (target) target->setActive(false);
}

// Flips the target's own flag, so the outcome does not depend on whether a parent is active.
void MainUtility::ToggleObject(platform::SceneObject* target) {
  if (target) target->setActive(!target->activeSelf());
}

}  // namespace carpark

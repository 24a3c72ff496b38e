/*
 * Turns the stored or freshly clicked answer into a call to the ads layer and, in the scene with
 * build index 0, into the start of the loading routine. onStart takes the stored answer when there
 * is one and otherwise opens the terms panel, whose two buttons then do the storing and starting.
 * All three paths meet in startLoading.
 */
#include "ads/UserConsentManager.h"

#include "ads/AdsManagerWrapper.h"
#include "platform/app/LinkOpener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PreferenceStore.h"
#include "state/Keys.h"

namespace carpark {

namespace {
void consentLine(bool consent) {
  platform::logInfo(std::string("***** Setting User Consent For Pellaro: ") +
                    (consent ? "True" : "False") + " *****");
}
}  // namespace

bool UserConsentManager::inFirstScene() const {
  return scene().buildIndex() == 0;
}

void UserConsentManager::showLoading() {
  if (car) car->setActive(true);
  if (bar) bar->setActive(true);
}

void UserConsentManager::startLoading() {
  // A second click restarts the wait from zero; two routines side by side would each ask for the
  // ads and load the scene.
  stopRoutine("LoadNextScene");
  startRoutine(LoadNextScene(), "LoadNextScene");
}

void UserConsentManager::onStart() {
  if (!inFirstScene()) {
    if (Background) Background->setActive(false);
    return;
  }
  auto* store = engine().find<platform::PreferenceStore>();
  // This key tells whether the question was answered, not how; the answer itself is read from
  // kUserConsent below. Without a store the question is asked again.
  if (store && store->getInt(keys::kTermsShown) != 0) {
    userConsent = store->getInt(keys::kUserConsent) != 0;
    consentLine(userConsent);
    if (AdsManagerWrapper* f = AdsManagerWrapper::Instance) {
      // The ads layer hears the answer before it is initialized with it.
      f->consentChanged(userConsent);
      f->initialize(userConsent);
    }
    showLoading();
    startLoading();
    return;
  }
  if (TermsPanel) TermsPanel->setActive(true);
}

void UserConsentManager::OnClickYes() {
  if (inFirstScene()) showLoading();
  if (auto* store = engine().find<platform::PreferenceStore>()) {
    store->setInt(keys::kUserConsent, kAgreed);
    store->setInt(keys::kTermsShown, kAgreed);
  }
  userConsent = true;
  consentLine(true);
  if (AdsManagerWrapper* f = AdsManagerWrapper::Instance) {
    f->consentChanged(true);
    f->initialize(true);
  }
  platform::logInfo("user ConsentTrue");
  if (TermsPanel) TermsPanel->setActive(false);
  if (inFirstScene()) startLoading();
}

void UserConsentManager::OnClickNo() {
  if (inFirstScene()) showLoading();
  if (auto* store = engine().find<platform::PreferenceStore>()) {
    store->setInt(keys::kUserConsent, 0);
    // Written for a no as well, since onStart asks again as long as this key reads 0.
    store->setInt(keys::kTermsShown, kAgreed);
  }
  // A "no" is a no everywhere: here, and for the adapter, which may have heard a yes.
  userConsent = false;
  if (AdsManagerWrapper* f = AdsManagerWrapper::Instance) f->consentChanged(false);
  if (TermsPanel) TermsPanel->setActive(false);
  if (inFirstScene()) startLoading();
}

void UserConsentManager::OpenURL(std::string val) {
  // Only http and https addresses reach the browser; headless runs only log them.
  platform::LinkOpener::of(engine()).open(val);
}

platform::Routine UserConsentManager::LoadNextScene() {
  // With the default times the ads are requested 12 seconds in and the next scene loads 3 seconds
  // later, 15 in all.
  co_await platform::WaitSeconds(adsAfterSeconds);
  if (AdsManagerWrapper* f = AdsManagerWrapper::Instance) {
    f->ShowAppOpen();
    f->ShowBanner(platform::ads::AdPosition::Top, f->adaptiveSize);
  }
  co_await platform::WaitSeconds(nextSceneAfterSeconds);
  engine().loadScene(scene().buildIndex() + 1);
}

}  // namespace carpark

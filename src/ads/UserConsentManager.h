// The first screen: asks the player once whether ads may use their data, keeps the answer,
// tells the ads layer, and after a loading phase (an app-open ad and the top banner asked
// for near its end) moves on to the next scene in build order. In a later scene it only
// hides its backdrop and serves the terms panel's buttons.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class UserConsentManager : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> TermsPanel;
  platform::Ref<platform::SceneObject> car;
  platform::Ref<platform::SceneObject> bar;
  platform::Ref<platform::SceneObject> PrivacyButton;
  platform::Ref<platform::SceneObject> Background;
  bool userConsent = false;
  /// The loading phase: seconds (game time) until the ads are asked for, then until the
  /// next scene loads.
  double adsAfterSeconds = 12.0;
  double nextSceneAfterSeconds = 3.0;

  void OnClickYes();
  void OnClickNo();
  void OpenURL(std::string val);
  platform::Routine LoadNextScene();

  void onStart() override;

 private:
  bool inFirstScene() const;
  void startLoading();
  void showLoading();
};

}  // namespace carpark

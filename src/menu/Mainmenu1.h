// The mode menu: a one-time notice, a timed loading screen, mode selection, car selection
// with its own music, level buttons that unlock with progress, a coin reward for watching
// a video, and the way into the night lot "Scene2".
// Scene names as given, odd spellings and all (scenes and callers bind them letter for
// letter): Mainmenu1, Backmodeelection.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Button;
class SceneObject;
class Text;
}  // namespace platform

namespace carpark {

class Mainmenu1 : public platform::Component {
 public:
  /// The menu of the current scene, set when its object is created.
  static Mainmenu1* instance;

  platform::Ref<platform::SceneObject> noticepanel;
  platform::Ref<platform::SceneObject> mainmenu;
  platform::Ref<platform::SceneObject> ExitPanel;
  platform::Ref<platform::SceneObject> Modeselectionpanel;
  platform::Ref<platform::SceneObject> Level_Selection;
  platform::Ref<platform::SceneObject> Loadingpanel;
  platform::Ref<platform::SceneObject> CarSelection;
  platform::Ref<platform::SceneObject> CarSelection_panel;
  platform::Ref<platform::AudioSource> CarSelectionsound;
  platform::Ref<platform::AudioSource> Tapsound;
  platform::Ref<platform::AudioSource> BG_Music;
  /// The object carrying the loading bar's fillable image.
  platform::Ref<platform::SceneObject> LoadingFillimage;
  float Targetfillloading = 100.0f;
  /// Fill units per second.
  float LoadingfillSpeed = 5.0f;
  float Currentfillamount = 0.0f;
  /// The level chosen last.
  int LevelNo = 0;
  std::vector<platform::Ref<platform::Button>> LevelButton;
  /// Entry i covers LevelButton entry i + 1.
  std::vector<platform::Ref<platform::SceneObject>> Lockimg;
  platform::Ref<platform::Text> Cointext;
  /// This menu's own coin balance, kept under "Coin".
  int RewardCoin = 0;
  /// The links of the rate, privacy and more-games buttons.
  std::string rateUrl = "https://carpark.example.org/rate";
  std::string privacyUrl = "https://carpark.example.org/privacy";
  std::string moreGamesUrl = "https://carpark.example.org/games";

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

  void Playbutton();
  void TimeAttackMode();
  void carSelections();
  void Backcarselection();
  void Backmodeelection();
  void CarselectionMusicON();
  void CarselectionMusicOff();
  void buttonsound();
  void Bgmusic();
  /// Remembers the level, shows the loading screen and loads "Scene2" 2.8 s later.
  void Enablegameplay(int index);
  void loadingscreen();
  /// Stores the chosen level under "LevelID" and loads "Scene2".
  void Gameplayload();
  void Exitpanel();
  /// Hides the exit panel and the medium-rectangle banner it showed.
  void ExitpanelOff();
  void Exitgame();
  void Rateus();
  void privacy();
  void Moregames();
  void RewardedAd();
  /// The reward of RewardedAd: 100 more under "Coin".
  void GiveCoins();
  /// The notice's accept button.
  void SetInt();
  void Offpanel();
  void Splashscreen();
};

}  // namespace carpark

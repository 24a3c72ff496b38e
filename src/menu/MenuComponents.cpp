/*
 * Binds the menu classes to the names scene data uses for them. One call to registerMenuComponents
 * goes through the component types; for each it adds the type under a string, then chains the
 * member variables a scene may fill (field) and the methods a button or other caller may invoke by
 * name (op). The strings stand apart from the C++ identifiers, so renaming a member in code must
 * leave its string as the scenes spell it.
 */
#include "menu/MenuComponents.h"

#include "menu/AmbientLoop.h"
#include "menu/FPS.h"
#include "menu/GarageSettings.h"
#include "menu/MainMenu.h"
#include "menu/MainUtility.h"
#include "menu/PanelCover.h"
#include "menu/ModeProgress.h"
#include "menu/Mainmenu1.h"
#include "menu/PhoneMenu.h"
#include "menu/PhoneTime.h"
#include "menu/QualityChoice.h"
#include "menu/Settings.h"
#include "menu/SettingsLoader.h"
#include "menu/StartUp.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace carpark {

// Only members listed here get a name. Private state such as loading_, watched_, recorded_ and
// hidden_ cannot be bound from outside its class, so it starts from the initial value in its
// header. A new button handler has to be public and needs its own op entry before a scene can name
// it.
void registerMenuComponents(platform::Registry& registry) {
  using M1 = Mainmenu1;
  // Some bound values are only starting points: onStart replaces RewardCoin with the saved coins,
  // and Enablegameplay replaces LevelNo with its index, the one op argument in this block. The bar
  // runs from the three fill numbers: from 0 towards 100 at 5 units a second, it is about a
  // quarter full after the 5 seconds Splashscreen waits.
  registry.add<M1>("Mainmenu1")
      .field("noticepanel", &M1::noticepanel)
      .field("mainmenu", &M1::mainmenu)
      .field("ExitPanel", &M1::ExitPanel)
      .field("Modeselectionpanel", &M1::Modeselectionpanel)
      .field("Level_Selection", &M1::Level_Selection)
      .field("Loadingpanel", &M1::Loadingpanel)
      .field("CarSelection", &M1::CarSelection)
      .field("CarSelection_panel", &M1::CarSelection_panel)
      .field("CarSelectionsound", &M1::CarSelectionsound)
      .field("Tapsound", &M1::Tapsound)
      .field("BG_Music", &M1::BG_Music)
      .field("LoadingFillimage", &M1::LoadingFillimage)
      .field("Targetfillloading", &M1::Targetfillloading)
      .field("LoadingfillSpeed", &M1::LoadingfillSpeed)
      .field("Currentfillamount", &M1::Currentfillamount)
      .field("LevelNo", &M1::LevelNo)
      .field("LevelButton", &M1::LevelButton)
      .field("Lockimg", &M1::Lockimg)
      .field("Cointext", &M1::Cointext)
      .field("RewardCoin", &M1::RewardCoin)
      .field("rateUrl", &M1::rateUrl)
      .field("privacyUrl", &M1::privacyUrl)
      .field("moreGamesUrl", &M1::moreGamesUrl)
      .op("Playbutton", &M1::Playbutton)
      .op("TimeAttackMode", &M1::TimeAttackMode)
      .op("carSelections", &M1::carSelections)
      .op("Backcarselection", &M1::Backcarselection)
      .op("Backmodeelection", &M1::Backmodeelection)
      .op("CarselectionMusicON", &M1::CarselectionMusicON)
      .op("CarselectionMusicOff", &M1::CarselectionMusicOff)
      .op("buttonsound", &M1::buttonsound)
      .op("Bgmusic", &M1::Bgmusic)
      .op("Enablegameplay", &M1::Enablegameplay)
      .op("loadingscreen", &M1::loadingscreen)
      .op("Gameplayload", &M1::Gameplayload)
      .op("Exitpanel", &M1::Exitpanel)
      .op("ExitpanelOff", &M1::ExitpanelOff)
      .op("Exitgame", &M1::Exitgame)
      .op("Rateus", &M1::Rateus)
      .op("privacy", &M1::privacy)
      .op("Moregames", &M1::Moregames)
      .op("RewardedAd", &M1::RewardedAd)
      .op("GiveCoins", &M1::GiveCoins)
      .op("SetInt", &M1::SetInt)
      .op("Offpanel", &M1::Offpanel)
      .op("Splashscreen", &M1::Splashscreen);

  using MU = MainUtility;
  // LoadLevel and OpenURL take a string, and SetTrue, SetFalse and ToggleObject take an object, so
  // whoever calls these ops must supply the argument; the other ops take none.
  registry.add<MU>("MainUtility")
      .field("Loading", &MU::Loading)
      .field("exitMenu", &MU::exitMenu)
      .field("startingScore", &MU::startingScore)
      .field("Car_Selection", &MU::Car_Selection)
      .field("main_menu", &MU::main_menu)
      .field("Level_Selection", &MU::Level_Selection)
      .field("Control_panel", &MU::Control_panel)
      .op("playButton", &MU::playButton)
      .op("BackMainmenu", &MU::BackMainmenu)
      .op("LevelSelection", &MU::LevelSelection)
      .op("Exit_panel", &MU::Exit_panel)
      .op("ExitNO", &MU::ExitNO)
      .op("Exit", &MU::Exit)
      .op("Controls_panel", &MU::Controls_panel)
      .op("OffControls_panel", &MU::OffControls_panel)
      .op("NextColor", &MU::NextColor)
      .op("PevColor", &MU::PevColor)
      .op("LoadLevel", &MU::LoadLevel)
      .op("OpenURL", &MU::OpenURL)
      .op("SetTrue", &MU::SetTrue)
      .op("SetFalse", &MU::SetFalse)
      .op("ToggleObject", &MU::ToggleObject);

  // A separate type from Mainmenu1 and MainUtility. LoadLevel is an op name on MainMenu,
  // MainUtility and PhoneMenu alike, so the name means something only together with its component.
  registry.add<MainMenu>("MainMenu")
      .field("Loading", &MainMenu::Loading)
      .op("LoadLevel", &MainMenu::LoadLevel)
      .op("Exit", &MainMenu::Exit);

  // No fields: the object or scene name to act on arrives with each call.
  registry.add<PhoneMenu>("PhoneMenu")
      .op("SetTrue", &PhoneMenu::SetTrue)
      .op("SetFalse", &PhoneMenu::SetFalse)
      .op("ToggleObject", &PhoneMenu::ToggleObject)
      .op("LoadLevel", &PhoneMenu::LoadLevel);

  // The clock member has no entry, so unless code sets it, onFrame falls back to localTimeNow.
  registry.add<PhoneTime>("PhoneTime")
      .field("timeTXT", &PhoneTime::timeTXT)
      .field("dateTXT", &PhoneTime::dateTXT);

  registry.add<AmbientLoop>("AmbientLoop").field("source", &AmbientLoop::source);

  using S = Settings;
  // Each Set_ op has a field of the matching name, and the two Next_ ops go with the two text
  // fields.
  registry.add<S>("Settings")
      .field("AmbientSound", &S::AmbientSound)
      .field("Shaft", &S::Shaft)
      .field("colorGrading", &S::colorGrading)
      .field("bloom", &S::bloom)
      .field("ShowFPS", &S::ShowFPS)
      .field("vSync", &S::vSync)
      .field("antiAliasingText", &S::antiAliasingText)
      .field("textureText", &S::textureText)
      .op("Set_AmbientSound", &S::Set_AmbientSound)
      .op("Set_Shaft", &S::Set_Shaft)
      .op("Set_colorGrading", &S::Set_colorGrading)
      .op("Set_ShowFPS", &S::Set_ShowFPS)
      .op("Set_bloom", &S::Set_bloom)
      .op("Set_vSync", &S::Set_vSync)
      .op("Next_AntiAliasing", &S::Next_AntiAliasing)
      .op("Next_TextureSampler", &S::Next_TextureSampler)
      .op("UpdateSettings", &S::UpdateSettings);

  // Declared in QualityChoice.h rather than in a header of its own name. Its show method stays
  // unbound, since onStart and Next_QualityTier call it themselves.
  registry.add<QualitySwitch>("QualitySwitch")
      .field("valueText", &QualitySwitch::valueText)
      .op("Next_QualityTier", &QualitySwitch::Next_QualityTier);

  registry.add<SettingsLoader>("SettingsLoader").field("mainCamera", &SettingsLoader::mainCamera);

  registry.add<GarageSettings>("GarageSettings")
      .field("garageSceneName", &GarageSettings::garageSceneName)
      .field("cameraParent", &GarageSettings::cameraParent);

  registry.add<FPS>("FPS").field("deltaTime", &FPS::deltaTime).field("color", &FPS::color);

  registry.add<StartUp>("StartUp").field("nextScene", &StartUp::nextScene);
  // With cover left empty the component never switches its children.
  registry.add<PanelCover>("PanelCover").field("cover", &PanelCover::cover);
  // Needs no wiring: it finds the shown level through ParkingManager::instance.
  registry.add<ModeProgress>("ModeProgress");
}

}  // namespace carpark

/*
 * Binds the level classes to the names scene data uses for them. A single function goes through
 * the component types, and each entry pairs a type name with member pointers: field for data, op
 * for methods. The compiler checks the pointers but not the strings, so a tidied-up string still
 * builds yet no longer matches the scene's spelling. Private state such as LevelSelect's leaving_
 * has no entry and stays under the control of its own class.
 */
#include "level/LevelComponents.h"

#include "level/Checkpoint.h"
#include "level/CheckpointManager.h"
#include "level/CoinsScript.h"
#include "level/CollisionItem.h"
#include "level/CollisionItemCar.h"
#include "level/ConfettiCannons.h"
#include "level/FailReason.h"
#include "level/Filling.h"
#include "level/LevelLoader.h"
#include "level/LevelSelect.h"
#include "level/ParkingManager.h"
#include "level/ParkingTrigger.h"
#include "level/PauseMen.h"
#include "level/Statistics.h"
#include "level/Success.h"
#include "level/TimeDown.h"
#include "level/Timer.h"
#include "level/TrailerConnection.h"
#include "level/TriggerFrontBack.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "vehicle/FlashLight.h"

namespace carpark {

// A new public member gets a scene name only through a field or op entry here; declaring it in the
// class is not enough.
void registerLevelComponents(platform::Registry& registry) {
  using PM = ParkingManager;
  // CollisionCount is bound as a field but also changes during play: CollisionItem adds to it and
  // fails the attempt at 4, so a scene that starts it at 2 leaves one counted contact before the
  // failing one. Spellings such as FinisheD and CollistionCountText are the bound names and must
  // stay as they are.
  registry.add<PM>("ParkingManager")
      .field("t1", &PM::t1)
      .field("t2", &PM::t2)
      .field("t3", &PM::t3)
      .field("t0", &PM::t0)
      .field("tFront", &PM::tFront)
      .field("tBack", &PM::tBack)
      .field("Controller", &PM::Controller)
      .field("FailedMenu", &PM::FailedMenu)
      .field("CollisionScore0", &PM::CollisionScore0)
      .field("CollisionScore1", &PM::CollisionScore1)
      .field("CollisionScore2", &PM::CollisionScore2)
      .field("CollisionScore3", &PM::CollisionScore3)
      .field("isFinish", &PM::isFinish)
      .field("FinisheD", &PM::FinisheD)
      .field("Score", &PM::Score)
      .field("CollistionCountText", &PM::CollistionCountText)
      .field("FinishScoreText", &PM::FinishScoreText)
      .field("CollisionCount", &PM::CollisionCount)
      .field("ParkRenderer", &PM::ParkRenderer)
      .field("Helper", &PM::Helper)
      .field("AlarmSound", &PM::AlarmSound)
      .field("star1", &PM::star1)
      .field("star2", &PM::star2)
      .field("star3", &PM::star3)
      .field("clipLost", &PM::clipLost)
      .field("timeLimit", &PM::timeLimit)
      .field("bestTime", &PM::bestTime)
      .field("currentTime", &PM::currentTime)
      .field("_text", &PM::_text)
      .field("seconds", &PM::seconds)
      .field("minutes", &PM::minutes)
      .op("CheckTimeToFinisheD", &PM::CheckTimeToFinisheD)
      .op("TimeDown", &PM::TimeDown)
      .op("TimeFailed", &PM::TimeFailed);

  // Gives the two enumerators their scene words; TriggerFrontBack below has the triggerType field.
  registry.addEnum<TriggerType>({{"Front", TriggerType::Front}, {"Back", TriggerType::Back}});
  // Has no fields because onEnable takes its placement from VehicleController2017::instance.
  registry.add<ConfettiCannons>("ConfettiCannons");
  registry.add<ParkingTrigger>("ParkingTrigger")
      .field("tNum", &ParkingTrigger::tNum)
      .field("tManager", &ParkingTrigger::tManager);
  registry.add<TriggerFrontBack>("TriggerFrontBack")
      .field("manager", &TriggerFrontBack::manager)
      .field("triggerType", &TriggerFrontBack::triggerType);

  using CP = Checkpoint;
  registry.add<CP>("Checkpoint")
      .field("maxSize", &CP::maxSize)
      .field("minSize", &CP::minSize)
      .field("delayTime", &CP::delayTime)
      .field("speed", &CP::speed);
  using CM = CheckpointManager;
  registry.add<CM>("CheckpointManager")
      .field("currentCheckpoint", &CM::currentCheckpoint)
      .field("checkpoints", &CM::checkpoints)
      .op("NextCheckpoint", &CM::NextCheckpoint);

  // Needs no fields: onStart finds the manager by tag, and CanCollid is switched by onContact and
  // Pause during play.
  registry.add<CollisionItem>("CollisionItem");
  using CIC = CollisionItemCar;
  // Lists just what the car adds to CollisionItem. Alarm has no op, since onCounted starts it.
  registry.add<CIC>("CollisionItemCar")
      .field("AlarmLights", &CIC::AlarmLights)
      .field("AlarmDelay", &CIC::AlarmDelay);

  using S = Success;
  // Retry, Exit and garageName also appear under PauseMen. Each chain ties the name to its own
  // class, so changing one entry leaves the other as it was.
  registry.add<S>("Success")
      .field("LoadingTXT", &S::LoadingTXT)
      .field("loadingPsign", &S::loadingPsign)
      .field("Completepanel", &S::Completepanel)
      .field("Next_BUtton", &S::Next_BUtton)
      .field("particles", &S::particles)
      .field("garageName", &S::garageName)
      .op("Continue", &S::Continue)
      .op("Retry", &S::Retry)
      .op("Exit", &S::Exit)
      .op("ActiveHelper", &S::ActiveHelper);

  using P = PauseMen;
  // Resume is reached from code too: LevelSelect::SelectLevelNow calls it when the panel is
  // outside the garage, so a change to it affects both routes.
  registry.add<P>("PauseMen")
      .field("PauseMenu", &P::PauseMenu)
      .field("mobileControlls", &P::mobileControlls)
      .field("startFade", &P::startFade)
      .field("LoadingText", &P::LoadingText)
      .field("garageName", &P::garageName)
      .field("fadeTime", &P::fadeTime)
      .op("Pause", &P::Pause)
      .op("Resume", &P::Resume)
      .op("Retry", &P::Retry)
      .op("Exit", &P::Exit)
      .op("SetTrue", &P::SetTrue)
      .op("SetFalse", &P::SetFalse);

  // This is a component type, distinct from ParkingManager's op of the same name. Both classes
  // bind _text, seconds and minutes, each to its own members.
  registry.add<TimeDown>("TimeDown")
      .field("_text", &TimeDown::_text)
      .field("seconds", &TimeDown::seconds)
      .field("minutes", &TimeDown::minutes);
  registry.add<Timer>("Timer").field("timerLabel", &Timer::timerLabel);
  registry.add<CoinsScript>("CoinsScript");
  // The two messages have default wording in the class, while reasonText has no default and
  // onEnable returns early without it.
  registry.add<FailReason>("FailReason")
      .field("reasonText", &FailReason::reasonText)
      .field("timeText", &FailReason::timeText)
      .field("collisionsText", &FailReason::collisionsText);
  using ST = Statistics;
  registry.add<ST>("Statistics")
      .field("TotalPassed", &ST::TotalPassed)
      .field("TotalFailed", &ST::TotalFailed)
      .field("PassedLevels", &ST::PassedLevels)
      .field("TotalCollisions", &ST::TotalCollisions)
      .field("TotalScores", &ST::TotalScores)
      .field("levelXpTXT", &ST::levelXpTXT)
      .field("levelXP", &ST::levelXP)
      .op("LoadState", &ST::LoadState);

  using LS = LevelSelect;
  // The lists run in parallel, index i standing for level i. Locks, buttons and the star lists may
  // be shorter than the others, but a short bestTime also leaves the stars of later levels
  // untouched, because its length drives that loop.
  registry.add<LS>("LevelSelect")
      .field("Locks", &LS::Locks)
      .field("buttons", &LS::buttons)
      .field("star1Level", &LS::star1Level)
      .field("star2Level", &LS::star2Level)
      .field("star3Level", &LS::star3Level)
      .field("bestTime", &LS::bestTime)
      .field("loading", &LS::loading)
      .field("inGarage", &LS::inGarage)
      .field("levelName", &LS::levelName)
      .op("SelectLevel", &LS::SelectLevel)
      .op("SelectLevelNow", &LS::SelectLevelNow)
      .op("PlayLevel", &LS::PlayLevel);
  using TC = TrailerConnection;
  registry.add<TC>("TrailerConnection")
      .field("cJoint", &TC::cJoint)
      .field("connectionSound", &TC::connectionSound)
      .field("player", &TC::player)
      .field("brakeLights", &TC::brakeLights)
      .field("reverseLights", &TC::reverseLights)
      .field("flashLights", &TC::flashLights);

  // Position in Levels is the level number, and saved results are filed by that number. Inserting
  // a layout at index 2 turns the old level 2 into level 3, while the saved results keep their old
  // numbers.
  registry.add<LevelLoader>("LevelLoader")
      .field("Levels", &LevelLoader::Levels)
      .field("keyPrefix", &LevelLoader::keyPrefix);
  // Fillvalue has two meanings: fill per second for onFrame, and the increase of the step on each
  // pass of filling().
  registry.add<Filling>("Filling")
      .field("loadingfill", &Filling::loadingfill)
      .field("Fillvalue", &Filling::Fillvalue)
      .op("filling", &Filling::filling);
}

}  // namespace carpark

/*
 * Turns the six bay flags into the end of one attempt and books the result in the preference
 * store. Each frame reads the flags, starts a delayed check while all are set, and then steps the
 * countdown if there is one. A check that wakes to a parked car goes to scorePass, while a
 * countdown that runs out goes to TimeFailed. Both move outcome_ away from Running before doing
 * anything else, and the frame step, the checks and endAsFailed test it, so a pass and a failure
 * exclude each other.
 */
#include "level/ParkingManager.h"

#include <string>

#include "level/LevelRules.h"
#include "level/LevelServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"
#include "state/SaveTogether.h"

namespace carpark {

namespace {
// Shared by startRoutine and stopRoutine: the names must match, or endAsFailed would not cancel
// the waiting checks.
constexpr const char* kCheck = "CheckTimeToFinisheD";
}

void ParkingManager::onCreate() {
  instance = this;
}

void ParkingManager::onEnable() {
  // Several layouts may each bring a controller; the shown one is the live one.
  instance = this;
}

// Another layout's controller may already have taken over `instance`; clearing it without the test
// would drop the live one.
void ParkingManager::onDisable() {
  if (instance == this) instance.reset();
}

void ParkingManager::onDestroy() {
  if (instance == this) instance.reset();
}

void ParkingManager::onStart() {
  startRoutine(Start(), "Start");
}

// `As` is null until this has run, so its users test it first.
platform::Routine ParkingManager::Start() {
  auto& source = object().addComponent<platform::AudioSource>();
  source.spatialBlend = 0;
  source.playOnAwake = false;
  source.loop = false;
  As = &source;
  co_await platform::WaitSeconds(0.03);
}

// The countdown comes last: when time runs out in a parked frame, endAsFailed clears isFinish
// after the parked branch has set it, so Success does not see a failed car as parked.
void ParkingManager::onFrame() {
  if (FinisheD || ended()) return;
  if (fullyParked()) {
    // A check per parked frame; paused frames (no game time passes) would only add checks
    // with the same deadline, so one per moment of game time does the same work.
    if (!checkStarted_ || lastCheckStart_ != time().time()) {
      // Lets the first check start even at game time 0, which equals the initial lastCheckStart_.
      checkStarted_ = true;
      lastCheckStart_ = time().time();
      startRoutine(CheckTimeToFinisheD(), kCheck);
    }
    isFinish = true;
    setBayColor(true);
  } else {
    isFinish = false;
    setBayColor(false);
  }
  if (timeLimit) TimeDown();
}

void ParkingManager::setBayColor(bool parked) {
  if (!ParkRenderer) return;
  if (platform::Material* m = ParkRenderer->material())
    m->setColor(parked ? platform::Color(0, 1, 0, 1) : platform::Color(1, 1, 1, 1));
}

// Checks overlap: at 60 frames a second about 240 are waiting after 4 s. The first to find
// isFinish set scores, and Score and ended() turn the rest away.
platform::Routine ParkingManager::CheckTimeToFinisheD() {
  co_await platform::WaitSeconds(4);
  if (isFinish && !Score && !ended()) scorePass();
}

void ParkingManager::scorePass() {
  // Coins, star, best time, XP, counters and unlock: the whole pass or none of it.
  const SaveTogether save(engine().find<platform::PreferenceStore>());
  FinisheD = true;
  Score = true;
  outcome_ = Outcome::Scored;
  const int level = currentLevelId(*this);
  // Ordered by collision count. With the default scores, a pass with one collision earns
  // CollisionScore1, 2 coins, and two stars.
  const int scores[4] = {CollisionScore0, CollisionScore1, CollisionScore2, CollisionScore3};
  award_ = awardFor(CollisionCount, scores);
  const Award& award = award_;

  addInt(*this, keys::kCoins, award.coins);
  if (FinishScoreText) FinishScoreText->text = "Awarded Coins : " + std::to_string(award.coins);
  platform::Ref<platform::SceneObject> star = award.stars == 3   ? star3
                                              : award.stars == 2 ? star2
                                              : award.stars == 1 ? star1
                                                                 : nullptr;
  // A pass without stars writes no star record, so an earlier one for this level stays.
  if (award.stars > 0) {
    if (star) star->setActive(true);
    writeInt(*this, recordKey(keys::star(level)), award.stars);
  } else if (As && clipLost) {
    As->playOneShot(clipLost);
  }

  // Both stored parts are read before either is written, since the comparison needs the old time
  // as a whole.
  const LevelTime stored{readFloat(*this, recordKey(keys::minutes(level))),
                         readFloat(*this, recordKey(keys::seconds(level)))};
  // This is the time left on the countdown, not the time used.
  const LevelTime pass = nonNegative({minutes, seconds});
  const BestTimeWrite w = bestTimeWrite(stored, pass);
  if (w.seconds) writeFloat(*this, recordKey(keys::seconds(level)), pass.seconds);
  if (w.minutes) writeFloat(*this, recordKey(keys::minutes(level)), pass.minutes);

  addInt(*this, keys::kLevelXp, award.coins);
  // Must follow the writes above: ReadBestTime reads the store again, so a new best shows at once.
  if (bestTime) bestTime->text = ReadBestTime();
  if (currentTime) currentTime->text = ReadCurrentTIme();
  freezePlayer(*this);

  addInt(*this, recordKey(keys::kTotalPassed), 1);
  const Unlock unlock = unlockAfterPass(level, readInt(*this, recordKey(keys::kLevelNum)));
  // kPassedLevels grows only with a new unlock, while kTotalPassed above counts each pass, repeats
  // included.
  if (unlock.unlockedNew) {
    writeInt(*this, recordKey(keys::kLevelNum), unlock.levelNum);
    addInt(*this, recordKey(keys::kPassedLevels), 1);
  }
  if (Controller) Controller->setActive(false);
}

// The remaining time is stored and shown before TimeFailed runs, so that its "00:00" is the last
// text on the display.
void ParkingManager::TimeDown() {
  const CountdownStep s = countdownStep(minutes, seconds, time().deltaTime());
  minutes = s.minutes;
  seconds = s.seconds;
  if (s.refresh && _text) _text->text = formatClock(minutes, seconds);
  if (s.expired) TimeFailed();
}

// The gate for both kinds of failure: the result tells the caller whether this call ended the
// attempt, and so whether to apply its own effects. FinisheD stays false here; the frame step
// stops through ended().
bool ParkingManager::endAsFailed() {
  if (ended()) return false;
  outcome_ = Outcome::Failed;
  isFinish = false;
  stopRoutine(kCheck);
  return true;
}

void ParkingManager::TimeFailed() {
  // Whatever calls it (this countdown, the stand-alone label), an attempt fails once.
  if (!endAsFailed()) return;
  const SaveTogether failure(engine().find<platform::PreferenceStore>());
  if (As && clipLost) {
    As->clip = clipLost;
    As->play();
  }
  if (FailedMenu) FailedMenu->setActive(true);
  showLevelAds();
  addInt(*this, recordKey(keys::kTotalFailed), 1);
  if (Controller) Controller->setActive(false);
  if (_text) _text->text = "00:00";
  freezePlayer(*this);
}

std::string ParkingManager::ReadBestTime() {
  const int level = currentLevelId(*this);
  return bestTimeLine(
      {readFloat(*this, recordKey(keys::minutes(level))), readFloat(*this, recordKey(keys::seconds(level)))});
}

std::string ParkingManager::ReadCurrentTIme() {
  return currentTimeLine({minutes, seconds});
}

}  // namespace carpark

#include "level/Success.h"

#include "level/LevelLoader.h"
#include "level/LevelServices.h"
#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"
#include "vehicle/VehicleController2017.h"

namespace carpark {

namespace {
// Drag that stops the car dead while the sign fills, and the car's own resting drag.
constexpr float kFrozenDrag = 1e19f;
constexpr float kFreeDrag = 0.1f;
// The sign fills from empty in 2.5 s of game time.
constexpr float kFillRate = 0.4f;
}  // namespace

void Success::onCreate() {
  instance = this;
}

void Success::onStart() {
  startRoutine(Start(), "Start");
}

platform::Routine Success::Start() {
  co_await platform::EndOfFrame();
  platform::SceneObject* m = scene().findWithTag("Manager");
  manager = m ? m->getComponent<ParkingManager>() : nullptr;
  if (ParkingManager* live = ParkingManager::instance.get()) live->isFinish = false;
  const int level = currentLevelId(*this);
  const LevelLoader* loader = LevelLoader::instance.get();
  const bool lastLayout = loader && loader->levelCount() > 0 && level >= loader->levelCount() - 1;
  if ((level >= 10 || lastLayout) && Next_BUtton) Next_BUtton->setActive(false);
}

ParkingManager* Success::liveManager() const {
  ParkingManager* m = manager ? manager.get() : ParkingManager::instance.get();
  // A failed attempt leaves the car frozen and the sign alone.
  if (!m || m->outcome() == ParkingManager::Outcome::Failed) return nullptr;
  return m;
}

void Success::onFrame() {
  if (!isFilled_) filling();
}

void Success::filling() {
  ParkingManager* m = liveManager();
  if (!m) return;
  VehicleController2017* car = VehicleController2017::instance.get();
  PauseMen* pause = PauseMen::instance.get();
  platform::SceneObject* sign = loadingPsign.get();
  platform::Image* image = sign ? sign->getComponent<platform::Image>() : nullptr;
  if (m->isFinish) {
    if (sign) sign->setActive(true);
    if (image) {
      image->setFillAmount(image->fillAmount() + time().deltaTime() * kFillRate);
      if (image->fillAmount() == 1.0f) {
        for (auto& p : particles)
          if (p) p->setActive(true);
        sign->setActive(false);
        startRoutine(Completedpanel(), "Completedpanel");
        isFilled_ = true;
      }
    }
    if (loadingPsign) {
      if (car) {
        car->canControll = false;
        if (car->rigid) car->rigid->drag = kFrozenDrag;
      }
      if (pause && pause->mobileControlls) pause->mobileControlls->setActive(false);
    }
  } else {
    if (sign) sign->setActive(false);
    if (image) image->setFillAmount(0);
    if (car) {
      car->canControll = true;
      // Only undo our own freeze: while controllable the car's controller sets its drag
      // (higher at top speed) before this step runs, and that value should hold.
      if (car->rigid && car->rigid->drag >= kFrozenDrag) car->rigid->drag = kFreeDrag;
    }
    if (pause && pause->mobileControlls && pause->usesMobileControls())
      pause->mobileControlls->setActive(true);
  }
}

platform::Routine Success::Completedpanel() {
  if (loadingPsign) loadingPsign->setActive(false);
  co_await platform::WaitSeconds(7);
  // The panel belongs to a scored attempt only: a failure after the sign filled (time up
  // before the check) shows the failed panel alone.
  co_await platform::WaitUntil([this] {
    ParkingManager* m = manager.get();
    return !m || m->ended();
  });
  ParkingManager* m = manager.get();
  if (!m || m->outcome() != ParkingManager::Outcome::Scored) co_return;
  showLevelAds();
  if (Completepanel) Completepanel->setActive(true);
  for (auto& p : particles)
    if (p)
      if (auto* source = p->getComponent<platform::AudioSource>()) source->stop();
}

bool Success::leave() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

void Success::Continue() {
  if (!leave()) return;
  hideRectBanner();
  if (LoadingTXT) LoadingTXT->text = "Loading...";
  writeInt(*this, keys::kLevelId, currentLevelId(*this) + 1);
  leaveTo(*this, scene().name());
}

void Success::Retry() {
  if (!leave()) return;
  hideRectBanner();
  if (LoadingTXT) LoadingTXT->text = "Loading...";
  leaveTo(*this, scene().name());
}

void Success::Exit() {
  if (!leave()) return;
  if (LoadingTXT) LoadingTXT->text = "Loading...";
  leaveTo(*this, garageName);
  hideRectBanner();
}

void Success::ActiveHelper() {
  ParkingManager* m = manager ? manager.get() : ParkingManager::instance.get();
  if (m && m->Helper) m->Helper->setActive(!m->Helper->activeSelf());
}

}  // namespace carpark

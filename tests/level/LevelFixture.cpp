/*
 * Builds a complete parking level in code and returns raw pointers into it. loadLevel hands
 * loadScene a build function, which creates the objects and wires their components; it then runs
 * one frame and finds the results again by name or path, so a name changed in the build must also
 * change in the lookups. The scene owns what a LevelRig points to, so a test that loads again
 * needs the new rig. After that a test moves the car with placeCar and runs frames, or sets the
 * bay flags directly with setParked.
 */
#include "LevelFixture.h"

#include "ads/AdsManagerWrapper.h"
#include "game/GameSetup.h"
#include "level/ParkingTrigger.h"
#include "level/TimeDown.h"
#include "level/TriggerFrontBack.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace leveltest {

using platform::SceneObject;

LevelTest::LevelTest() {
  carpark::GameConfig config;
  carpark::setupSceneData(engine(), config);
  // Keeps a plain pointer to the store that provide() returned, so values a test writes through
  // store() are the ones the level's components read.
  store_ = &engine().provide(platform::PreferenceStore::inMemory());
  // The pause switch is process-wide: no test inherits another's paused sound.
  platform::AudioListener::setPaused(false);
}

void LevelTest::loadScene(const std::string& name, std::function<void(platform::Scene&)> build) {
  engine().registerScene(name, std::move(build));
  // A gtest ASSERT needs a function returning void and leaves only that function, which is why
  // loading is split from loadLevel, which returns a rig.
  ASSERT_TRUE(engine().loadSceneNow(name));
}

namespace {

platform::Text* label(platform::Scene& s, const std::string& name, SceneObject* parent) {
  return &s.createObject(name, parent).addComponent<platform::Text>();
}

void addTrigger(SceneObject& o, platform::Vec3 size) {
  auto& box = o.addComponent<platform::BoxCollider>();
  box.size = size;
  box.isTrigger = true;
}

}  // namespace

LevelRig LevelTest::loadLevel(const LevelOptions& options,
                              std::function<void(platform::Scene&)> extra) {
  // Must find the assets: the build function dereferences this pointer for the crash clip without
  // a check.
  auto* assets = engine().find<platform::Assets>();
  // Options and extra are captured by value because the build function is moved into the engine's
  // registry and must not refer to this call's arguments.
  loadScene("Level", [options, assets, extra](platform::Scene& s) {
    if (options.ads) s.createObject("Ads").addComponent<carpark::AdsManagerWrapper>();

    SceneObject& car = s.createObject("Car");
    car.setTag("Player");
    // At z = 30 the 4 m long body spans 28 to 32, far from the bay, whose volumes end at 2.1. No
    // bay flag is therefore set by the first frame.
    car.transform().setPosition({0, 0.5f, 30});
    auto& body = car.addComponent<platform::RigidBody>();
    body.mass = 1200;
    // The fixture builds no floor, so with gravity the car would drop away from the height at
    // which the bay volumes sit.
    body.useGravity = false;
    car.addComponent<platform::BoxCollider>().size = {1.8f, 1.0f, 4.0f};
    SceneObject& front = s.createObject("FrontMarker", &car);
    front.setTag("Front");
    // With the car at the origin this marker spans z = 1.75 to 2.05, inside the front volume's 1.6
    // to 2.1. Moving either one means checking the other.
    front.transform().setLocalPosition({0, 0.2f, 1.9f});
    front.addComponent<platform::BoxCollider>().size = {0.4f, 0.3f, 0.3f};
    SceneObject& back = s.createObject("BackMarker", &car);
    back.setTag("Back");
    back.transform().setLocalPosition({0, 0.2f, -1.8f});
    back.addComponent<platform::BoxCollider>().size = {0.4f, 0.3f, 0.3f};

    SceneObject& canvas = s.createObject("Canvas");
    SceneObject& controller = s.createObject("Controller", &canvas);
    SceneObject& failed = s.createObject("FailedMenu", &canvas);
    // The result panels start inactive, so a test that finds one active knows the level switched
    // it on.
    failed.setActive(false);
    SceneObject& helper = s.createObject("Helper", &canvas);
    helper.setActive(false);
    SceneObject& complete = s.createObject("Completepanel", &canvas);
    complete.setActive(false);
    SceneObject* stars[3];
    for (int i = 0; i < 3; ++i) {
      stars[i] = &s.createObject("star" + std::to_string(i + 1), &complete);
      stars[i]->setActive(false);
    }

    SceneObject& managerObject = s.createObject("Manager");
    managerObject.setTag("Manager");
    // Created before the bay, because each of the bay's triggers needs a pointer to this manager.
    auto& m = managerObject.addComponent<carpark::ParkingManager>();
    m.Controller = &controller;
    m.FailedMenu = &failed;
    m.Helper = &helper;
    m.star1 = stars[0];
    m.star2 = stars[1];
    m.star3 = stars[2];
    m.CollistionCountText = label(s, "Count", &controller);
    m.FinishScoreText = label(s, "Score", &complete);
    m.bestTime = label(s, "Best", &complete);
    m.currentTime = label(s, "Current", &complete);
    m._text = label(s, "Clock", &controller);
    m.timeLimit = options.timeLimit;
    m.minutes = options.minutes;
    m.seconds = options.seconds;
    m.clipLost = assets->get<platform::AudioClip>("Crash");
    auto& alarm = s.createObject("Alarm", &managerObject).addComponent<platform::AudioSource>();
    // Keeps the alarm silent until something starts it; otherwise a test could not tell a
    // triggered alarm from one playing since the load.
    alarm.playOnAwake = false;
    alarm.clip = assets->get<platform::AudioClip>("Crash");
    m.AlarmSound = &alarm;
    if (options.countdownLabel) {
      auto& td = managerObject.addComponent<carpark::TimeDown>();
      // Has its own label but the same starting time as the manager, so the two clocks do not
      // write over each other's text.
      td._text = label(s, "ShortClock", &controller);
      td.minutes = options.minutes;
      td.seconds = options.seconds;
    }

    // The bay: corners 1..4, the front volume at +z, the back one at -z.
    SceneObject& bay = s.createObject("Bay");
    // Corners 1 and 2 are at +z and 3 and 4 at -z, left before right. A centred car reaches x =
    // 0.9 and z = 2 on either side, so its body overlaps all four.
    const platform::Vec3 corners[4] = {
        {-0.8f, 0.5f, 1.8f}, {0.8f, 0.5f, 1.8f}, {-0.8f, 0.5f, -1.8f}, {0.8f, 0.5f, -1.8f}};
    for (int i = 0; i < 4; ++i) {
      SceneObject& c = s.createObject("Corner" + std::to_string(i + 1), &bay);
      c.transform().setPosition(corners[i]);
      addTrigger(c, {0.3f, 1.5f, 0.3f});
      auto& t = c.addComponent<carpark::ParkingTrigger>();
      // Numbering starts at 1, while the loop index starts at 0.
      t.tNum = i + 1;
      t.tManager = &m;
    }
    for (int i = 0; i < 2; ++i) {
      SceneObject& z = s.createObject(i == 0 ? "FrontZone" : "BackZone", &bay);
      // The height matches the markers: the car's 0.5 plus their local 0.2 gives 0.7.
      z.transform().setPosition({0, 0.7f, i == 0 ? 1.85f : -1.85f});
      addTrigger(z, {1.2f, 1.0f, 0.5f});
      auto& t = z.addComponent<carpark::TriggerFrontBack>();
      t.manager = &m;
      t.triggerType = i == 0 ? carpark::TriggerType::Front : carpark::TriggerType::Back;
    }

    if (options.panels) {
      SceneObject& sign = s.createObject("Psign", &canvas);
      auto& image = sign.addComponent<platform::Image>();
      image.type = platform::ImageType::Filled;
      image.setFillAmount(0);
      sign.setActive(false);
      SceneObject& next = s.createObject("Next", &complete);
      SceneObject& particle = s.createObject("Confetti", &canvas);
      particle.addComponent<platform::AudioSource>().playOnAwake = false;
      particle.setActive(false);
      auto& success = s.createObject("Success", &canvas).addComponent<carpark::Success>();
      success.loadingPsign = &sign;
      success.Completepanel = &complete;
      success.Next_BUtton = &next;
      success.particles = {&particle};
      success.LoadingTXT = label(s, "Loading", &canvas);

      SceneObject& pauseObject = s.createObject("Pause", &canvas);
      SceneObject& pauseMenu = s.createObject("PauseMenu", &canvas);
      pauseMenu.setActive(false);
      SceneObject& fade = s.createObject("Fade", &canvas);
      auto& pause = pauseObject.addComponent<carpark::PauseMen>();
      pause.PauseMenu = &pauseMenu;
      // The same object as the manager's Controller, so the pause component and the manager act on
      // one set of controls; the rig's controls and controller are equal for that reason.
      pause.mobileControlls = &controller;
      pause.startFade = &fade;
      pause.LoadingText = label(s, "PleaseWait", &canvas);
    }
    // Runs last so that it can look up anything built above, as the checkpoint tests do to hang
    // indicators on "Car".
    if (extra) extra(s);
  });
  frames(1);
  LevelRig r;
  r.car = scene().find("Car");
  r.body = r.car->getComponent<platform::RigidBody>();
  r.managerObject = scene().find("Manager");
  r.manager = r.managerObject->getComponent<carpark::ParkingManager>();
  // Passing true lets the lookup return inactive objects, which these panels are at the start.
  r.failedMenu = scene().find("/Canvas/FailedMenu", true);
  r.controller = scene().find("/Canvas/Controller", true);
  r.helper = scene().find("/Canvas/Helper", true);
  r.completePanel = scene().find("/Canvas/Completepanel", true);
  r.star1 = scene().find("/Canvas/Completepanel/star1", true);
  r.star2 = scene().find("/Canvas/Completepanel/star2", true);
  r.star3 = scene().find("/Canvas/Completepanel/star3", true);
  r.countText = r.manager->CollistionCountText.get();
  r.scoreText = r.manager->FinishScoreText.get();
  r.bestTime = r.manager->bestTime.get();
  r.currentTime = r.manager->currentTime.get();
  r.clock = r.manager->_text.get();
  // Without panels these fields keep their null defaults, controls included, even though
  // controller is set.
  if (options.panels) {
    r.success = scene().find("/Canvas/Success")->getComponent<carpark::Success>();
    r.nextButton = scene().find("/Canvas/Completepanel/Next", true);
    r.sign = scene().find("/Canvas/Psign", true);
    r.particle = scene().find("/Canvas/Confetti", true);
    r.pause = scene().find("/Canvas/Pause")->getComponent<carpark::PauseMen>();
    r.pauseMenu = scene().find("/Canvas/PauseMenu", true);
    r.controls = r.controller;
    r.fade = scene().find("/Canvas/Fade", true);
  }
  return r;
}

// Runs no frame itself, so the bay reacts only once the test advances the engine. Clearing the
// velocity stops earlier motion from carrying the car off its new place. Reversed at z = 0, the
// front marker lands at z = -1.9, inside the back volume, and the back marker at 1.8, inside the
// front one.
void LevelTest::placeCar(const LevelRig& rig, float z, bool reversed) {
  rig.car->transform().setPosition({0, 0.5f, z});
  rig.car->transform().setRotation(platform::Quat::euler(0, reversed ? 180.0f : 0.0f, 0));
  rig.body->setVelocity({0, 0, 0});
}

// Writes the flags without moving the car or running physics, so the manager's rules can be tested
// with the car still outside the bay.
void LevelTest::setParked(carpark::ParkingManager& m, bool parked) {
  m.t0 = m.t1 = m.t2 = m.t3 = m.tFront = m.tBack = parked;
}

}  // namespace leveltest

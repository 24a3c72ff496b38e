/*
 * Checks the sounds of a car: the looping engine, the separate gear source, the crash sound and
 * the silence in garage scenes. Each test loads a fresh rig and mostly calls the audio component's
 * handlers directly, so revs and impact speeds are exact inputs and not results of driving.
 */
#include "VehicleFixture.h"
#include "platform/physics/Contact.h"

using namespace vehicletest;

namespace {

platform::Contact impact(float speed) {
  platform::Contact c;
  c.relativeVelocity = {0, 0, -speed};
  return c;
}

}  // namespace

TEST_F(VehicleTest, EnginePlaysLoopingAndAGearSourceIsAddedAfterIt) {
  Rig r = loadRig();
  EXPECT_TRUE(r.engineSource->isPlaying());
  EXPECT_TRUE(r.engineSource->loop);
  EXPECT_EQ(r.audio->audioSource.get(), r.engineSource);
  ASSERT_TRUE(r.audio->gearSource);
  auto sources = r.car->getComponents<platform::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[1], r.audio->gearSource.get());
  EXPECT_FALSE(r.audio->gearSource->loop);
  EXPECT_FALSE(r.audio->gearSource->isPlaying());
  EXPECT_EQ(r.audio->gearSource->spatialBlend, 0);
  r.audio->ChangeGear();
  EXPECT_TRUE(r.audio->gearSource->isPlaying());
}

TEST_F(VehicleTest, EnginePitchFollowsRevs) {
  Rig r = loadRig();
  struct Case {
    float revs, pitch;
  };
  for (Case c :
       {Case{0, 0.4343f}, Case{0.5f, (0.4343f + 1.7f) / 2}, Case{1, 1.7f}, Case{1.5f, 1.7f}}) {
    // Calling onFrame() directly leaves no frame in which the controller could replace the revs
    // just set. Pitch runs linearly from 0.4343 to 1.7, so 0.5 gives 1.06715, and 1.5 is held at
    // 1.7.
    r.controller->Revs = c.revs;
    r.audio->onFrame();
    EXPECT_FLOAT_EQ(r.engineSource->pitch, c.pitch) << c.revs;
  }
}

TEST_F(VehicleTest, CrashSoundOnlyAboveTheCrashSpeedAndNotOverItself) {
  Rig r = loadRig();
  // The threshold is exclusive: exactly 10 stays silent and 10.1 plays.
  r.audio->onContact(impact(10));
  EXPECT_FALSE(r.crash->isPlaying());
  r.audio->onContact(impact(10.1f));
  EXPECT_TRUE(r.crash->isPlaying());
  frames(10);
  const double into = r.crash->playbackTime();
  EXPECT_GT(into, 0);
  r.audio->onContact(impact(30));
  EXPECT_EQ(r.crash->playbackTime(), into) << "a second impact does not restart it";
}

TEST_F(VehicleTest, GarageScenesAreSilent) {
  struct Case {
    const char* scene;
    bool silent;
  };
  for (Case c : {Case{"Garage", true}, Case{"NightGarage2", true}, Case{"TestLot", false}}) {
    Rig r = loadRig(c.scene);
    EXPECT_EQ(r.engineSource->isPlaying(), !c.silent) << c.scene;
    // A disabled component gets no contacts, so no crash sound either.
    EXPECT_EQ(r.audio->enabled(), !c.silent) << c.scene;
    frames(5);
    EXPECT_EQ(r.engineSource->isPlaying(), !c.silent) << c.scene;
  }
}

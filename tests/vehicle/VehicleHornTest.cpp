/*
 * Checks that VehicleHorn finds its audio source by itself and switches it on and off without
 * restarting it. The lookup happens during the first frame, so a test steps one frame before it
 * presses the horn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "support/World.h"
#include "vehicle/VehicleHorn.h"

using namespace carpark;

namespace {

struct Horn : ::testing::Test {
  testsupport::World world;
  platform::AudioSource* source = nullptr;
  VehicleHorn* horn = nullptr;
  // No frame runs here, so a test can still see the horn before its lookup. The source loops so
  // that it keeps sounding between two presses.
  void SetUp() override {
    source = &world.create("HornSource").addComponent<platform::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->clip =
        std::make_shared<platform::AudioClip>("Horn", 8000, std::vector<float>(8000, 0.1f));
    horn = &world.create("Controls").addComponent<VehicleHorn>();
  }
};

}  // namespace

TEST_F(Horn, FindsItsSourceAtTheEndOfTheFirstFrame) {
  EXPECT_EQ(horn->hornSource.get(), nullptr);
  world.frames(1);
  EXPECT_EQ(horn->hornSource.get(), source);
}

TEST_F(Horn, StartsOnceAndIsNotRestarted) {
  world.frames(1);
  horn->HornOn();
  ASSERT_TRUE(source->isPlaying());
  ASSERT_EQ(source->voices().size(), 1u);
  // The count alone would not reveal a restart, which could also leave one voice; an unchanged id
  // does.
  const uint64_t voice = source->voices()[0].id;
  world.frames(5);
  horn->HornOn();
  ASSERT_EQ(source->voices().size(), 1u);
  EXPECT_EQ(source->voices()[0].id, voice);
  horn->HornOff();
  EXPECT_FALSE(source->isPlaying());
  horn->HornOff();  // silent already: nothing happens
  EXPECT_FALSE(source->isPlaying());
}

TEST(VehicleHorn, WithoutAHornSourceTheButtonsDoNothing) {
  testsupport::World world;
  auto& horn = world.create("Controls").addComponent<VehicleHorn>();
  world.frames(1);
  EXPECT_TRUE(world.log().contains("HornSource"));
  horn.HornOn();
  horn.HornOff();
}

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "camera/CameraManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "state/Keys.h"
#include "support/World.h"
#include "vehicle/ControllSelection.h"
#include "vehicle/InputSystem.h"
#include "vehicle/KeyboardOverlay.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleController2017.h"
#include "vehicle/VehicleHorn.h"

using namespace carpark;
using platform::Key;

namespace {

// The gameplay scene's control object (input, horn, two cameras) with both overlay
// panels, a wheel, a bare car, and input and a store the test writes directly. Keys are
// set inside a frame's input step: press() begins the frame's input, then runs it.
struct Controls : ::testing::Test {
  testsupport::World world;
  platform::Input* input = nullptr;
  platform::PreferenceStore* store = nullptr;
  platform::SceneObject* wheelPanel = nullptr;
  platform::SceneObject* arrowPanel = nullptr;
  SteeringWheel* wheel = nullptr;
  VehicleController2017* car = nullptr;
  InputSystem* sys = nullptr;
  CameraManager* cams = nullptr;

  void SetUp() override {
    input = &world.engine().provide(std::make_unique<platform::Input>());
    store = &world.engine().provide(platform::PreferenceStore::inMemory());
  }
  /// Builds the scene and runs its first frame (the car is found at its end).
  void start(InputType type = InputType::Mobile) {
    wheelPanel = &world.create("WheelPanel");
    arrowPanel = &world.create("ArrowPanel");
    wheel = &world.create("Wheel", wheelPanel).addComponent<SteeringWheel>();
    car = &world.create("Car").addComponent<VehicleController2017>();
    world.create("Cam0").addComponent<platform::Camera>();
    world.create("Cam1").addComponent<platform::Camera>();
    platform::SceneObject& controls = world.create("Controls");
    sys = &controls.addComponent<InputSystem>();
    cams = &controls.addComponent<CameraManager>();
    cams->camerasName = {"Cam0", "Cam1"};
    controls.addComponent<VehicleHorn>();
    sys->controllType = type;
    sys->steeringWheel = wheel;
    sys->sWheel = wheelPanel;
    sys->arrowKeys = arrowPanel;
    frame();
  }
  void frame() {
    input->beginFrame(1.0f / 60.0f);
    world.frames(1);
  }
  void press(Key key, bool down = true) {
    input->beginFrame(1.0f / 60.0f);
    input->setKey(key, down);
    world.frames(1);
  }
};

}  // namespace

TEST_F(Controls, ControlTypePicksTheSteeringAndThePanels) {
  struct Case {
    bool stored;
    int type;
    bool wheelShown, arrowsShown, wheelSteers, tiltSteers;
  };
  const Case cases[] = {
      {false, 0, true, false, true, false},  // never chosen: the wheel
      {true, 0, true, false, true, false},  {true, 1, false, true, false, false},
      {true, 3, false, false, false, true}, {true, 2, true, true, false, false},
  };
  for (const Case& c : cases) {
    testsupport::World w;
    auto& s = w.engine().provide(platform::PreferenceStore::inMemory());
    if (c.stored) s.setInt(keys::kControlType, c.type);
    platform::SceneObject& wp = w.create("WheelPanel");
    platform::SceneObject& ap = w.create("ArrowPanel");
    auto& in = w.create("Controls").addComponent<InputSystem>();
    in.sWheel = &wp;
    in.arrowKeys = &ap;
    w.frames(1);
    EXPECT_EQ(wp.activeSelf(), c.wheelShown) << c.type;
    EXPECT_EQ(ap.activeSelf(), c.arrowsShown) << c.type;
    EXPECT_EQ(in.sWheelControl, c.wheelSteers) << c.type;
    EXPECT_EQ(in.accelInput, c.tiltSteers) << c.type;
  }
}

TEST_F(Controls, TheCarGetsTheIntentEveryFrameOnceFound) {
  start();
  EXPECT_EQ(sys->controller.get(), car);
  EXPECT_EQ(sys->hornComponent.get(), sys->object().getComponent<VehicleHorn>());
  EXPECT_EQ(sys->camManager.get(), cams);
  sys->Throttle();
  sys->Steer(false);
  sys->Brake(true);
  store->setInt(keys::kControlType, 1);  // read once per scene: no effect now
  frame();
  // The wheel steers (type 0) and overwrites the arrow's -1 with its own 0.
  EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
  EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
  EXPECT_TRUE(car->handBrake);
  wheel->wheelAngle = 100;
  wheel->wheelBeingHeld = true;
  frame();
  EXPECT_FLOAT_EQ(car->steerInput, 0.5f);
}

TEST_F(Controls, NothingIsSentBeforeTheCarIsFound) {
  testsupport::World w;
  w.engine().provide(std::make_unique<platform::Input>());
  auto& in = w.create("Controls").addComponent<InputSystem>();
  in.autoSwitch = true;
  in.Throttle();
  w.frames(3);  // no car at all: no crash, nothing to drive
  EXPECT_EQ(in.controllType, InputType::Mobile);
  EXPECT_EQ(in.controller.get(), nullptr);
}

TEST_F(Controls, TiltSteersOnlyBeyondItsDeadBand) {
  store->setInt(keys::kControlType, 3);
  start();
  struct Case {
    float tilt;
    float steer;
  };
  // Each reading follows the one before: inside the band the last value stays.
  const Case cases[] = {{0.2f, 0.0f},     {0.21f, 0.21f}, {0.1f, 0.21f}, {-0.2f, 0.21f},
                        {-0.25f, -0.25f}, {1.3f, 1.3f},   {0.0f, 1.3f}};
  for (const Case& c : cases) {
    input->setTilt(c.tilt);
    frame();
    // The car gets the steer on the input grid.
    EXPECT_NEAR(car->steerInput, c.steer, 0.5f / DriverInput::kSteps) << c.tilt;
  }
}

TEST_F(Controls, PedalInReverseSendsMinusOneUntilReleased) {
  start();
  sys->ToggleReversing();
  sys->Throttle();
  frame();
  EXPECT_FLOAT_EQ(car->throttleInput, -1.0f);
  sys->ThrottleRelease();
  frame();
  EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
}

TEST_F(Controls, ReleaseMethodsActOnlyInMobileMode) {
  for (InputType type : {InputType::Mobile, InputType::Keyboard}) {
    InputSystem in;
    in.controllType = type;
    in.Throttle();
    in.Steer(true);
    in.ThrottleRelease();
    in.SteerRelease();
    const bool reset = type == InputType::Mobile;
    EXPECT_FLOAT_EQ(in.motorInput, reset ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(in.steerInput, reset ? 0.0f : 1.0f);
  }
}

TEST_F(Controls, KeyboardOverridesTheWheelAndTilt) {
  store->setInt(keys::kControlType, 0);
  start(InputType::Keyboard);
  sys->accelInput = true;  // tilt and wheel both on: the keys still win
  input->setTilt(0.9f);
  wheel->wheelAngle = 200;
  wheel->wheelBeingHeld = true;
  sys->Throttle();  // the on-screen pedal is overwritten by the keys
  frame();
  EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
  EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
  press(Key::RightArrow);
  EXPECT_GT(car->steerInput, 0.0f);
  EXPECT_LT(car->steerInput, 0.1f);  // keys ease in
}

TEST_F(Controls, KeyboardDrivesReversesBrakesAndSwitchesCameras) {
  auto on = std::make_shared<platform::Texture>();
  auto off = std::make_shared<platform::Texture>();
  start(InputType::Keyboard);
  auto& picture = world.create("Selector").addComponent<platform::Image>();
  sys->reverseImage = &picture;
  sys->reverseOnSprite = on;
  sys->reverseOffSprite = off;

  press(Key::UpArrow);
  EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
  EXPECT_FALSE(car->handBrake);
  press(Key::R);
  EXPECT_TRUE(sys->reversing);
  EXPECT_EQ(picture.sprite, on);
  frame();  // the pedal was read before the selector flipped
  EXPECT_FLOAT_EQ(car->throttleInput, -1.0f);
  press(Key::R, false);
  press(Key::R);
  EXPECT_FALSE(sys->reversing);
  EXPECT_EQ(picture.sprite, off);
  press(Key::UpArrow, false);
  EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);  // the axis eases out
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
  press(Key::Space);
  EXPECT_TRUE(car->handBrake);
  press(Key::Space, false);
  EXPECT_FALSE(car->handBrake);

  EXPECT_EQ(cams->CameraID, 0);
  press(Key::C);
  EXPECT_EQ(cams->CameraID, 1);
  frame();  // held, not pressed again
  EXPECT_EQ(cams->CameraID, 1);
}

TEST_F(Controls, KeyboardSoundsTheHorn) {
  auto& source = world.create("HornSource").addComponent<platform::AudioSource>();
  source.playOnAwake = false;
  source.loop = true;
  source.clip = std::make_shared<platform::AudioClip>("Horn", 8000, std::vector<float>(800, 0.1f));
  start(InputType::Keyboard);
  press(Key::H);
  ASSERT_TRUE(source.isPlaying());
  const uint64_t voice = source.voices()[0].id;
  frame();  // held: HornOn every frame, never a restart
  EXPECT_EQ(source.voices()[0].id, voice);
  press(Key::H, false);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Controls, DownArrowIsTheHandbrake) {
  start(InputType::Keyboard);
  press(Key::DownArrow);
  EXPECT_TRUE(car->handBrake);
  EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
}

TEST(ControllSelection, StoresTheChoiceAndClosesThePanel) {
  testsupport::World world;
  auto& store = world.engine().provide(platform::PreferenceStore::inMemory());
  platform::SceneObject& panel = world.create("Panel");
  auto& sel = panel.addComponent<ControllSelection>();
  sel.SelectControl(3);
  EXPECT_EQ(store.getInt(keys::kControlType), 3);
  sel.SetFalse(&panel);
  EXPECT_FALSE(panel.activeSelf());
  sel.SetFalse(nullptr);  // an unwired button does nothing
}

TEST_F(Controls, InMobileModeTheKeysWorkTheOnScreenControls) {
  start(InputType::Mobile);
  sys->object().addComponent<KeyboardOverlay>();
  frame();
  // Added after the input component, the overlay's presses reach the car a frame later
  // (scenes list it first).
  press(Key::UpArrow);
  frame();
  EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
  press(Key::RightArrow);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 200.0f);  // the keys turned the wheel to full lock
  EXPECT_FLOAT_EQ(car->steerInput, 1.0f);
  press(Key::RightArrow, false);
  press(Key::UpArrow, false);
  frame();
  EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);  // released at once: no easing of pedals
  for (int i = 0; i < 70; ++i) frame();
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);  // and the wheel centred by itself
  // The on-screen pedal is not overruled by a key that is merely up.
  sys->Throttle();
  frame();
  EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
  sys->ThrottleRelease();
  press(Key::R);
  EXPECT_TRUE(sys->reversing);
  press(Key::C);
  EXPECT_EQ(cams->CameraID, 1);
}

/*
 * Runs the phone's clock and menu components in small code scenes. The clock is driven by frames
 * and read back through its text objects, while the menu's methods are called directly and judged
 * by what they do to an object or to the active scene.
 */
#include "menu/PhoneTime.h"

#include "MenuFixture.h"
#include "menu/PhoneMenu.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

using namespace menutest;

TEST_F(MenuTest, PhoneClockShowsTheLocalTimeEveryFrame) {
  std::tm fake{};
  fake.tm_year = 126;
  fake.tm_mon = 0;
  fake.tm_mday = 2;
  fake.tm_hour = 9;
  fake.tm_min = 5;
  // The time is captured by reference, so changing it after the load shows on the next frame.
  loadScene("Phone", [&fake](platform::Scene& s) {
    auto& clock = s.createObject("Clock").addComponent<carpark::PhoneTime>();
    clock.timeTXT = &s.createObject("Time").addComponent<platform::Text>();
    clock.dateTXT = &s.createObject("Date").addComponent<platform::Text>();
    clock.clock = [&fake] { return fake; };
  });
  frames(1);
  // Looks the object up on each call, so it reads the text as it is now.
  auto text = [&](const char* name) {
    return scene().find(name)->getComponent<platform::Text>()->text;
  };
  EXPECT_EQ(text("Time"), "9 : 5");
  EXPECT_EQ(text("Date"), "1/2/2026 12:00:00 AM");
  fake.tm_hour = 0;
  fake.tm_min = 0;
  frames(1);
  EXPECT_EQ(text("Time"), "0 : 0");
}

TEST_F(MenuTest, PhoneClockWithoutAFakeReadsTheRealClock) {
  loadScene("Phone", [](platform::Scene& s) {
    // Neither a clock function nor a date text is set: the component must fall back to the local
    // time and do without the date.
    auto& clock = s.createObject("Clock").addComponent<carpark::PhoneTime>();
    clock.timeTXT = &s.createObject("Time").addComponent<platform::Text>();
  });
  frames(1);
  const std::tm now = carpark::localTimeNow();
  // Only the part before the first space is compared, so "9 : 5" gives "9".
  const std::string shown = scene().find("Time")->getComponent<platform::Text>()->text;
  // The minute may turn between the frame and this line.
  EXPECT_EQ(shown.substr(0, shown.find(' ')), std::to_string(now.tm_hour));
}

TEST_F(MenuTest, PhoneMenuSwitchesPanelsAndScenes) {
  engine().registerScene("Garage", [](platform::Scene& s) { s.createObject("Stage"); });
  loadScene("Phone", [](platform::Scene& s) {
    s.createObject("Menu").addComponent<carpark::PhoneMenu>();
    s.createObject("Apps").setActive(false);
  });
  auto& menu = *scene().find("Menu")->getComponent<carpark::PhoneMenu>();
  // Apps starts inactive, hence the extra argument to find it.
  platform::SceneObject* apps = scene().find("Apps", true);
  menu.SetTrue(apps);
  EXPECT_TRUE(apps->activeSelf());
  menu.ToggleObject(apps);
  EXPECT_FALSE(apps->activeSelf());
  // The scene is checked only after a frame has run.
  menu.LoadLevel("Garage");
  frames(1);
  EXPECT_EQ(scene().name(), "Garage");
}

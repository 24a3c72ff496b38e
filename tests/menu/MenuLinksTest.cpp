// The menus' link buttons reach the system browser through the checked opener: the mode
// menu's rate, privacy and more-games links, and the garage menu's OpenURL with whatever a
// button passes; anything but an http or https address never reaches the launcher.
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menu/MainUtility.h"
#include "menu/Mainmenu1.h"
#include "platform/app/LinkOpener.h"
#include "platform/core/SceneObject.h"

using namespace menutest;

class MenuLinksTest : public MenuTest {
 protected:
  MenuLinksTest() {
    engine().provide(
        std::make_unique<platform::LinkOpener>([this](const std::vector<std::string>& argv) {
          launched_.push_back(argv.back());
          return true;
        }));
  }
  std::vector<std::string> launched_;
};

TEST_F(MenuLinksTest, ModeMenuLinksOpenTheirAddresses) {
  loadScene("ModeMenu", [](platform::Scene& s) {
    auto& m = s.createObject("Menu").addComponent<carpark::Mainmenu1>();
    m.rateUrl = "https://example.org/rate";
    m.privacyUrl = "https://example.org/privacy";
    m.moreGamesUrl = "http://example.org/games";
  });
  auto* menu = scene().find("Menu")->getComponent<carpark::Mainmenu1>();
  menu->Rateus();
  menu->privacy();
  menu->Moregames();
  EXPECT_EQ(launched_,
            (std::vector<std::string>{"https://example.org/rate", "https://example.org/privacy",
                                      "http://example.org/games"}));
}

TEST_F(MenuLinksTest, OpenUrlRefusesAnythingButAWebAddress) {
  loadScene("Garage", [](platform::Scene& s) {
    s.createObject("Menu").addComponent<carpark::MainUtility>();
  });
  auto* menu = scene().find("Menu")->getComponent<carpark::MainUtility>();
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "https://a b/", "--help",
                          "https://example.org/x; rm -rf ~"})
    menu->OpenURL(bad);
  EXPECT_TRUE(launched_.empty()) << launched_.front();
  menu->OpenURL("https://example.org/more");
  EXPECT_EQ(launched_, (std::vector<std::string>{"https://example.org/more"}));
}

// A headless run maps none of the window, sound and network libraries: they are loaded
// only by the runs that use them. Read from the process's own memory map, so a library
// pulled in by any route (linked, or loaded at run time) shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/remote/HttpTransport.h"
#include "support/TempDir.h"

namespace {

std::string mappedFiles() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str();
}

}  // namespace

TEST(LoadedLibraries, HeadlessMenusMapNoWindowSoundOrNetworkLibrary) {
  testsupport::TempDir dir;
  {
    platform::Engine engine;
    carpark::GameConfig config;
    config.dataDir = dir.path();
    config.headless = true;
    carpark::setupEngine(engine, config);
    for (const char* scene : {"Consent", "Garage"}) {
      ASSERT_TRUE(engine.loadSceneNow(scene)) << scene;
      for (int i = 0; i < 30; ++i) engine.frame();
    }
  }
  const std::string maps = mappedFiles();
  ASSERT_NE(maps.find("libsqlite3"), std::string::npos) << "the map lists what is linked";
  for (const char* library : {"libSDL2", "libopenal", "libasound", "libX11", "libcpp-httplib",
                              "libssl", "libcrypto", "libbrotli", "libcarpark_net"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped";

  // The first fetch loads the network module from beside the executable, and with it the
  // HTTP library.
  std::string error;
  ASSERT_NE(platform::remote::httpTransport(error), nullptr) << error;
  EXPECT_NE(mappedFiles().find("libcpp-httplib"), std::string::npos);
}

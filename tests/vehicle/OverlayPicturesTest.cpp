// The driving overlay's pictures: sized before they are painted, painted only when first
// read, and kept on disk so a later table reads its copy instead of painting again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/Assets.h"
#include "platform/data/GeneratedCache.h"
#include "platform/render/Texture.h"
#include "vehicle/OverlayPictures.h"

namespace fs = std::filesystem;
using platform::Texture;

TEST(OverlayPictures, SizedAtOncePaintedWhenReadAndKeptOnDisk) {
  const fs::path dir = testing::TempDir() + "overlay_pictures_cache";
  fs::remove_all(dir);
  const char* names[] = {"WheelPicture", "ArrowLeft",  "ArrowRight", "PedalGas",    "PedalBrake",
                         "GearDrive",    "GearReverse", "HornButton", "CameraButton"};
  std::vector<uint8_t> wheel;
  {
    platform::Assets assets;
    carpark::installDriverOverlayPictures(assets);
    assets.setCacheDir(dir);
    for (const char* n : names) {
      SCOPED_TRACE(n);
      auto t = assets.get<Texture>(n);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->name(), n);
      EXPECT_FALSE(t->ready());
      EXPECT_GT(t->width(), 0);
      EXPECT_EQ(t->width(), t->height());
      const auto& px = t->pixels();
      ASSERT_EQ(px.size(), static_cast<size_t>(t->width()) * t->height() * 4);
      bool opaque = false;
      for (size_t i = 3; i < px.size(); i += 4) opaque = opaque || px[i] == 255;
      EXPECT_TRUE(opaque);  // something was painted
    }
    wheel = assets.get<Texture>("WheelPicture")->pixels();
  }
  const fs::path file = platform::generatedCacheFile(dir, "pictures", "WheelPicture", 1);
  ASSERT_EQ(platform::readGenerated(file), wheel);

  // A later table reads the copy: shown by a copy doctored to all white.
  std::vector<uint8_t> white(wheel.size(), 255);
  ASSERT_TRUE(platform::writeGenerated(file, white));
  {
    platform::Assets assets;
    carpark::installDriverOverlayPictures(assets);
    assets.setCacheDir(dir);
    EXPECT_EQ(assets.get<Texture>("WheelPicture")->pixels(), white);
  }
  fs::remove_all(dir);
}

#include <gtest/gtest.h>

#include <string>

#include "platform/storage/ExternalStorage.h"
#include "platform/storage/PictureDecoder.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace {

using platform::DecodedPicture;
using platform::decodePicture;

DecodedPicture decode(const std::vector<uint8_t>& bytes, const platform::PictureLimits& l = {}) {
  return decodePicture(bytes.data(), bytes.size(), l);
}

TEST(PictureDecoder, DecodesPngAndJpegToRgbaRows) {
  auto png = decode(testsupport::pngBytes(30, 15, 0x102030ffu));
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.width, 30);
  EXPECT_EQ(png.height, 15);
  ASSERT_EQ(png.rgba.size(), 30u * 15 * 4);
  EXPECT_EQ(png.rgba[0], 0x10);
  EXPECT_EQ(png.rgba[2], 0x30);
  EXPECT_EQ(png.rgba[3], 0xff);
  auto jpg = decode(testsupport::jpegBytes(64, 32, 0xc0c0c0ffu));
  ASSERT_TRUE(jpg.ok()) << jpg.error;
  EXPECT_EQ(jpg.width, 64);
  EXPECT_EQ(jpg.height, 32);
  EXPECT_NEAR(jpg.rgba[0], 0xc0, 4);
}

TEST(PictureDecoder, RefusesBadInputWithAReason) {
  auto png = testsupport::pngBytes(40, 40);
  auto jpg = testsupport::jpegBytes(40, 40);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'p', 'l', 'a', 't', 'e', '\n'}},
      {"truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"PNG header only", std::vector<uint8_t>(png.begin(), png.begin() + 33)},
      {"truncated JPEG", std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2)},
      {"20000x20000 PNG header", testsupport::pngHeaderClaiming(20000, 20000)},
      {"zero-size PNG header", testsupport::pngHeaderClaiming(0, 10)},
  };
  for (const auto& c : cases) {
    auto p = decode(c.bytes);
    EXPECT_FALSE(p.ok()) << c.what;
    EXPECT_FALSE(p.error.empty()) << c.what;
    EXPECT_TRUE(p.rgba.empty()) << c.what;
  }
}

TEST(PictureDecoder, LimitsOnFileSizeDimensionsAndMemory) {
  auto png = testsupport::pngBytes(100, 50);
  platform::PictureLimits l;
  l.maxWidth = 99;
  EXPECT_FALSE(decode(png, l).ok()) << "one pixel too wide";
  l.maxWidth = 100;
  EXPECT_TRUE(decode(png, l).ok());
  l.maxPixelBytes = 100 * 50 * 4 - 1;
  EXPECT_FALSE(decode(png, l).ok()) << "over the memory limit";
  platform::PictureLimits small;
  small.maxFileBytes = png.size() - 1;
  EXPECT_FALSE(decode(png, small).ok()) << "over the file-size limit";
}

TEST(PictureDecoder, LoadsAFileByPathWithAnyCharactersInItsName) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "my plate #1 100%.png";
  testsupport::writeFile(file, testsupport::pngBytes(8, 4));
  auto p = platform::loadPictureFile(file);
  EXPECT_TRUE(p.ok()) << p.error;
  EXPECT_FALSE(platform::loadPictureFile(dir.path() / "missing.png").ok());
  EXPECT_TRUE(platform::isPictureName("a.PNG"));
  EXPECT_TRUE(platform::isPictureName("b.jpeg"));
  EXPECT_FALSE(platform::isPictureName("notes.txt"));
}

TEST(ExternalStorage, MapsTheDeviceRootAndNothingElse) {
  platform::ExternalStorage storage("/home/p/.local/share/carpark/sdcard");
  EXPECT_EQ(storage.resolve("/mnt/sdcard/Tarvello/Plate/")->string(),
            "/home/p/.local/share/carpark/sdcard/Tarvello/Plate");
  EXPECT_EQ(storage.resolve("/mnt/sdcard")->string(), "/home/p/.local/share/carpark/sdcard");
  EXPECT_FALSE(storage.resolve("/etc/passwd"));
  EXPECT_FALSE(storage.resolve("/mnt/sdcard/../../etc"));
  EXPECT_FALSE(storage.resolve("/mnt/sdcardX/a"));
}

TEST(ExternalStorage, ListsFilesSortedAndCreatesFolders) {
  testsupport::TempDir dir;
  const auto folder = dir.path() / "a" / "b";
  EXPECT_FALSE(platform::ExternalStorage::folderExists(folder));
  EXPECT_TRUE(platform::ExternalStorage::listFiles(folder).empty());
  ASSERT_TRUE(platform::ExternalStorage::createFolder(folder));
  testsupport::writeFile(folder / "c.png", {1});
  testsupport::writeFile(folder / "a.txt", {1});
  std::filesystem::create_directory(folder / "sub");
  auto files = platform::ExternalStorage::listFiles(folder);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].filename(), "a.txt");
  EXPECT_EQ(files[1].filename(), "c.png");
  testsupport::writeFile(dir.path() / "file", {1});
  EXPECT_FALSE(platform::ExternalStorage::createFolder(dir.path() / "file" / "x"))
      << "a folder under a file cannot be made";
}

}  // namespace

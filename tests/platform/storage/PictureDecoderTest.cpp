/*
 * Feeds generated and stored picture bytes to the decoder and checks that they come out as
 * four-byte RGBA pixels or as a refusal with a reason. The size read from the header alone is held
 * against the full decode of the same bytes. A set of corpus files is then decoded one by one
 * while the process's peak memory is measured. The last tests cover the folders that pictures come
 * from: device paths mapped to a local root, and listing and creating folders in a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/storage/ExternalStorage.h"
#include "platform/storage/PictureDecoder.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace {

using platform::DecodedPicture;
using platform::decodePicture;

// An empty vector may give a null data(), so the "empty" cases can also reach the decoder with a
// null pointer and size 0.
DecodedPicture decode(const std::vector<uint8_t>& bytes, const platform::PictureLimits& l = {}) {
  return decodePicture(bytes.data(), bytes.size(), l);
}

// The colour is packed with red in the top byte, so 0x102030ff must give the bytes 10 20 30 ff.
// The exact size, 30 * 15 * 4 = 1800, shows that rows carry no padding.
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
  // JPEG is lossy, so the grey may come back a few steps off.
  EXPECT_NEAR(jpg.rgba[0], 0xc0, 4);
}

// The 33 bytes of "PNG header only" are the 8-byte signature and the 25-byte IHDR chunk: a valid
// size with no pixel data behind it. The 20000x20000 header would need 1.6 GB of RGBA, so it has
// to be refused on its claim.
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
    // A refusal must not hand out the rows that were decoded before the input broke off.
    EXPECT_TRUE(p.rgba.empty()) << c.what;
  }
}

// Limits are inclusive: a width of 100 passes with maxWidth 100. The pixel limit is then set to
// 19999, one byte less than the 100 * 50 * 4 = 20000 needed.
TEST(PictureDecoder, LimitsOnFileSizeDimensionsAndMemory) {
  auto png = testsupport::pngBytes(100, 50);
  platform::PictureLimits l;
  l.maxWidth = 99;
  EXPECT_FALSE(decode(png, l).ok()) << "one pixel too wide";
  l.maxWidth = 100;
  EXPECT_TRUE(decode(png, l).ok());
  l.maxPixelBytes = 100 * 50 * 4 - 1;
  EXPECT_FALSE(decode(png, l).ok()) << "over the memory limit";
  // Starts from default limits again, so that only the file size can cause the refusal.
  platform::PictureLimits small;
  small.maxFileBytes = png.size() - 1;
  EXPECT_FALSE(decode(png, small).ok()) << "over the file-size limit";
}

// The size from the header alone (models kept encoded until drawn): the same size and the
// same refusals of size and limits as a full decode, without decoding.
TEST(PictureDecoder, SizeFromTheHeaderAgreesWithTheDecoder) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int width, height;  // 0: refused
  } cases[] = {
      {"PNG", testsupport::pngBytes(30, 15), 30, 15},
      {"JPEG", testsupport::jpegBytes(64, 32), 64, 32},
      {"empty", {}, 0, 0},
      {"text", {'p', 'l', 'a', 't', 'e', '\n'}, 0, 0},
      {"JPEG start only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, 0, 0},
      {"20000x20000 PNG header", testsupport::pngHeaderClaiming(20000, 20000), 0, 0},
      {"zero-size PNG header", testsupport::pngHeaderClaiming(0, 10), 0, 0},
  };
  for (const auto& c : cases) {
    // Starting at -1 makes a size that was never written differ from the expected one.
    int w = -1, h = -1;
    std::string error;
    const bool ok = platform::pictureSize(c.bytes.data(), c.bytes.size(), {}, w, h, error);
    EXPECT_EQ(ok, c.width > 0) << c.what << ": " << error;
    if (c.width > 0) {
      EXPECT_EQ(w, c.width) << c.what;
      EXPECT_EQ(h, c.height) << c.what;
      // The full decode is the reference: a header size that differs from it would mislead a
      // caller that has not decoded yet.
      const DecodedPicture d = decode(c.bytes);
      EXPECT_EQ(d.width, w) << c.what;
      EXPECT_EQ(d.height, h) << c.what;
    } else {
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
  // The picture is 30 wide, one more than allowed, so the header check must apply the caller's
  // limits too.
  platform::PictureLimits narrow;
  narrow.maxWidth = 29;
  int w = 0, h = 0;
  std::string error;
  const auto png = testsupport::pngBytes(30, 15);
  EXPECT_FALSE(platform::pictureSize(png.data(), png.size(), narrow, w, h, error));
}

// Space, # and % have a meaning in URLs or format strings, so the path must be used literally. The
// suffix check ignores case.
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

// The process's resident-memory high-water mark in KiB, reset first when `reset`.
long peakResidentKb(bool reset) {
  // On Linux, writing 5 to clear_refs resets the peak to the current resident size. The stream is
  // a temporary, closed at the end of the statement, so the reset is done before status is read.
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  std::string line;
  // The number starts after the six characters of "VmHWM:"; stol skips the blanks before it and
  // stops at the unit.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Small files whose headers ask for far more than their pixels need (made by
// scripts/hostile-pictures). Each is refused, or decoded with its extra chunks skipped,
// without the decoder's memory growing past a bound that depends on the pixels alone.
TEST(PictureDecoder, HostilePicturesStayWithinTheirMemoryBound) {
  const std::filesystem::path dir = std::filesystem::path(CARPARK_SOURCE_DIR) / "fuzz/corpus/plate";
  const struct {
    const char* file;
    bool decodes;
    long maxGrowthKb;
  } cases[] = {
      // A 1x1 picture may cost no more than a few MiB, whatever its chunks claim.
      {"hostile-huge-zTXt.png", false, 4096},  {"hostile-huge-tEXt.png", false, 4096},
      {"hostile-huge-iTXt.png", false, 4096},  {"hostile-huge-pCAL.png", false, 4096},
      {"hostile-huge-sCAL.png", false, 4096},  {"hostile-huge-sPLT.png", false, 4096},
      {"hostile-huge-iCCP.png", false, 4096},  {"hostile-huge-eXIf.png", false, 4096},
      {"hostile-huge-prIv.png", false, 4096},  {"hostile-bomb-zTXt.png", true, 4096},
      {"hostile-bomb-iTXt.png", true, 4096},   {"hostile-bomb-iCCP.png", true, 4096},
      {"hostile-many-tEXt.png", true, 4096},   {"hostile-many-COM.jpg", false, 4096},
      {"hostile-many-APP2.jpg", false, 4096},
      // 4096x4096 is within the default limits: its whole-image state is allowed, but no
      // more than the pixel limit (64 MiB) twice over.
      {"hostile-progressive-4096.jpg", false, 2 * 65536 + 8192},
  };
  for (const auto& c : cases) {
    std::ifstream in(dir / c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    // The file is read before the mark is reset, so its own bytes belong to the starting value and
    // not to the growth.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The peak also catches memory that the decoder frees again before it returns, which a plain
    // before-and-after reading would miss.
    const long before = peakResidentKb(true);
    if (before < 0) GTEST_SKIP() << "no /proc/self/status to read the memory high-water mark";
    const DecodedPicture p = decode(bytes);
    const long growth = peakResidentKb(false) - before;
    EXPECT_EQ(p.ok(), c.decodes) << c.file << ": " << p.error;
    if (!p.ok()) {
      EXPECT_FALSE(p.error.empty()) << c.file;
    }
    EXPECT_LE(growth, c.maxGrowthKb) << c.file << " made the decoder's memory grow by " << growth
                                     << " KiB";
  }
}

// A trailing slash is dropped. Climbing out with .. gives no path, and neither does /mnt/sdcardX,
// which shares the root's letters but is another folder.
TEST(ExternalStorage, MapsTheDeviceRootAndNothingElse) {
  platform::ExternalStorage storage("/home/p/.local/share/carpark/sdcard");
  EXPECT_EQ(storage.resolve("/mnt/sdcard/Tarvello/Plate/")->string(),
            "/home/p/.local/share/carpark/sdcard/Tarvello/Plate");
  EXPECT_EQ(storage.resolve("/mnt/sdcard")->string(), "/home/p/.local/share/carpark/sdcard");
  EXPECT_FALSE(storage.resolve("/etc/passwd"));
  EXPECT_FALSE(storage.resolve("/mnt/sdcard/../../etc"));
  EXPECT_FALSE(storage.resolve("/mnt/sdcardX/a"));
}

// A missing folder lists as empty, and createFolder also makes the missing parent "a". c.png is
// written before a.txt so that creation order cannot pass for sorted order, and "sub" must not
// appear among the two files.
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

// Copies of generated sounds and pictures kept between runs: what is written reads back,
// and anything else (damaged, cut short, grown, another format) reads as absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/GeneratedCache.h"

namespace fs = std::filesystem;
using platform::generatedCacheFile;
using platform::readGenerated;
using platform::writeGenerated;

namespace {

std::vector<char> bytesOf(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void put(const fs::path& f, const std::vector<char>& bytes) {
  std::ofstream(f, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

}  // namespace

TEST(GeneratedCache, WhatIsWrittenReadsBackAndNothingElseDoes) {
  const fs::path dir = testing::TempDir() + "generated_cache_test";
  fs::remove_all(dir);
  const fs::path file = generatedCacheFile(dir, "sounds", "Horn", 3);
  EXPECT_EQ(file, dir / "sounds" / "Horn-3.bin");
  EXPECT_FALSE(readGenerated(file));  // nothing yet

  const std::vector<uint8_t> data = {1, 2, 3, 250, 0, 9};
  ASSERT_TRUE(writeGenerated(file, data));
  EXPECT_EQ(readGenerated(file), data);
  ASSERT_TRUE(writeGenerated(generatedCacheFile(dir, "sounds", "Empty", 1), {}));
  EXPECT_EQ(readGenerated(generatedCacheFile(dir, "sounds", "Empty", 1)), std::vector<uint8_t>{});

  const std::vector<char> good = bytesOf(file);
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<char> flipped = good, cut = good, grown = good, magic = good, size = good;
  flipped.back() ^= 1;
  cut.pop_back();
  grown.push_back(0);
  magic[0] = 'X';
  size[8] = 100;  // says it holds more than it does
  const Case cases[] = {{"a byte changed", flipped}, {"cut short", cut},     {"grown", grown},
                        {"another format", magic},   {"a wrong length", size}, {"empty", {}}};
  for (const Case& c : cases) {
    put(file, c.bytes);
    EXPECT_FALSE(readGenerated(file)) << c.what;
  }
  fs::remove_all(dir);
}

TEST(GeneratedCache, NoFolderOrNoPlainNameKeepsNothing) {
  EXPECT_TRUE(generatedCacheFile({}, "sounds", "Horn", 1).empty());
  EXPECT_TRUE(generatedCacheFile("/tmp", "sounds", "../Horn", 1).empty());
  EXPECT_TRUE(generatedCacheFile("/tmp", "a/b", "Horn", 1).empty());
  EXPECT_FALSE(writeGenerated({}, std::vector<uint8_t>{1}));
  EXPECT_FALSE(readGenerated({}));
  // A folder that cannot be made: a file stands where it would go.
  const fs::path blocker = testing::TempDir() + "generated_cache_blocker";
  std::ofstream(blocker) << "x";
  EXPECT_FALSE(writeGenerated(blocker / "sounds" / "Horn-1.bin", std::vector<uint8_t>{1}));
  fs::remove(blocker);
}

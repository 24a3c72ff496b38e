// `carpark --ui-audit` as a script uses it: one JSON object for a scene at a chosen window
// size, audited after its first frames and again after each scripted input, with the top
// banner up as the consent screen leaves it; the exit code says whether anything was found.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

bool showsText(const json& elements, const std::string& text) {
  for (const json& e : elements)
    if (e.value("text", "") == text) return true;
  return false;
}

TEST(UiAuditRun, AGarageMenuAtPhoneSizeThenTheSettingsPanelAPressOpens) {
  testsupport::TempDir dir;
  // SETTINGS on the garage menu at 800x480 (pixels from the bottom left).
  const auto input = dir.path() / "settings.txt";
  std::ofstream(input) << "0.5 pointer down 651 176\n0.55 pointer up 651 176\n";
  const auto r = testsupport::runCarpark({"--ui-audit", "--scene", "Garage", "--window", "800x480",
                                          "--input", input.string(), "--data-dir",
                                          (dir.path() / "data").string()});
  const json j = json::parse(r.out, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(j.is_object()) << r.out << r.err;
  EXPECT_EQ(j["scene"], "Garage");
  EXPECT_EQ(j["window"], json::array({800, 480}));
  // The anchored banner across the top: a tenth of the screen's height.
  EXPECT_EQ(j["banners"], json::array({json::array({0, 0, 800, 48})}));
  // The first audit, one just before the release, one after it.
  ASSERT_EQ(j["snapshots"].size(), 3u);
  EXPECT_TRUE(showsText(j["elements"], "SETTINGS"));
  for (const json& e : j["elements"]) {
    ASSERT_EQ(e["rect"].size(), 4u);
    EXPECT_FALSE(e["path"].get<std::string>().empty());
  }
  for (const json& f : j["findings"]) {
    EXPECT_TRUE(f.contains("kind"));
    EXPECT_FALSE(f["elements"].empty());
  }
  EXPECT_EQ(r.exitCode, j["findings"].empty() ? 0 : 1) << r.err;
}

}  // namespace

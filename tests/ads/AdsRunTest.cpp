// The executable with the ads: the AdsTest scene headless, a remote document served by a
// local HTTP server fetched at start and back at the next start without the server, and a
// test-network file that cannot be read falling back with a clear line.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using nlohmann::json;
using testsupport::runCarpark;
using namespace std::chrono_literals;

namespace {

json report(const testsupport::TempDir& dir, std::vector<std::string> extra) {
  std::vector<std::string> args = {"--headless", "--report", "--data-dir", dir.path().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto r = runCarpark(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return json::parse(r.out, nullptr, false);
}

bool logHas(const json& r, const std::string& fragment) {
  for (const auto& l : r["log"])
    if (l["text"].get<std::string>().find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(AdsRun, ARemoteDocumentIsFetchedKeptAndBackAtTheNextStart) {
  httplib::Server server;
  server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
    json doc = {{"AdIds", R"({"_inter":["net-0","net-1","net-2"]})"}, {"AdDelay", 90}};
    res.set_content(doc.dump(), "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  testsupport::TempDir dir;
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/config";
  // The fetch runs beside the frames, and closing the game cancels one still in flight (a
  // quit never waits on the network). Six headless seconds pass in a few milliseconds of
  // real time, so on a busy machine a run can end before the answer is back: start again
  // until one run has kept the document, as a player's next start would.
  const auto kept = dir.path() / "remote-config.json";
  for (int start = 0; start < 20 && !std::filesystem::exists(kept); ++start) {
    const json first = report(dir, {"--scene", "AdsTest", "--remote-config", url, "--seconds", "6"});
    ASSERT_TRUE(first.is_object());
  }
  server.stop();
  serving.join();
  ASSERT_TRUE(std::filesystem::exists(kept));

  // No server now: the fetch fails, the kept values are what the loader hands out.
  const json second = report(dir, {"--scene", "AdsTest", "--remote-config", url, "--seconds", "6"});
  ASSERT_TRUE(second.is_object());
  EXPECT_TRUE(logHas(second, R"(Key: AdIds Value:{"_inter":["net-0","net-1","net-2"]})"));
}

TEST(AdsRun, AnUnreadableTestNetworkFallsBackWithAClearLine) {
  testsupport::TempDir dir;
  std::ofstream(dir.path() / "net.json") << R"({"units": {"x": {"outcome": "sometimes"}}})";
  const auto r =
      runCarpark({"--headless", "--scene", "AdsTest", "--frames", "3", "--data-dir",
                  dir.path().string(), "--ad-network", (dir.path() / "net.json").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("unknown outcome \"sometimes\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("every ad unit fills after 1 s instead"), std::string::npos) << r.err;
}

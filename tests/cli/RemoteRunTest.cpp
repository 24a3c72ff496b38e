// A run whose remote-configuration server trickles one byte at a time, far slower than any
// deadline: quitting does not wait for the fetch, and the report is complete.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/RunBinary.h"
#include "support/TempDir.h"

using namespace std::chrono_literals;

TEST(RemoteRun, QuittingCancelsAFetchUnderWayAndTheReportIsWhole) {
  httplib::Server server;
  std::atomic<bool> stop{false}, started{false};
  server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
      started = true;
      if (stop) return false;
      std::this_thread::sleep_for(50ms);
      return sink.write(" ", 1);
    });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  testsupport::TempDir dir;
  const auto r = testsupport::runCarpark(
      // Frames enough for the first fetch to load the network module and reach the server.
      {"--headless", "--frames", "600", "--report", "--data-dir", dir.path().string(),
       "--remote-config", "http://127.0.0.1:" + std::to_string(port) + "/config"});
  const bool stillServing = !stop;
  stop = true;
  server.stop();
  serving.join();

  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(started.load()) << "the fetch reached the server";
  EXPECT_TRUE(stillServing);
  EXPECT_NE(r.err.find("RemoteConfig::Fetch canceled."), std::string::npos) << r.err;
  const auto report = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << r.out;
  EXPECT_EQ(report["frames"], 600);
}

// The HTTP client is a module loaded on the first fetch. A game installed without it still
// plays on the values it has, saying once why nothing was fetched, and never reaches out.
TEST(RemoteRun, AMissingNetworkModuleFallsBackToStoredValuesWithOneLine) {
  httplib::Server server;
  std::atomic<bool> reached{false};
  server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    reached = true;
    res.set_content(R"({"entries": {}})", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  // The executable alone in a folder of its own: no module beside it, none in ../lib.
  testsupport::TempDir bin;
  const std::filesystem::path lonely = bin.path() / "carpark";
  std::error_code ec;
  std::filesystem::create_hard_link(CARPARK_BINARY, lonely, ec);
  if (ec) std::filesystem::copy_file(CARPARK_BINARY, lonely);
  testsupport::TempDir dir;
  const auto r = testsupport::runProgram(
      lonely.string(), {"--headless", "--frames", "30", "--report", "--assets",
                        CARPARK_SOURCE_DIR "/assets", "--data-dir", dir.path().string(),
                        "--remote-config", "http://127.0.0.1:" + std::to_string(port) + "/config"});
  server.stop();
  serving.join();

  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(reached.load());
  size_t lines = 0;
  for (size_t at = r.err.find("network module"); at != std::string::npos;
       at = r.err.find("network module", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << r.err;
  EXPECT_NE(r.err.find("libcarpark_net.so"), std::string::npos) << r.err;
  const auto report = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << r.out;
  EXPECT_EQ(report["frames"], 30);
}

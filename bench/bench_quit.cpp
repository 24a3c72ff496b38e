// Quit-to-exit time of a headless run while a remote-configuration fetch is under way: the
// server trickles a byte every 50 ms, so the fetch never ends by itself within the run.
// Measured from the moment the run's report (written when the run quits) has been read
// to the moment the process has exited; goal 0.2 s or less. A run without a fetch under way
// (a server that answers at once) is measured the same way for comparison.
//   build/bench_quit [RUNS]
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from the report's closing brace on standard output to the child's exit.
double quitToExit(const std::string& binary, const std::string& url, const std::string& dataDir) {
  int out[2];
  if (pipe(out) != 0) std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "60", "--report",
          "--data-dir", dataDir.c_str(), "--remote-config", url.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[4096];
  Clock::time_point reportEnd{};
  for (;;) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    // The report is one JSON object; its last line is a lone "}".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "}\n") == 0) {
      reportEnd = Clock::now();
      break;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  const Clock::time_point exited = Clock::now();
  close(out[0]);
  if (reportEnd == Clock::time_point{}) return -1;
  return std::chrono::duration<double>(exited - reportEnd).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string binary =
      (std::filesystem::absolute(argv[0]).parent_path() / "carpark").string();
  std::atomic<bool> stop{false};
  httplib::Server server;
  server.Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
      if (stop) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return sink.write(" ", 1);
    });
  });
  server.Get("/quick", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"AdDelay": 30})", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  char dirTemplate[] = "/tmp/carpark-bench-quit-XXXXXX";
  const std::string dataDir = mkdtemp(dirTemplate);

  for (const char* path : {"/trickle", "/quick"}) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(quitToExit(binary, base + path, dataDir));
    std::sort(times.begin(), times.end());
    std::printf("%-9s runs %d  quit-to-exit median %.3f s  max %.3f s\n", path + 1, runs,
                times[times.size() / 2], times.back());
  }
  stop = true;
  server.stop();
  serving.join();
  std::filesystem::remove_all(dataDir);
  return 0;
}

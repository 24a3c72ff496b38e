// What the frame benchmarks share: a wall clock and the process's processor time in
// milliseconds, a percentile of a set of samples, and the process's resident memory.
#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

/// Milliseconds on a steady clock (only differences mean anything).
inline double wallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// Processor time of the whole process (every thread, GL's included), in milliseconds: on a
/// machine shared with other work it tells a small cost more steadily than the wall clock.
inline double processMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// The sample at fraction `p` (0..1) of the sorted samples; 0 for none.
inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(v.size() * p))];
}

/// Seconds since this process was launched: from BENCH_LAUNCH_NS (the launcher's
/// CLOCK_REALTIME in nanoseconds just before it ran us: `BENCH_LAUNCH_NS=$(date +%s%N) cmd`),
/// else from the kernel's start time of the process (10 ms ticks).
inline double secondsSinceLaunch() {
  if (const char* v = std::getenv("BENCH_LAUNCH_NS"); v && *v) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double launched = std::strtod(v, nullptr) * 1e-9;
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - launched;
  }
  std::ifstream stat("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 22; ++i) rest >> field;  // fields 3..21
  unsigned long long startTicks = 0;
  rest >> startTicks;
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The resident set of this process in MB.
inline double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace bench

/*
 * Adds up wall time per named step while the environment variable is set. One static table, made
 * on first use, holds the sums: frame() counts frames, mark() charges the time since the previous
 * mark to a step, and the table's destructor prints averages at exit. A negative skip means timing
 * is off.
 */
#include "platform/render/GlPassTimes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/render/GlFunctions.h"

namespace platform::passtimes {

namespace {

struct Table {
  long skip = -1;
  long frames = 0;
  double last = 0;
  std::map<std::string, double, std::less<>> sums;

  ~Table() {
    const long counted = frames - skip;
    if (skip < 0 || counted <= 0) return;
    double total = 0;
    for (const auto& [step, ms] : sums) {
      std::fprintf(stderr, "%-56s %8.3f ms\n", step.c_str(), ms / static_cast<double>(counted));
      total += ms;
    }
    std::fprintf(stderr, "%-56s %8.3f ms (%ld frames)\n", "all steps, serialised",
                 total / static_cast<double>(counted), counted);
  }
};

Table& table() {
  static Table t = [] {
    Table made;
    if (const char* v = std::getenv("CARPARK_GL_PASS_TIMES"))
      made.skip = std::max(0L, std::atol(v));
    return made;
  }();
  return t;
}

double nowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool enabled() {
  return table().skip >= 0;
}

void frame() {
  if (enabled()) ++table().frames;
}

void mark(std::string_view what, std::string_view detail) {
  Table& t = table();
  if (t.skip < 0) return;
  gl::api.Finish();
  const double now = nowMs();
  // The very first mark has no earlier one to measure from. With N = 2, frames 1 and 2 are left
  // out and counting starts in frame 3, matching the destructor's frames - skip.
  if (t.last != 0 && t.frames > t.skip) {
    std::string step(what);
    step += detail;
    t.sums[step] += now - t.last;
  }
  t.last = now;
}

}  // namespace platform::passtimes

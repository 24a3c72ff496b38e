// Runs the carpark executable as a child process and captures what it prints, so tests can
// check the command line exactly as a player or a script uses it.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs the built carpark binary with `args` (no shell involved).
RunResult runCarpark(const std::vector<std::string>& args);

/// Runs `program` (a path, or a name looked up on PATH) with `args` in `workingDir` (the
/// test's own when empty), no shell involved.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir = {});

}  // namespace testsupport

/*
 * Spawns a child process with its output and error streams sent to two files in a temporary
 * folder, waits for it to end, then reads both files into the result. Using files means a child
 * that prints a lot cannot block on a full pipe while the parent is waiting.
 */
#include "support/RunBinary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

extern char** environ;

namespace testsupport {

namespace {
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

RunResult runCarpark(const std::vector<std::string>& args) {
  return runProgram(CARPARK_BINARY, args);
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir) {
  TempDir tmp;
  const std::string outPath = (tmp.path() / "out").string();
  const std::string errPath = (tmp.path() / "err").string();
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers lead into the strings of all, so that vector must be complete before the loop
  // and stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions run in the order they were added, so the output files are opened before the
  // folder changes.
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  pid_t pid = 0;
  RunResult r;
  // If the spawn fails, exitCode keeps its -1.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gets 128 plus the signal's number, as shells report it: signal 9
    // gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  return r;
}

}  // namespace testsupport

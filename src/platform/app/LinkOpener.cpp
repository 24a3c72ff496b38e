/*
 * Judges an address by its text alone, then hands it to a replaceable launcher and reports the
 * outcome. open() runs checkLink first, so the launcher is called just for addresses that passed,
 * and a launcher that returns false turns Opened into LaunchFailed.
 */
#include "platform/app/LinkOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#endif
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

namespace {

constexpr size_t kMaxLink = 2048;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

#ifdef __EMSCRIPTEN__
// In the browser a link opens in a new tab (the address was checked before it got here);
// noopener keeps the new page from reaching back into the game's.
bool spawnDetached(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  return EM_ASM_INT(
             {
               window.open(UTF8ToString($0), "_blank", "noopener");
               return 1;
             },
             args.back().c_str()) != 0;
}
#else
bool spawnDetached(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  // The pointers borrow the strings in `args`, which outlive the spawn call; the closing null
  // marks the end of the vector.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Reaped on a side thread so the launcher never lingers as a zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
#endif

}  // namespace

const char* describe(LinkResult result) {
  switch (result) {
    case LinkResult::Opened:
      return "opened";
    case LinkResult::NotHttp:
      return "not an http or https address";
    case LinkResult::Malformed:
      return "malformed address";
    case LinkResult::LaunchFailed:
      return "the browser could not be started";
  }
  return "?";
}

LinkResult checkLink(std::string_view url) {
  size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return LinkResult::NotHttp;
  if (url.size() > kMaxLink || url.size() == rest) return LinkResult::Malformed;
  if (url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return LinkResult::Malformed;
  for (char c : url) {
    // Unsigned, so bytes from 0x80 up do not turn negative and fall under the 0x20 test.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return LinkResult::Malformed;
  }
  return LinkResult::Opened;
}

LinkOpener::LinkOpener() : launcher_(&spawnDetached) {}

LinkResult LinkOpener::open(std::string_view url) {
  LinkResult r = checkLink(url);
  // An empty launcher counts as a failed launch instead of throwing when called.
  if (r == LinkResult::Opened && !(launcher_ && launcher_({"xdg-open", std::string(url)})))
    r = LinkResult::LaunchFailed;
  if (r != LinkResult::Opened)
    logWarning("Link not opened (" + std::string(describe(r)) +
               "): " + std::string(url.substr(0, 200)));
  return r;
}

}  // namespace platform

/*
 * Loads the network module once per process and hands out its function table. The first caller
 * does the search, load and version check inside call_once while concurrent callers wait; the
 * table or the failure text then stays in shared state for later calls.
 */
#include "platform/remote/HttpTransport.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/SharedLibrary.h"

namespace platform::remote {

namespace {

constexpr const char* kModuleName = "libcarpark_net.so";

}  // namespace

const CarparkHttpApi* httpTransport(std::string& error) {
  // Never destroyed: a fetch abandoned when the game closes may still be loading the module
  // on its worker while the process's exit handlers run.
  struct State {
    const CarparkHttpApi* api = nullptr;
    std::string failure;
  };
  static State& state = *new State;
  static std::once_flag once;
  std::call_once(once, [] {
    const CarparkHttpApi*& api = state.api;
    std::string& failure = state.failure;
    std::vector<std::string> candidates;
    for (const auto& dir : moduleSearchDirs()) candidates.push_back((dir / kModuleName).string());
    if (candidates.empty()) {
      failure = std::string("the network module ") + kModuleName +
                " cannot be looked for (the executable's folder is unknown)";
      return;
    }
    std::string why;
    void* lib = openSharedLibrary(candidates, why);
    if (!lib) {
      failure = "the network module is missing: " + why;
      return;
    }
    std::string missing;
    CarparkHttpApiEntry entry = nullptr;
    bindSymbol(lib, entry, "carpark_http_api", missing);
    const CarparkHttpApi* table = entry ? entry() : nullptr;
    // The version is compared before the table is handed out, because a table of another shape
    // would have its function pointers read from the wrong places.
    if (!table || table->version != CARPARK_HTTP_API_VERSION) {
      failure = std::string("the network module ") + kModuleName + " is of another version";
      return;
    }
    api = table;
  });
  // Reading without a lock is sound here: call_once returns after the state is written, and
  // nothing writes it later. On success the error comes back empty.
  error = state.failure;
  return state.api;
}

}  // namespace platform::remote

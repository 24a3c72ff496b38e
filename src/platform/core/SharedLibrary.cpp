#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

#include <system_error>

namespace platform {

void* openSharedLibrary(const std::vector<std::string>& candidates, std::string& error) {
  error.clear();
  std::string lastReason;
  for (const std::string& name : candidates) {
    // RTLD_NOW: a library that cannot resolve its own symbols fails here, with the loader's
    // reason, instead of at some later call.
    if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    const char* why = dlerror();
    lastReason = why ? why : "not found";
  }
  std::string tried;
  for (const std::string& name : candidates) tried += (tried.empty() ? "" : ", ") + name;
  // The loader's message usually repeats the path; it is kept whole so the reason
  // (missing file, wrong architecture, an unresolved symbol) stays visible.
  error = "cannot load " + tried + " (" + lastReason + ")";
  return nullptr;
}

void* sharedLibrarySymbol(void* library, const char* name, std::string& missing) {
  void* address = library ? dlsym(library, name) : nullptr;
  if (!address) missing += (missing.empty() ? "" : ", ") + std::string(name);
  return address;
}

std::vector<std::filesystem::path> moduleSearchDirs() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  const std::filesystem::path dir = exe.parent_path();
  return {dir, dir.parent_path() / "lib" / "carpark"};
}

}  // namespace platform

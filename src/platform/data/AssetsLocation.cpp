/*
 * Decides which assets folder the process uses. locateAssetsDir goes through the candidates in
 * order of precedence, and assetsDir keeps its answer in a global guarded by a mutex until
 * setAssetsDir replaces it.
 */
#include "platform/data/AssetsLocation.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

std::mutex gMutex;
std::filesystem::path gAssetsDir;

}  // namespace

bool isAssetsDir(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable path answer false instead of throwing.
  return !dir.empty() && std::filesystem::is_regular_file(dir / "scenes" / "build.json", ec);
}

std::filesystem::path executableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::filesystem::path locateAssetsDir(const std::filesystem::path& explicitDir) {
  if (!explicitDir.empty()) return explicitDir;
  // A variable set to an empty text counts as not set.
  if (const char* env = std::getenv("CARPARK_ASSETS"); env && *env) return env;
  if (const std::filesystem::path bin = executableDir(); !bin.empty()) {
    // For /usr/bin/game, bin is /usr/bin, so this tries /usr/share/carpark.
    const std::filesystem::path installed = bin.parent_path() / "share" / "carpark";
    if (isAssetsDir(installed)) return installed;
  }
  return CARPARK_ASSETS_DIR;
}

std::filesystem::path assetsDir() {
  std::lock_guard lock(gMutex);
  // Resolved on first use and then kept, so later changes to the environment have no effect.
  if (gAssetsDir.empty()) gAssetsDir = locateAssetsDir();
  return gAssetsDir;
}

void setAssetsDir(std::filesystem::path dir) {
  std::lock_guard lock(gMutex);
  gAssetsDir = std::move(dir);
}

}  // namespace platform

/*
 * Renames a damaged file to a timestamped name beside it, then brings its companions along under
 * the same new base. A name counts as free only when neither it nor its companion names exist, so
 * one suffix fits the whole set. The main file moves first: if that fails, an exception leaves the
 * companions where they were.
 */
#include "platform/storage/DamagedFile.h"

#include <array>
#include <stdexcept>
#include <string>
#include <system_error>

namespace platform {

namespace {

constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};

// Appends to the whole name and replaces no extension: "a.db" becomes "a.db-wal".
std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
  return std::filesystem::path(p.string() + suffix);
}

bool taken(const std::filesystem::path& candidate) {
  std::error_code ec;
  // The link itself is examined, so a dangling symlink also counts as taken.
  if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return true;
  for (const char* companion : kCompanions) {
    if (std::filesystem::exists(
            std::filesystem::symlink_status(withSuffix(candidate, companion), ec)))
      return true;
  }
  return false;
}

}  // namespace

std::filesystem::path damagedPathFor(const std::filesystem::path& file, const std::tm& when) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  const std::filesystem::path base = withSuffix(file, std::string(".damaged-") + stamp);
  if (!taken(base)) return base;
  // Files set aside within the same second share a stamp: the second gets -1, the third -2.
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = withSuffix(base, "-" + std::to_string(n));
    if (!taken(candidate)) return candidate;
  }
}

std::filesystem::path moveDamagedAside(const std::filesystem::path& file) {
  // Local time: the player (or whoever helps them) reads this name next to their own clock.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::filesystem::path target = damagedPathFor(file, local);

  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    throw std::runtime_error("cannot move " + file.string() + " to " + target.string() + ": " +
                             ec.message());
  }
  for (const char* companion : kCompanions) {
    const std::filesystem::path from = withSuffix(file, companion);
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
    std::filesystem::rename(from, withSuffix(target, companion), ec);
    if (ec) {
      std::filesystem::remove(from, ec);
      if (ec) {
        // The main file has already moved by now, so it stays under its new name despite the
        // throw.
        throw std::runtime_error("cannot move or delete " + from.string() + ": " + ec.message());
      }
    }
  }
  return target;
}

}  // namespace platform

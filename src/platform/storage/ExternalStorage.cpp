/*
 * Maps device paths onto one root folder by their text alone, without touching the disk, and
 * offers folder helpers that report trouble through their results. The helpers take desktop paths
 * as given and do not compare them with the root.
 */
#include "platform/storage/ExternalStorage.h"

#include <algorithm>
#include <system_error>

namespace platform {

std::optional<std::filesystem::path> ExternalStorage::resolve(std::string_view devicePath) const {
  // Without its slash the prefix must match exactly: "/mnt/sdcard" gives the root, "/mnt/sdcardx"
  // nullopt.
  const std::string_view bare = kDeviceRoot.substr(0, kDeviceRoot.size() - 1);
  std::string_view rest;
  if (devicePath.starts_with(kDeviceRoot))
    rest = devicePath.substr(kDeviceRoot.size());
  else if (devicePath == bare)
    rest = {};
  else
    return std::nullopt;
  std::filesystem::path out = root_;
  for (const auto& part : std::filesystem::path(rest)) {
    if (part == "..") return std::nullopt;
    // Appending "/" would replace the root, so "/mnt/sdcard//a" must drop it to give root/a.
    if (part.empty() || part == "." || part == "/") continue;
    out /= part;
  }
  return out;
}

bool ExternalStorage::folderExists(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec);
}

bool ExternalStorage::createFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return !ec && folderExists(dir);
}

std::vector<std::filesystem::path> ExternalStorage::listFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  // An error partway ends the loop, keeping the files found so far.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (it->is_regular_file(fileError)) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform

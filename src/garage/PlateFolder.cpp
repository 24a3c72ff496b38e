/*
 * Turns a device path into a folder, lists the pictures in it and decodes one on a worker thread.
 * A caller resolves the folder, picks a file by position, hands it to a PictureLoad, polls done()
 * and then calls take(). The future is the one link between the two threads, and the texture is
 * built on the thread that calls take().
 */
#include "garage/PlateFolder.h"

#include <chrono>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/storage/ExternalStorage.h"

namespace carpark {

std::optional<std::filesystem::path> plateFolderOf(const platform::Component& c,
                                                   const std::string& devicePath) {
  const auto* storage = c.engine().find<platform::ExternalStorage>();
  if (!storage) return std::nullopt;
  return storage->resolve(devicePath);
}

bool ensurePlateFolder(const platform::Component& c, const std::string& devicePath) {
  const auto folder = plateFolderOf(c, devicePath);
  if (!folder) return false;
  return platform::ExternalStorage::folderExists(*folder) ||
         platform::ExternalStorage::createFolder(*folder);
}

std::vector<std::filesystem::path> plateFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (auto& f : platform::ExternalStorage::listFiles(folder))
    if (platform::isPictureName(f)) out.push_back(f);
  return out;
}

std::optional<std::filesystem::path> plateFileAt(const std::filesystem::path& folder, int index) {
  if (index < 0) return std::nullopt;
  // The position counts pictures alone: with a.txt, b.png and c.jpg in the folder, index 1 is
  // c.jpg.
  auto files = plateFiles(folder);
  if (static_cast<size_t>(index) >= files.size()) return std::nullopt;
  return files[static_cast<size_t>(index)];
}

// The worker gets its own copy of the path and touches no member. That copy is made from file_,
// which therefore has to stay declared before result_ in the class.
PictureLoad::PictureLoad(std::filesystem::path file)
    : file_(std::move(file)),
      result_(
          std::async(std::launch::async, [f = file_] { return platform::loadPictureFile(f); })) {}

PictureLoad::~PictureLoad() {
  if (result_.valid()) result_.wait();
}

bool PictureLoad::done() const {
  // A wait of zero seconds only asks for the state, so this does not block. Once take() has
  // emptied the future the answer is false again.
  return result_.valid() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<platform::Texture> PictureLoad::take() {
  if (!result_.valid()) return nullptr;
  // get() hands the result over once and leaves the future invalid, so a second take() returns
  // null.
  platform::DecodedPicture p = result_.get();
  if (!p.ok()) {
    platform::logWarning("Plate picture '" + file_.filename().string() + "' not shown: " + p.error);
    return nullptr;
  }
  return std::make_shared<platform::Texture>(p.width, p.height, std::move(p.rgba),
                                             file_.filename().string());
}

}  // namespace carpark

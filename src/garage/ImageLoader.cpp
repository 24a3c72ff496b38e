#include "garage/ImageLoader.h"

#include "platform/ui/Image.h"

namespace carpark {

void ImageLoader::onStart() {
  startRoutine(loadPreview(), "loadPreview");
}

platform::Routine ImageLoader::loadPreview() {
  auto folder = plateFolderOf(*this, path);
  if (!folder) co_return;
  // A folder that cannot be made (a read-only disk) just means no preview.
  if (!ensurePlateFolder(*this, path)) co_return;
  auto file = plateFileAt(*folder, 0);
  if (!file) co_return;
  load_ = std::make_unique<PictureLoad>(*file);
  co_await platform::WaitUntil([this] { return load_->done(); });
  std::shared_ptr<platform::Texture> picture = load_->take();
  load_.reset();
  if (!picture) co_return;
  shown_ = picture;
  if (auto* image = Plate.get()) image->sprite = picture;
}

}  // namespace carpark

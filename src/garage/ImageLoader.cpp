/*
 * Keeps the preview in step with the plate folder. The start and a finished pick both run the same
 * routine, which finds the folder's first picture, has a worker decode it and puts it in the image
 * widget. A pick also makes the scene's plate loaders read the folder again.
 */
#include "garage/ImageLoader.h"

#include "garage/PlateLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PicturePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace carpark {

void ImageLoader::onStart() {
  if (auto* h = hint.get(); h && platform::canPickPictures())
    h->text = "Tap the plate to choose a picture";
  startRoutine(loadPreview(), "loadPreview");
}

void ImageLoader::ChoosePicture() {
  if (!platform::canPickPictures()) return;
  auto folder = plateFolderOf(*this, path);
  if (!folder) return;
  // The pick can end long after this call, so the callback reaches the component through a Ref and
  // stops when that is null.
  platform::Ref<ImageLoader> self(this);
  // The decoder's own file limit; the page refuses larger files before reading them.
  constexpr size_t kMaxPictureBytes = 16u << 20;
  platform::pickPicture(*folder, kMaxPictureBytes, [self](const std::filesystem::path& file) {
    ImageLoader* loader = self.get();
    if (!loader || file.empty()) return;
    loader->startRoutine(loader->loadPreview(), "loadPreview");
    for (PlateLoader* plates : loader->object().scene().findComponents<PlateLoader>())
      plates->reload();
  });
}

platform::Routine ImageLoader::loadPreview() {
  auto folder = plateFolderOf(*this, path);
  if (!folder) co_return;
  // A folder that cannot be made (a read-only disk) just means no preview.
  if (!ensurePlateFolder(*this, path)) co_return;
  auto file = plateFileAt(*folder, 0);
  if (!file) co_return;
  load_ = std::make_unique<PictureLoad>(*file);
  // Polling here lets frames go on during the decode; calling take() at once would block until the
  // worker had finished.
  co_await platform::WaitUntil([this] { return load_->done(); });
  std::shared_ptr<platform::Texture> picture = load_->take();
  load_.reset();
  // After a failed decode the widget and shown_ keep the picture they had.
  if (!picture) co_return;
  shown_ = picture;
  if (auto* image = Plate.get()) image->sprite = picture;
}

}  // namespace carpark

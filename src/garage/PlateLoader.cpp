/*
 * Loads the picture at FileIndex and puts it on both plate meshes. The start and reload() run the
 * same routine, which keeps its running load in load_, so loading() is true just while a decode is
 * pending.
 */
#include "garage/PlateLoader.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace carpark {

namespace {
void putOn(platform::SceneObject* target, const std::shared_ptr<platform::Texture>& picture) {
  if (!target) return;
  auto* r = target->getComponent<platform::MeshRenderer>();
  // The renderer's own copy: other cars sharing the plate material keep theirs.
  if (platform::Material* m = r ? r->material() : nullptr) m->setMainTexture(picture);
}
}  // namespace

void PlateLoader::onStart() {
  startRoutine(loadPlate(), "loadPlate");
}

void PlateLoader::reload() {
  // The routine is stopped before load_ is dropped, because its wait condition reads load_ and
  // would otherwise follow a null pointer.
  stopRoutine("loadPlate");
  // Dropping an unfinished load waits for its worker, so this line can take as long as the rest of
  // that decode.
  load_.reset();
  startRoutine(loadPlate(), "loadPlate");
}

platform::Routine PlateLoader::loadPlate() {
  auto folder = plateFolderOf(*this, path);
  if (!folder) co_return;
  auto file = plateFileAt(*folder, FileIndex);
  if (!file) co_return;
  load_ = std::make_unique<PictureLoad>(*file);
  co_await platform::WaitUntil([this] { return load_->done(); });
  std::shared_ptr<platform::Texture> picture = load_->take();
  // Cleared before the picture is checked, so loading() turns false after a failed decode too.
  load_.reset();
  if (!picture) co_return;
  shown_ = picture;
  putOn(target1.get(), picture);
  putOn(target2.get(), picture);
}

}  // namespace carpark

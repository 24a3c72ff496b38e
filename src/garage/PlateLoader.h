// On a car template: puts a picture from the player's plate folder on the car's two plate
// meshes when the car starts. A missing folder, a position past the last picture or a
// picture that does not decode leaves the plates as they came.
#pragma once

#include <memory>
#include <string>

#include "garage/PlateFolder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace carpark {

class PlateLoader : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> target1;
  platform::Ref<platform::SceneObject> target2;
  /// Position of the picture among the folder's pictures.
  int FileIndex = 0;
  /// Folder of the plate pictures, a device path with a trailing slash.
  std::string path = kPlateFolder;

  /// The picture now on the plates, or null.
  const std::shared_ptr<platform::Texture>& shown() const { return shown_; }
  /// A load is still running.
  bool loading() const { return static_cast<bool>(load_); }

  void onStart() override;
  /// Shows the folder's picture again (after the player chose another).
  void reload();

 private:
  platform::Routine loadPlate();

  std::unique_ptr<PictureLoad> load_;
  std::shared_ptr<platform::Texture> shown_;
};

}  // namespace carpark

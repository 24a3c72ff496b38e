// The garage's plate preview: creates the plate folder when it is missing and shows its
// first picture in an image widget; where the device has a picture picker, a tap on the
// preview chooses the picture.
#pragma once

#include <memory>
#include <string>

#include "garage/PlateFolder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace carpark {

class ImageLoader : public platform::Component {
 public:
  platform::Ref<platform::Image> Plate;
  std::string path = kPlateFolder;
  /// The line under the preview that says how to change the picture: where the device has
  /// a picker it says to tap the plate; elsewhere it keeps its own words (the folder).
  platform::Ref<platform::Text> hint;

  const std::shared_ptr<platform::Texture>& shown() const { return shown_; }

  void onStart() override;
  /// Lets the player choose the plate picture where the device has a picker (the browser's);
  /// the preview and every car's plates in the scene then show it.
  void ChoosePicture();

 private:
  platform::Routine loadPreview();

  std::unique_ptr<PictureLoad> load_;
  std::shared_ptr<platform::Texture> shown_;
};

}  // namespace carpark

// The garage's plate preview: creates the plate folder when it is missing and shows its
// first picture in an image widget.
#pragma once

#include <memory>
#include <string>

#include "garage/PlateFolder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

namespace carpark {

class ImageLoader : public platform::Component {
 public:
  platform::Ref<platform::Image> Plate;
  std::string path = kPlateFolder;

  const std::shared_ptr<platform::Texture>& shown() const { return shown_; }

  void onStart() override;

 private:
  platform::Routine loadPreview();

  std::unique_ptr<PictureLoad> load_;
  std::shared_ptr<platform::Texture> shown_;
};

}  // namespace carpark

/*
 * Switches the children only when the cover's visibility changes, not on each frame.
 */
#include "menu/PanelCover.h"

namespace carpark {

void PanelCover::onLateFrame() {
  const bool covered = cover && cover->activeInHierarchy();
  if (covered == hidden_) return;
  hidden_ = covered;
  for (platform::SceneObject* child : object().children()) child->setActive(!covered);
}

}  // namespace carpark

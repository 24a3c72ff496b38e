/*
 * Scrolls a texture by the game clock. Nothing accumulates: start 0 and speed 0.5 give 1.5 at 3
 * seconds, whatever the frame rate.
 */
#include "effects/Parallax.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace carpark {

using namespace platform;

void Parallax::onFrame() {
  offset.x = start + static_cast<float>(time().time()) * speed;
  if (MeshRenderer* r = object().getComponent<MeshRenderer>())
    if (Material* m = r->material()) m->setTextureOffset("_MainTex", offset);
}

}  // namespace carpark

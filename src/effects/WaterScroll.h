// Scrolling water: moves two textures of its renderer's material sideways at their own
// speeds (texture widths per second of game time), so the surface seems to flow.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace carpark {

class WaterScroll : public platform::Component {
 public:
  float scrollSpeed1 = -0.07f;
  float scrollSpeed2 = -0.07f;
  platform::Ref<platform::MeshRenderer> rend;
  std::string name1 = "_MainTex";
  std::string name2 = "_SpecTex";

  void onStart() override;
  void onFrame() override;
};

}  // namespace carpark

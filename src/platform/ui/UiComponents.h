// Registration of the UI with scene data: the component types (Canvas, UiRect, Image,
// Text, Button, Toggle, Slider, Dropdown, PointerTrigger), their enums, and fonts by name.
#pragma once

namespace platform {

class Assets;
class Registry;

void registerUiComponents(Registry& registry);
/// Fonts by name: "Default" (and an empty name) is the default UI font; any other name
/// is read from the assets folder's fonts/<name>.ttf.
void installUiAssets(Assets& assets);

}  // namespace platform

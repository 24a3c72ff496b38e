// Registration of the renderer with scene data: the component types (Camera, Light,
// MeshRenderer, Skybox, SceneLighting, the camera effects Bloom and SunShafts) and the
// built-in assets scenes name (shaders, the procedural meshes "Box", "Cylinder", "Cone",
// "Sphere", "Plane", ..., and materials, including any "#RRGGBB" colour as a lit material
// of that colour, and "ColorGrading").
#pragma once

namespace platform {

class Assets;
class Registry;

void registerRenderComponents(Registry& registry);
void installRenderAssets(Assets& assets);

}  // namespace platform

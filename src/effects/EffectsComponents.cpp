/*
 * Gives the platform registry the string names of the effect components, their fields, their
 * callable operations and the values of three enums. It runs no effect and keeps no state: one
 * function hands member pointers to the registry it receives, enums first and components after.
 * Each component is one chained statement, with field and op calls hanging on what add returns.
 * The strings are separate from the C++ identifiers: renaming a member stops the build here until
 * its pointer is updated, while a changed string still compiles and alters the registered name.
 */
#include "effects/EffectsComponents.h"

#include "effects/FPSWalkerEnhanced.h"
#include "effects/FlareLookAt.h"
#include "effects/MirrorReflection.h"
#include "effects/MobileColorGrading.h"
#include "effects/Parallax.h"
#include "effects/PlanarReflectionManagers.h"
#include "effects/Rotator.h"
#include "effects/SeaSwitch.h"
#include "effects/ShaftVolume.h"
#include "effects/SimpleFlare.h"
#include "effects/SkyboxChanger.h"
#include "effects/SkyboxRotator.h"
#include "effects/SmoothMouseLook.h"
#include "effects/TimedObjectDetroyer.h"
#include "effects/WalkerSpawner.h"
#include "effects/WaterScroll.h"
#include "platform/data/Registry.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Dropdown.h"

namespace carpark {

// A new effect component needs its header included above and its own add call here; a member left
// out of the chain gets no name from this function.
void registerEffectsComponents(platform::Registry& registry) {
  // The text stands for the enumerator itself, not its number, so reordering the enum in its
  // header leaves these pairs correct.
  registry.addEnum<ToneMapping>({{"ACES", ToneMapping::ACES}, {"None", ToneMapping::None}});
  registry.addEnum<FlareType>(
      {{"Negative", FlareType::Negative}, {"Positive", FlareType::Positive}});
  // Three separate choices: both axes together, or one of them alone. A new enumerator has no name
  // here until it gets a pair of its own.
  registry.addEnum<RotationAxes>({{"MouseXAndY", RotationAxes::MouseXAndY},
                                  {"MouseX", RotationAxes::MouseX},
                                  {"MouseY", RotationAxes::MouseY}});

  using M = MirrorReflection;
  // The one-letter aliases last to the end of the function, so each later component that wants one
  // must take a letter not yet used.
  registry.add<M>("MirrorReflection")
      .field("m_DisablePixelLights", &M::m_DisablePixelLights)
      .field("m_TextureSize", &M::m_TextureSize)
      .field("m_ClipPlaneOffset", &M::m_ClipPlaneOffset)
      .field("m_ReflectLayers", &M::m_ReflectLayers);
  using P = PlanarReflectionManagers;
  // field takes the address of a data member and op that of a method, so RenderReflection and
  // DrawQuad are registered as things to call rather than values to set.
  registry.add<P>("PlanarReflectionManagers")
      .field("reflectionPlane", &P::reflectionPlane)
      .field("floorMaterial", &P::floorMaterial)
      .field("reflectionFactor", &P::reflectionFactor)
      .op("RenderReflection", &P::RenderReflection)
      .op("DrawQuad", &P::DrawQuad);

  using G = MobileColorGrading;
  // In the entries that follow, G before the colons is the local alias for MobileColorGrading,
  // while the G after them is a member of that class; renaming the alias must leave the member and
  // its string alone.
  registry.add<G>("MobileColorGrading")
      .field("toneMapping", &G::toneMapping)
      .field("colorMaterial", &G::colorMaterial)
      .field("Exposure", &G::Exposure)
      .field("Contrast", &G::Contrast)
      .field("Saturation", &G::Saturation)
      .field("Gamma", &G::Gamma)
      .field("vignetteIntensity", &G::vignetteIntensity)
      .field("R", &G::R)
      .field("G", &G::G)
      .field("B", &G::B);
  registry.add<WaterScroll>("WaterScroll")
      .field("scrollSpeed1", &WaterScroll::scrollSpeed1)
      .field("scrollSpeed2", &WaterScroll::scrollSpeed2)
      .field("rend", &WaterScroll::rend)
      .field("name1", &WaterScroll::name1)
      .field("name2", &WaterScroll::name2);
  registry.add<Parallax>("Parallax")
      .field("speed", &Parallax::speed)
      .field("start", &Parallax::start)
      .field("offset", &Parallax::offset);
  // The underscore belongs to the registered name "_dropdown" as well; dropping it from the string
  // would register a different name.
  registry.add<SkyboxChanger>("SkyboxChanger")
      .field("_dropdown", &SkyboxChanger::_dropdown)
      .field("Skyboxes", &SkyboxChanger::Skyboxes)
      .op("ChangeSkybox", &SkyboxChanger::ChangeSkybox)
      .op("NextSkybox", &SkyboxChanger::NextSkybox);
  registry.add<SkyboxRotator>("SkyboxRotator")
      .field("RotationPerSecond", &SkyboxRotator::RotationPerSecond)
      .field("_rotate", &SkyboxRotator::_rotate)
      .op("ToggleSkyboxRotation", &SkyboxRotator::ToggleSkyboxRotation);
  registry.add<Rotator>("Rotator")
      .field("target", &Rotator::target)
      .field("dir", &Rotator::dir)
      .field("speed", &Rotator::speed);
  // Raycast reads like an action but goes in through field, so it is registered as data, not as an
  // operation.
  registry.add<FlareLookAt>("FlareLookAt")
      .field("canCompute", &FlareLookAt::canCompute)
      .field("cam", &FlareLookAt::cam)
      .field("updateInterval", &FlareLookAt::updateInterval)
      .field("Raycast", &FlareLookAt::Raycast)
      .field("renderM", &FlareLookAt::renderM);
  // Names such as "target", "cam" and "canCompute" recur in other chains; each belongs to the
  // component whose add call opens its chain, so a field must stay before that statement's
  // semicolon.
  registry.add<SimpleFlare>("SimpleFlare")
      .field("flareType", &SimpleFlare::flareType)
      .field("multiplier", &SimpleFlare::multiplier)
      .field("FadeDist", &SimpleFlare::FadeDist)
      .field("canCompute", &SimpleFlare::canCompute)
      .field("canFade", &SimpleFlare::canFade)
      .field("Dist", &SimpleFlare::Dist)
      .field("cam", &SimpleFlare::cam)
      .field("target", &SimpleFlare::target)
      .field("temp", &SimpleFlare::temp)
      .field("positive", &SimpleFlare::positive);
  registry.add<ShaftVolume>("ShaftVolume")
      .field("target", &ShaftVolume::target)
      .field("mainColor", &ShaftVolume::mainColor)
      .field("multiplier", &ShaftVolume::multiplier)
      .field("distance", &ShaftVolume::distance)
      .field("canCompute", &ShaftVolume::canCompute)
      .field("MaxDistance", &ShaftVolume::MaxDistance)
      .field("eulerAngleOffset", &ShaftVolume::eulerAngleOffset);
  registry.add<SeaSwitch>("SeaSwitch").field("sea", &SeaSwitch::sea);
  // The string matches the class name letter for letter. Nothing ties the two together, so a
  // change of spelling in one does not carry over to the other.
  registry.add<TimedObjectDetroyer>("TimedObjectDetroyer")
      .field("destroyTime", &TimedObjectDetroyer::destroyTime);

  using W = FPSWalkerEnhanced;
  // The list mixes tuning values such as walkSpeed and gravity with members such as grounded,
  // falling and jumpTimer; all of them are reachable by name, so removing one from the class also
  // means removing its entry here.
  registry.add<W>("FPSWalkerEnhanced")
      .field("walkSpeed", &W::walkSpeed)
      .field("runSpeed", &W::runSpeed)
      .field("limitDiagonalSpeed", &W::limitDiagonalSpeed)
      .field("toggleRun", &W::toggleRun)
      .field("jumpSpeed", &W::jumpSpeed)
      .field("gravity", &W::gravity)
      .field("fallingDamageThreshold", &W::fallingDamageThreshold)
      .field("slideWhenOverSlopeLimit", &W::slideWhenOverSlopeLimit)
      .field("slideOnTaggedObjects", &W::slideOnTaggedObjects)
      .field("slideSpeed", &W::slideSpeed)
      .field("airControl", &W::airControl)
      .field("antiBumpFactor", &W::antiBumpFactor)
      .field("antiBunnyHopFactor", &W::antiBunnyHopFactor)
      .field("moveDirection", &W::moveDirection)
      .field("grounded", &W::grounded)
      .field("controller", &W::controller)
      .field("speed", &W::speed)
      .field("fallStartLevel", &W::fallStartLevel)
      .field("falling", &W::falling)
      .field("slideLimit", &W::slideLimit)
      .field("rayDistance", &W::rayDistance)
      .field("contactPoint", &W::contactPoint)
      .field("playerControl", &W::playerControl)
      .field("jumpTimer", &W::jumpTimer);
  using L = SmoothMouseLook;
  // As with the walker, rotationX, rotAverageX and frameCounter are registered next to the
  // sensitivities and limits, under their exact member names.
  registry.add<L>("SmoothMouseLook")
      .field("axes", &L::axes)
      .field("sensitivityX", &L::sensitivityX)
      .field("sensitivityY", &L::sensitivityY)
      .field("minimumX", &L::minimumX)
      .field("maximumX", &L::maximumX)
      .field("minimumY", &L::minimumY)
      .field("maximumY", &L::maximumY)
      .field("rotationX", &L::rotationX)
      .field("rotationY", &L::rotationY)
      .field("rotAverageX", &L::rotAverageX)
      .field("rotAverageY", &L::rotAverageY)
      .field("frameCounter", &L::frameCounter);
  registry.add<WalkerSpawner>("WalkerSpawner").field("waitFrames", &WalkerSpawner::waitFrames);
}

}  // namespace carpark

// What scene data may name of the sound layer: the AudioSource and AudioListener component
// types and the AudioClip asset type.
#pragma once

namespace platform {

class Registry;

/// Registers AudioSource (fields clip, volume, pitch, loop, playOnAwake, spatialBlend, mute,
/// minDistance, maxDistance; operations Play, Stop, Pause, UnPause) and AudioListener, and
/// names the AudioClip asset type. The clips themselves come from installAudioAssets.
void registerAudioComponents(Registry& registry);

}  // namespace platform

// Keeps the sound libraries from printing their own errors while the game looks for a
// device: on a machine without a sound card the ALSA library and the OpenAL driver would
// each print lines before the game's single "sounds play silently" warning.
#pragma once

namespace platform {

/// Quiets the sound libraries' own error printing for the rest of the process. A user who
/// sets ALSOFT_LOGLEVEL keeps the level they chose. Safe to call more than once.
void quietSoundLibraries();

}  // namespace platform

#include "platform/input/SdlLibrary.h"

#include <cstdlib>
#include <mutex>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

struct Loaded {
  SdlLibrary table{};
  bool ok = false;
  std::string error;
};

Loaded& loaded() {
  // Never destroyed: the table outlives every window, also during the process's exit.
  static Loaded& l = *new Loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    // The runtime's versioned name first; the development link as a fallback for a
    // hand-built SDL.
    void* lib = openSharedLibrary({"libSDL2-2.0.so.0", "libSDL2.so"}, l.error);
    if (!lib) {
      l.error = "the window library: " + l.error;
      return;
    }
    std::string missing;
    SdlLibrary& t = l.table;
#define CARPARK_SDL(fn) bindSymbol(lib, t.fn, "SDL_" #fn, missing)
    CARPARK_SDL(InitSubSystem);
    CARPARK_SDL(GetError);
    CARPARK_SDL(GL_LoadLibrary);
    CARPARK_SDL(GL_SetAttribute);
    CARPARK_SDL(GL_CreateContext);
    CARPARK_SDL(GL_DeleteContext);
    CARPARK_SDL(GL_MakeCurrent);
    CARPARK_SDL(GL_GetDrawableSize);
    CARPARK_SDL(GL_GetProcAddress);
    CARPARK_SDL(GL_SetSwapInterval);
    CARPARK_SDL(GL_SwapWindow);
    CARPARK_SDL(CreateWindow);
    CARPARK_SDL(DestroyWindow);
    CARPARK_SDL(GetWindowFlags);
    CARPARK_SDL(GetWindowSize);
    CARPARK_SDL(SetWindowFullscreen);
    CARPARK_SDL(PollEvent);
    CARPARK_SDL(GetPerformanceCounter);
    CARPARK_SDL(GetPerformanceFrequency);
    CARPARK_SDL(GameControllerOpen);
    CARPARK_SDL(GameControllerClose);
    CARPARK_SDL(GameControllerGetJoystick);
    CARPARK_SDL(JoystickInstanceID);
#undef CARPARK_SDL
    if (!missing.empty()) {
      l.error = "the window library lacks " + missing;
      return;
    }
    l.ok = true;
  });
  return l;
}

}  // namespace

const SdlLibrary* loadSdlLibrary(std::string& error) {
  Loaded& l = loaded();
  error = l.error;
  return l.ok ? &l.table : nullptr;
}

const SdlLibrary& sdl() {
  Loaded& l = loaded();
  // Reached only from a window's event handling, which exists only once loading worked.
  if (!l.ok) std::abort();
  return l.table;
}

}  // namespace platform

#include "platform/audio/QuietProbe.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdlib>

namespace platform {

namespace {

// The ALSA error handler's shape; ALSA calls it instead of printing to standard error.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietSoundLibraries() {
#ifdef __EMSCRIPTEN__
  return;  // the browser's sound prints nothing and loads no libraries
#endif
  // OpenAL Soft reads its log level once, at its first call.
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
  // The OpenAL driver loads ALSA itself at run time, so ALSA is reached the same way
  // rather than linked: the handler is set in the one copy of the library both share.
  // The handle is kept for the life of the process so the handler stays installed.
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&ignoreAlsaError);
}

}  // namespace platform

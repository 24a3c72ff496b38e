// Libraries a run loads only when it first needs them (the window system, the sound
// device, the network client), so a headless run maps none of them. Each is opened once
// and kept for the life of the process: unloading a GL or sound driver while its threads
// or atexit handlers still point into it is a crash waiting to happen.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// Opens the first of `candidates` that loads: a bare name ("libSDL2-2.0.so.0") is found
/// the system's way, a path is taken as it is. Returns the handle, or nullptr with `error`
/// set to one line naming what was tried and why the last one failed. A handle that has
/// loaded is the same on every call (the loader counts it once per name).
void* openSharedLibrary(const std::vector<std::string>& candidates, std::string& error);

/// The address of `name` in `library`, or nullptr (and `name` appended to `missing`,
/// comma separated) when it does not export it.
void* sharedLibrarySymbol(void* library, const char* name, std::string& missing);

/// Folders searched for the game's own loadable modules, in order: the folder of the
/// running executable, then `lib/carpark` beside its `bin` folder (an installed game).
std::vector<std::filesystem::path> moduleSearchDirs();

/// Fills a table of function pointers from `library`: `bindSymbol(lib, table.fn, "fn", missing)`.
template <class Fn>
void bindSymbol(void* library, Fn& slot, const char* name, std::string& missing) {
  slot = reinterpret_cast<Fn>(sharedLibrarySymbol(library, name, missing));
}

}  // namespace platform

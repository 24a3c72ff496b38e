// The window system's library (SDL2), reached through a table of its functions that is
// filled the first time a window is opened. A run without a window never maps it, and a
// machine without it gets one clear line instead of a loader failure before main.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

struct SdlLibrary {
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_GL_LoadLibrary) GL_LoadLibrary;
  decltype(&SDL_GL_SetAttribute) GL_SetAttribute;
  decltype(&SDL_GL_CreateContext) GL_CreateContext;
  decltype(&SDL_GL_DeleteContext) GL_DeleteContext;
  decltype(&SDL_GL_MakeCurrent) GL_MakeCurrent;
  decltype(&SDL_GL_GetDrawableSize) GL_GetDrawableSize;
  decltype(&SDL_GL_GetProcAddress) GL_GetProcAddress;
  decltype(&SDL_GL_SetSwapInterval) GL_SetSwapInterval;
  decltype(&SDL_GL_SwapWindow) GL_SwapWindow;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_GetWindowFlags) GetWindowFlags;
  decltype(&SDL_GetWindowSize) GetWindowSize;
  decltype(&SDL_SetWindowFullscreen) SetWindowFullscreen;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_GetPerformanceCounter) GetPerformanceCounter;
  decltype(&SDL_GetPerformanceFrequency) GetPerformanceFrequency;
  decltype(&SDL_GameControllerOpen) GameControllerOpen;
  decltype(&SDL_GameControllerClose) GameControllerClose;
  decltype(&SDL_GameControllerGetJoystick) GameControllerGetJoystick;
  decltype(&SDL_JoystickInstanceID) JoystickInstanceID;
};

/// Loads the library and its functions on the first call (later calls return the same
/// table). nullptr, with `error` set to one line, when the library or one of the functions
/// is missing; every later call fails the same way.
const SdlLibrary* loadSdlLibrary(std::string& error);

/// The loaded table. Only for code that runs after a window was opened (event handlers).
const SdlLibrary& sdl();

}  // namespace platform

// The floor under the game's windowed start: a bare SDL2 window with an OpenGL 3.3 core
// context, cleared once and shown (its first swap), timed from the process's launch the
// way bench_menu times the game, so the two can be run side by side.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" sh -c 'BENCH_LAUNCH_NS=$(date +%s%N) exec ./build/bench_bare_window'
#include <SDL.h>

#include <cstdio>

#include "BenchClock.h"

int main(int, char**) {
  const double atMain = bench::secondsSinceLaunch();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
    return 1;
  }
  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned);
  using Finish = void (*)();
  auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
  clearColor(0.2f, 0.3f, 0.4f, 1.0f);
  clear(0x00004000 | 0x00000100);  // colour and depth
  SDL_GL_SwapWindow(window);
  finish();
  const double shown = bench::secondsSinceLaunch();
  std::printf("process launch to main: %.3f s\n", atMain);
  std::printf("process launch to a bare window's first swap: %.3f s\n", shown);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

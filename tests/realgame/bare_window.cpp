// The floor of the game's resident memory: a bare SDL2 + OpenGL window of a
// given size with the context attributes the game asks for, clearing and
// swapping about 60 times a second until it is killed. Prints "ready" once
// it has shown 60 frames.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/gl_attributes.h"

int main(int argc, char** argv) {
  const int w = argc > 1 ? std::atoi(argv[1]) : 1280, h = argc > 2 ? std::atoi(argv[2]) : 960;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
  SetContextAttributes();
  SDL_Window* win = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!win) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(win);
  if (!context || SDL_GL_MakeCurrent(win, context) != 0) return 1;
  SDL_GL_SetSwapInterval(0);
  for (int frame = 0;; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    glClearColor(0, 0, static_cast<float>(frame % 100) / 100.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(win);
    if (frame == 60) {
      std::puts("ready");
      std::fflush(stdout);
    }
    SDL_Delay(16);
  }
}

// Entry point of the game on the SDL backend.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#include "platform/app.h"
#include "sdl_events.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "Cannot start the video system: %s\n", SDL_GetError());
    return 1;
  }
  sdl_WatchXErrors();
  // A machine without joystick support still plays with keyboard and mouse.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
    std::fprintf(stderr, "No joystick support: %s\n", SDL_GetError());
  SDL_StartTextInput();

  std::string dir = AppDir();
  if (chdir(dir.c_str()) != 0) std::fprintf(stderr, "Cannot enter %s\n", dir.c_str());

  int code = GameMain();
  EndProgram(code);
}

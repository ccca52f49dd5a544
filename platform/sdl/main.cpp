// Entry point of the game on the SDL backend.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#include "platform/app.h"
#include "sdl_events.h"

namespace {

// When SDL cannot reach the desktop it falls back to drivers that show
// nothing (offscreen, dummy), and the game would run on unseen. Only drivers
// with a screen are taken, unless SDL_VIDEODRIVER names one; a display
// server that turned the first connection away gets a few more tries.
bool StartVideo() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!asked || !*asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM");
  for (int attempt = 1;; ++attempt) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    if (attempt == 10) return false;
    std::fprintf(stderr, "The video system did not start (%s); trying again\n", SDL_GetError());
    SDL_Delay(200);
  }
}

}  // namespace

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (!StartVideo()) {
    std::fprintf(stderr, "Cannot start the video system: %s\n", SDL_GetError());
    return 1;
  }
  sdl_WatchXErrors();
  // A machine without joystick support still plays with keyboard and mouse.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) std::fprintf(stderr, "No joystick support: %s\n", SDL_GetError());
  SDL_StartTextInput();

  std::string dir = AppDir();
  if (chdir(dir.c_str()) != 0) std::fprintf(stderr, "Cannot enter %s\n", dir.c_str());

  int code = GameMain();
  EndProgram(code);
}

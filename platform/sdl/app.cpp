// Application shell of the SDL backend.
#include "platform/app.h"

#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/display.h"
#include "sdl_audio.h"
#include "sdl_events.h"
#include "sdl_input.h"

std::string AppTitle;

void ObjectRegisterType(const char* name) { (void)name; }

bool AppTerminate() {
  sdl_PumpEvents();
  InputCore& in = sdl_Input();
  bool req = in.closeRequest;
  in.closeRequest = false;
  return req;
}

void PollSystem() { sdl_PumpEvents(); }

void EndProgram(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // The mixer thread must stop before static state goes away.
  sdl_ShutdownAudio();
  // A swap still on the presenter thread ends before the window goes.
  EndGraphics();
  SDL_Quit();
  std::exit(code);
}

std::string AppDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string path;
  if (n > 0) {
    path.assign(buf, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    if (slash != std::string::npos) return path.substr(0, slash + 1);
  }
  if (char* base = SDL_GetBasePath()) {
    path = base;
    SDL_free(base);
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
  }
  if (getcwd(buf, sizeof buf)) {
    path = buf;
    if (path.back() != '/') path += '/';
    return path;
  }
  return "./";
}

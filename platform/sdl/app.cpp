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

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// Mesa unloads its GL driver when SDL closes the X display and leaves the
// driver's caches behind, which the leak checker then reports from an
// unknown module. Under the sanitizers the drivers stay loaded to the end,
// so what they still hold stays theirs.
void KeepGLDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace
#endif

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
#if defined(__SANITIZE_ADDRESS__)
  KeepGLDriversLoaded();
#endif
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

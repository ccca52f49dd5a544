// Helpers of the tests that drive a real window through xdotool.
#pragma once
#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

// Runs "xdotool ARGS"; true when it succeeded.
inline bool Xdo(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }

// Polls pred every 5 ms until it holds or limit ms have passed. The bound is
// for a fault only: X delivers within milliseconds, a busy host in seconds.
inline bool WaitFor(const std::function<bool()>& pred, int limit = 30000) {
  Uint64 start = SDL_GetTicks64();
  while (SDL_GetTicks64() - start < static_cast<Uint64>(limit)) {
    if (pred()) return true;
    SDL_Delay(5);
  }
  return false;
}

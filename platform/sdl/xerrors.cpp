// X protocol errors. Xlib's default handler ends the program at the first
// error, so a window destroyed by another program (xdotool windowclose, a
// crashing window manager) would end the game unsaved. Here an error on a
// resource counts as a close request, once per resource, so the exit
// sequence runs and saves.
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>
#include <set>

#include "sdl_events.h"
#include "sdl_input.h"

namespace {

struct XErrorWatch {
  std::set<XID> lost;  // resources whose error already asked to close
} xwatch;

int OnXError(Display*, XErrorEvent* e) {
  if (xwatch.lost.insert(e->resourceid).second) sdl_Input().closeRequest = true;
  return 0;
}

}  // namespace

void sdl_WatchXErrors() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetErrorHandler(OnXError);
}

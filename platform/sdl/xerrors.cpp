// X protocol errors. Xlib's default handler ends the program at the first
// error, so a window destroyed by another program (xdotool windowclose, a
// crashing window manager) would end the game unsaved. Here an error on a
// resource counts as a close request, once per resource, so the exit
// sequence runs and saves. Errors can arrive on the presenter thread (its
// swaps), so the handler only records them; the event pump passes them on.
#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "sdl_events.h"

namespace {

struct XErrorWatch {
  std::mutex lock;
  std::set<XID> lost;  // resources whose error already asked to close
  std::atomic<bool> closeAsked{false};
};
XErrorWatch& xwatch = *new XErrorWatch;  // never destroyed: errors can come during exit

int OnXError(Display*, XErrorEvent* e) {
  std::lock_guard hold(xwatch.lock);
  if (xwatch.lost.insert(e->resourceid).second) xwatch.closeAsked = true;
  return 0;
}

}  // namespace

void sdl_WatchXErrors() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetErrorHandler(OnXError);
}

bool sdl_TakeXCloseRequest() { return xwatch.closeAsked.exchange(false); }

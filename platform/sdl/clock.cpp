// Millisecond clock and calendar.
#include "platform/clock.h"

#include <SDL.h>

#include <chrono>

#include "calendar.h"
#include "platform/sdl/gl_renderer.h"

namespace {

// Counting from the process start keeps the clock far from wrapping.
std::chrono::steady_clock::time_point Start() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}
const auto kStartAtLoad = Start();

}  // namespace

int MilliSecs() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start());
  return static_cast<int>(ms.count());
}

void Delay(int ms) {
  if (ms <= 0) return;
  // The frame so far is rasterised while the program sleeps.
  gfx::RendererHandOver();
  SDL_Delay(static_cast<Uint32>(ms));
}

std::string CurrentDate() { return FormatCalendarDate(LocalCalendarNow()); }

std::string CurrentTime() { return FormatCalendarTime(LocalCalendarNow()); }

// Millisecond clock and calendar.
#include "platform/clock.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "calendar.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_clock.h"

namespace {

// Counting from the process start keeps the clock far from wrapping.
std::chrono::steady_clock::time_point Start() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}
const auto kStartAtLoad = Start();

}  // namespace

std::chrono::steady_clock::time_point ClockStart() { return Start(); }

std::chrono::steady_clock::time_point DelayEnd(std::chrono::steady_clock::time_point now, int ms) {
  // The tick on which the clock reads its reading at now plus ms.
  const auto counted = std::chrono::duration_cast<std::chrono::milliseconds>(now - Start());
  return Start() + counted + std::chrono::milliseconds(ms);
}

int MilliSecs() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start());
  return static_cast<int>(ms.count());
}

void Delay(int ms) {
  if (ms <= 0) return;
  // The frame so far is rasterised while the program sleeps.
  gfx::RendererHandOver();
  std::this_thread::sleep_until(DelayEnd(std::chrono::steady_clock::now(), ms));
}

std::string CurrentDate() { return FormatCalendarDate(LocalCalendarNow()); }

std::string CurrentTime() { return FormatCalendarTime(LocalCalendarNow()); }

// How late the real clock's paced wait wakes: wall-clock figures that only a
// quiet machine holds, so these run under the "timing" label.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/clock.h"
#include "sdl_clock.h"

namespace {

TEST(ClockTiming, APacedWaitWakesJustAfterItsTick) {
  // The frame service's wait: Delay(1) until the clock reads 15 more. A
  // sleep of a whole millisecond from wherever the call falls would end
  // anywhere in the millisecond after that tick, three calls in four later
  // than half a millisecond, and so make every fourth frame 16 ms long.
  std::vector<double> late;
  for (int frame = 0; frame < 40; ++frame) {
    const int from = MilliSecs();
    do Delay(1);
    while (MilliSecs() < from + 15);
    const auto tick = ClockStart() + std::chrono::milliseconds(from + 15);
    late.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tick).count());
  }
  std::sort(late.begin(), late.end());
  EXPECT_GE(late.front(), 0.0);
  EXPECT_LT(late[late.size() * 3 / 4], 0.5) << "ms after the tick, three waits in four";
}

}  // namespace

// Input state filled by the event pump and read by the input queries.
#pragma once
#include <array>
#include <cstddef>
#include <deque>

// A press reads as held for at least this long, so a tap that begins and ends
// between two frames is still seen by code that polls once a frame.
constexpr unsigned long long kMinHoldMs = 50;

struct HeldState {
  bool down = false, releaseDue = false;
  unsigned long long pressedAt = 0;  // SDL ticks

  void Press(unsigned long long now) {
    down = true;
    releaseDue = false;
    pressedAt = now;
  }
  void Release(unsigned long long now) {
    if (!down) return;
    releaseDue = true;
    Down(now);
  }
  bool Down(unsigned long long now) {
    if (releaseDue && now - pressedAt >= kMinHoldMs) down = releaseDue = false;
    return down;
  }
  // Down and not let go already.
  bool Holding() const { return down && !releaseDue; }
};

struct InputCore {
  std::array<HeldState, 256> keys{};
  std::array<int, 256> keyHits{};
  // Keys held when a display closed count again only once let go (events.cpp).
  std::array<bool, 256> keySuppressed{};
  std::array<unsigned long long, 256> keySuppressedSeen{};  // SDL ticks
  std::deque<int> typed;                                    // Latin-1 codes waiting for GetChar
  std::array<HeldState, 4> buttons{};                       // 1 left, 2 right, 3 middle
  std::array<int, 4> mouseHits{};
  int mouseX = 0, mouseY = 0;
  bool closeRequest = false;
  unsigned long long lastPump = 0;  // performance-counter ticks
};

// Pumps unless the last pump was less than half a millisecond ago.
void sdl_PumpEventsSoon();

InputCore& sdl_Input();

// Oldest characters are kept when nobody reads the queue.
constexpr std::size_t kTypedQueueMax = 256;

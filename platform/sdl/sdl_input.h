// Input state filled by the event pump and read by the input queries.
#pragma once
#include <array>
#include <deque>

struct InputCore {
  std::array<bool, 256> keyDown{};
  std::array<int, 256> keyHits{};
  std::deque<int> typed;           // Latin-1 codes waiting for GetChar
  std::array<bool, 4> mouseDown{};  // 1 left, 2 right, 3 middle
  std::array<int, 4> mouseHits{};
  int mouseX = 0, mouseY = 0;
  bool closeRequest = false;
};

InputCore& sdl_Input();

// Oldest characters are kept when nobody reads the queue.
constexpr std::size_t kTypedQueueMax = 256;

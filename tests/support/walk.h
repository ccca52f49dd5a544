// Scripted steps of a walk from the title into a game and out through the
// pause menu, shared by the whole-run suites.
#pragma once
#include "platform/headless/headless.h"
#include "platform/input.h"

namespace support {

constexpr int kStartX = 400, kStartY = 300;  // centre of the title's start box

// On the title: the pointer into the start box once it has slid in, then the
// button down on it.
inline void ClickStart(int frame) {
  headless::AtFrame(frame + 35, [] { headless::MovePointer(kStartX, kStartY); });
  headless::AtFrame(frame + 37, [] { headless::PressMouse(1); });
}

// From the frame on, Down and Space: "Quit" in the pause menu.
inline void DownAndSpace(int frame) {
  headless::AtFrame(frame, [] { headless::PressKey(KEY_DOWN); });
  headless::AtFrame(frame + 1, [] { headless::ReleaseKey(KEY_DOWN); });
  headless::AtFrame(frame + 3, [] { headless::PressKey(KEY_SPACE); });
  headless::AtFrame(frame + 4, [] { headless::ReleaseKey(KEY_SPACE); });
}

}  // namespace support

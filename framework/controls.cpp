// Control codes: one number per input (key, joystick axis direction, hat
// direction or button), read by polling. Stored in "Setup.ini", so the
// numbering is a file format.
#include <cstdint>

#include "framework/framework.h"
#include "framework/tables.h"
#include "platform/input.h"
#include "platform/joystick.h"

namespace {

constexpr float DeadZone = 0.3f;
constexpr int MaxSticks = 4;

// Axis reading and rest value for sub-codes 0..11 (pairs: Y, X, Z, U, V, R).
bool AxisHeld(int stick, int sub) {
  const int port = stick - 1;
  float reading = 0, rest = 0;
  switch (sub / 2) {
    case 0: reading = JoyY(port); rest = StickY[stick]; break;
    case 1: reading = JoyX(port); rest = StickX[stick]; break;
    case 2: reading = JoyZ(port); rest = StickZ[stick]; break;
    case 3: reading = JoyU(port); rest = StickU[stick]; break;
    case 4: reading = JoyV(port); rest = StickV[stick]; break;
    default: reading = JoyR(port); rest = StickR[stick]; break;
  }
  // Strict tests in 32-bit floats: a reading exactly on the edge is not held.
  if (sub % 2 == 0) return reading < rest - DeadZone;
  return reading > rest + DeadZone;
}

bool StickUsable(int stick) {
  return stick >= 1 && stick <= MaxSticks && stick < static_cast<int>(StickOn.size()) &&
         StickOn[stick] != 0;
}

}  // namespace

int key(int code) {
  if (code >= 10 && code <= 254 && KeyDown(code)) return 1;
  if (code < 300) return 0;
  const int stick = code / 50 - 5;
  const int sub = code % 50;
  if (!StickUsable(stick)) return 0;
  if (sub >= 0 && sub <= 11) return AxisHeld(stick, sub) ? 1 : 0;
  if (sub >= 30 && sub <= 49) return JoyDown(sub - 30, stick - 1) ? 1 : 0;
  if (sub != 20 && sub != 23 && sub != 25 && sub != 28) return 0;
  if (StickHat[stick] != 1) return 0;
  // Each comparison asks the device again, as every other test does.
  const int port = stick - 1;
  switch (sub) {
    case 20: return (JoyHat(port) > 0.8f || JoyHat(port) < 0.2f) && JoyHat(port) >= 0.0f ? 1 : 0;
    case 25: return JoyHat(port) > 0.1f && JoyHat(port) < 0.4f ? 1 : 0;
    case 28: return JoyHat(port) > 0.3f && JoyHat(port) < 0.7f ? 1 : 0;
    default: return JoyHat(port) > 0.6f && JoyHat(port) < 0.9f ? 1 : 0;  // 23
  }
}

int PlayKey(int control, int player) {
  // 64-bit so a wild player number cannot overflow before the range check.
  const std::int64_t slot = (static_cast<std::int64_t>(player) - 1) * 20 + control;
  if (slot < 0 || slot >= static_cast<std::int64_t>(KeyV.size())) return 0;
  return key(KeyV[static_cast<std::size_t>(slot)]);
}

int GetKey() {
  // The screenshot and diagnostics keys never bind and never end a screen.
  if (KeyDown(KEY_F11) || KeyDown(KEY_F12)) return 0;
  for (int code = 1; code <= 255; ++code) {
    if (KeyDown(code)) return code;
  }
  const int sticks = StickCount < MaxSticks ? StickCount : MaxSticks;
  for (int n = 1; n <= sticks; ++n) {
    if (!StickUsable(n)) continue;
    const int base = 250 + 50 * n;
    for (int sub = 0; sub <= 11; ++sub) {
      if (AxisHeld(n, sub)) return base + sub;
    }
    if (StickHat[n] == 1) {
      // Only the four exact directions, each test a fresh reading: a
      // diagonal reports no hat code.
      if (JoyHat(n - 1) == 0.0f) return base + 20;
      if (JoyHat(n - 1) == 0.25f) return base + 25;
      if (JoyHat(n - 1) == 0.5f) return base + 28;
      if (JoyHat(n - 1) == 0.75f) return base + 23;
    }
    for (int b = 0; b <= 18; ++b) {
      if ((StickBut[n] >> b & 1) && JoyDown(b, n - 1)) return base + 30 + b;
    }
  }
  return 0;
}

namespace {

bool Inside(int px, int py, int x, int y, int w, int h) {
  const std::int64_t right = static_cast<std::int64_t>(x) + w;
  const std::int64_t bottom = static_cast<std::int64_t>(y) + h;
  return x < px && px < right && y < py && py < bottom;
}

}  // namespace

int Mousein(int x, int y, int w, int h) { return Inside(mx, my, x, y, w, h) ? 1 : 0; }

int MouseWasin(int x, int y, int w, int h) { return Inside(wx, wy, x, y, w, h) ? 1 : 0; }

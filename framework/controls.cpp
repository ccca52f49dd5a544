// Control codes: one number per input (key, joystick axis direction, hat
// direction or button), read by polling. Stored in "Setup.ini", so the
// numbering is a file format.
#include <cstdint>

#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/settings.h"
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
    // clang-format off
    case 0: reading = JoyY(port); rest = StickY[stick]; break;
    case 1: reading = JoyX(port); rest = StickX[stick]; break;
    case 2: reading = JoyZ(port); rest = StickZ[stick]; break;
    case 3: reading = JoyU(port); rest = StickU[stick]; break;
    case 4: reading = JoyV(port); rest = StickV[stick]; break;
    default: reading = JoyR(port); rest = StickR[stick]; break;
      // clang-format on
  }
  // Strict tests in 32-bit floats: a reading exactly on the edge is not held.
  if (sub % 2 == 0) return reading < rest - DeadZone;
  return reading > rest + DeadZone;
}

bool StickUsable(int stick) {
  return stick >= 1 && stick <= MaxSticks && stick < static_cast<int>(StickOn.size()) && StickOn[stick] != 0;
}

}  // namespace

void ToggleStick(int n) {
  if (n < 1 || n >= static_cast<int>(StickOn.size())) return;
  StickOn[static_cast<std::size_t>(n)] = StickOn[static_cast<std::size_t>(n)] == 0 ? 1 : 0;
}

int key(int code) {
  if (code >= 10 && code <= 254 && KeyDown(code)) return 1;
  if (code < JOY_CODE_FIRST) return 0;
  const int stick = JoyStickOf(code);
  const int sub = JoySubOf(code);
  if (!StickUsable(stick)) return 0;
  if (sub >= 0 && sub <= JOY_AXIS_LAST) return AxisHeld(stick, sub) ? 1 : 0;
  if (sub >= JOY_BUTTON_FIRST && sub <= 49) return JoyDown(sub - JOY_BUTTON_FIRST, stick - 1) ? 1 : 0;
  if (sub != JOY_HAT_UP && sub != JOY_HAT_LEFT && sub != JOY_HAT_RIGHT && sub != JOY_HAT_DOWN) return 0;
  if (StickHat[stick] != 1) return 0;
  // Each comparison asks the device again, as every other test does.
  const int port = stick - 1;
  switch (sub) {
    case JOY_HAT_UP: return (JoyHat(port) > 0.8f || JoyHat(port) < 0.2f) && JoyHat(port) >= 0.0f ? 1 : 0;
    case JOY_HAT_RIGHT: return JoyHat(port) > 0.1f && JoyHat(port) < 0.4f ? 1 : 0;
    case JOY_HAT_DOWN: return JoyHat(port) > 0.3f && JoyHat(port) < 0.7f ? 1 : 0;
    default: return JoyHat(port) > 0.6f && JoyHat(port) < 0.9f ? 1 : 0;  // JOY_HAT_LEFT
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
    for (int sub = 0; sub <= JOY_AXIS_LAST; ++sub) {
      if (AxisHeld(n, sub)) return JoyCode(n, sub);
    }
    if (StickHat[n] == 1) {
      // Only the four exact directions, each test a fresh reading: a
      // diagonal reports no hat code.
      if (JoyHat(n - 1) == 0.0f) return JoyCode(n, JOY_HAT_UP);
      if (JoyHat(n - 1) == 0.25f) return JoyCode(n, JOY_HAT_RIGHT);
      if (JoyHat(n - 1) == 0.5f) return JoyCode(n, JOY_HAT_DOWN);
      if (JoyHat(n - 1) == 0.75f) return JoyCode(n, JOY_HAT_LEFT);
    }
    for (int b = 0; b <= 18; ++b) {
      if ((StickBut[n] >> b & 1) && JoyDown(b, n - 1)) return JoyCode(n, JOY_BUTTON_FIRST + b);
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

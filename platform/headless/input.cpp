// Scripted keyboard, mouse, close request and joysticks.
#include <array>
#include <deque>

#include "headless.h"
#include "internal.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/joystick.h"

namespace {

// Holds scripted input and answers the program's polling calls from it. Scripting calls such as
// PressKey and SetJoyAxis write into two shared objects, in and joy, which the queries read.
// Queries of keys, buttons, axes and the pointer first call RunDue, so callbacks that are due take
// effect before the answer is read. Held flags stay until released or cleared, while hit counts,
// typed characters and the close request are used up by reading.
struct InputState {
  std::array<bool, 256> keyHeld{};
  std::array<int, 256> keyHits{};
  std::deque<int> typed;
  std::array<bool, 4> mouseHeld{};
  std::array<int, 4> mouseHits{};
  int pointerX = 0, pointerY = 0;
  bool closeRequested = false;
  bool pointerHidden = false;
} in;

struct Joystick {
  std::string name;
  int buttons = 0;
  bool hasHat = true;
  std::array<float, 6> axes{};  // X Y Z R U V
  unsigned buttonsDown = 0;
  float hat = -1;
};

struct JoystickState {
  std::vector<Joystick> sticks;
} joy;

// Codes index the arrays directly, leaving slot 0 unused, so callers must check the range before
// indexing.
bool KeyInRange(int key) { return key >= 1 && key <= 255; }
bool ButtonInRange(int b) { return b >= 1 && b <= 3; }

// The pointer leads into a vector and may dangle once a stick is attached. Fetch it after RunDue,
// since a callback may attach one.
const Joystick* Stick(int port) {
  if (port < 0 || static_cast<size_t>(port) >= joy.sticks.size()) return nullptr;
  return &joy.sticks[static_cast<size_t>(port)];
}

float Axis(int port, int axis) {
  headless::detail::RunDue();
  const Joystick* j = Stick(port);
  return j ? j->axes[static_cast<size_t>(axis)] : 0.0f;
}

float ClampAxis(float v) {
  // The negated test also catches NaN, which fails every ordered comparison: NaN gives 0 and -3
  // gives -1.
  if (!(v >= -1)) return v != v ? 0.0f : -1.0f;
  return v > 1 ? 1.0f : v;
}

}  // namespace

namespace headless::detail {

// Resets the whole struct, unread hits and typed text included, then puts back what must survive.
// A field added to InputState is lost here unless it is saved too. Joysticks are untouched.
void ForgetHeldInput() {
  bool close = in.closeRequested, hidden = in.pointerHidden;
  int x = in.pointerX, y = in.pointerY;
  in = InputState{};
  in.closeRequested = close;
  in.pointerHidden = hidden;
  in.pointerX = x;
  in.pointerY = y;
}

int PointerX() { return in.pointerX; }
int PointerY() { return in.pointerY; }
void SetPointer(int x, int y) {
  in.pointerX = x;
  in.pointerY = y;
}
void ResetInput() {
  in = InputState{};
  joy = JoystickState{};
}

}  // namespace headless::detail

bool KeyDown(int key) {
  headless::detail::RunDue();
  return KeyInRange(key) && in.keyHeld[static_cast<size_t>(key)];
}

int KeyHit(int key) {
  headless::detail::RunDue();
  if (!KeyInRange(key)) return 0;
  int n = in.keyHits[static_cast<size_t>(key)];
  in.keyHits[static_cast<size_t>(key)] = 0;
  return n;
}

int GetChar() {
  headless::detail::RunDue();
  if (in.typed.empty()) return 0;
  int c = in.typed.front();
  in.typed.pop_front();
  return c;
}

// Callbacks run before the clearing, so presses already due are dropped too instead of surfacing
// in the next query.
void FlushKeys() {
  headless::detail::RunDue();
  in.keyHeld.fill(false);
  in.keyHits.fill(0);
  in.typed.clear();
}

bool MouseDown(int button) {
  headless::detail::RunDue();
  return ButtonInRange(button) && in.mouseHeld[static_cast<size_t>(button)];
}

int MouseHit(int button) {
  headless::detail::RunDue();
  if (!ButtonInRange(button)) return 0;
  int n = in.mouseHits[static_cast<size_t>(button)];
  in.mouseHits[static_cast<size_t>(button)] = 0;
  return n;
}

void FlushMouse() {
  headless::detail::RunDue();
  in.mouseHeld.fill(false);
  in.mouseHits.fill(0);
}

int MouseX() {
  headless::detail::RunDue();
  return in.pointerX;
}
int MouseY() {
  headless::detail::RunDue();
  return in.pointerY;
}
void MoveMouse(int x, int y) { headless::detail::SetPointer(x, y); }
void HideMouse() { in.pointerHidden = true; }
void ShowMouse() { in.pointerHidden = false; }

// Several close requests made before one call merge into a single true answer.
bool AppTerminate() {
  headless::detail::RunDue();
  bool r = in.closeRequested;
  in.closeRequested = false;
  return r;
}

void PollSystem() { headless::detail::RunDue(); }

int JoyCount() { return static_cast<int>(joy.sticks.size()); }

std::string JoyName(int port) {
  const Joystick* j = Stick(port);
  return j ? j->name : std::string();
}

int JoyButtonCaps(int port) {
  const Joystick* j = Stick(port);
  if (!j || j->buttons <= 0) return 0;
  // Three buttons give (1 << 3) - 1 = 7. From 31 buttons on the mask is fixed, because the shifted
  // value would not fit in an int.
  if (j->buttons >= 31) return 0x7FFFFFFF;
  return (1 << j->buttons) - 1;
}

bool JoyDown(int button, int port) {
  headless::detail::RunDue();
  const Joystick* j = Stick(port);
  // Shifting by 32 or more would be undefined, so buttons from 32 up read as not pressed.
  return j && button >= 0 && button < j->buttons && button < 32 && (j->buttonsDown >> button & 1u);
}

float JoyX(int port) { return Axis(port, 0); }
float JoyY(int port) { return Axis(port, 1); }
float JoyZ(int port) { return Axis(port, 2); }
float JoyR(int port) { return Axis(port, 3); }
float JoyU(int port) { return Axis(port, 4); }
float JoyV(int port) { return Axis(port, 5); }

float JoyHat(int port) {
  headless::detail::RunDue();
  const Joystick* j = Stick(port);
  if (!j) return -1.0f;
  return j->hasHat ? j->hat : 0.0f;
}

namespace headless {

// Pressing again without a release adds another hit. No character is queued; TypeText does that
// separately.
void PressKey(int key) {
  if (!KeyInRange(key)) return;
  in.keyHeld[static_cast<size_t>(key)] = true;
  ++in.keyHits[static_cast<size_t>(key)];
}
void ReleaseKey(int key) {
  if (KeyInRange(key)) in.keyHeld[static_cast<size_t>(key)] = false;
}
void TypeText(const std::string& text) {
  // Unsigned char keeps bytes above 127 positive: 0xE9 is queued as 233.
  for (unsigned char c : text) in.typed.push_back(c);
}
void PressMouse(int button) {
  if (!ButtonInRange(button)) return;
  in.mouseHeld[static_cast<size_t>(button)] = true;
  ++in.mouseHits[static_cast<size_t>(button)];
}
void ReleaseMouse(int button) {
  if (ButtonInRange(button)) in.mouseHeld[static_cast<size_t>(button)] = false;
}
void MovePointer(int realX, int realY) { detail::SetPointer(realX, realY); }
void RequestClose() { in.closeRequested = true; }
bool PointerHidden() { return in.pointerHidden; }

// A port is a position in sticks, starting at 0, and keeps its meaning until ResetInput because
// sticks are not removed singly.
int AttachJoystick(const std::string& name, int buttons, bool hasHat) {
  Joystick j;
  j.name = name;
  j.buttons = buttons < 0 ? 0 : buttons;
  j.hasHat = hasHat;
  joy.sticks.push_back(j);
  return static_cast<int>(joy.sticks.size()) - 1;
}

void SetJoyAxis(int port, char axis, float value) {
  if (port < 0 || static_cast<size_t>(port) >= joy.sticks.size()) return;
  static const char kNames[] = "XYZRUV";
  // The letter's position in kNames is the index that JoyX to JoyV read, so both orders must
  // agree. Lower case is folded, so 'u' sets index 4; an unknown letter changes nothing.
  for (int i = 0; i < 6; ++i)
    if (kNames[i] == axis || kNames[i] == axis - 'a' + 'A')
      joy.sticks[static_cast<size_t>(port)].axes[static_cast<size_t>(i)] = ClampAxis(value);
}

// The stick's own button count is not checked here; JoyDown applies it when reading.
void SetJoyButton(int port, int button, bool down) {
  if (port < 0 || static_cast<size_t>(port) >= joy.sticks.size() || button < 0 || button >= 32) return;
  unsigned bit = 1u << button;
  auto& j = joy.sticks[static_cast<size_t>(port)];
  j.buttonsDown = down ? (j.buttonsDown | bit) : (j.buttonsDown & ~bit);
}

void SetJoyHat(int port, float value) {
  if (port < 0 || static_cast<size_t>(port) >= joy.sticks.size()) return;
  joy.sticks[static_cast<size_t>(port)].hat = value;
}

}  // namespace headless

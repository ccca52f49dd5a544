// Joysticks over SDL: opened once on first use, read afresh on every query.
#include "platform/joystick.h"

#include <SDL.h>

#include <vector>

#include "sdl_joystick.h"

namespace {

struct JoyCore {
  bool scanned = false;
  std::vector<SDL_Joystick*> sticks;
};

JoyCore& Joy() {
  static JoyCore core;
  return core;
}

void Scan() {
  JoyCore& j = Joy();
  if (j.scanned) return;
  j.scanned = true;
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  // Queries read the devices themselves; their events would only fill the queue.
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_JoystickUpdate();
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    if (SDL_Joystick* s = SDL_JoystickOpen(i)) j.sticks.push_back(s);
  }
}

// The stick on that port, read again; nullptr when there is none.
SDL_Joystick* Fresh(int port) {
  Scan();
  JoyCore& j = Joy();
  if (port < 0 || port >= static_cast<int>(j.sticks.size())) return nullptr;
  SDL_JoystickUpdate();
  SDL_Joystick* s = j.sticks[port];
  return SDL_JoystickGetAttached(s) ? s : nullptr;
}

float Axis(int port, int axis) {
  SDL_Joystick* s = Fresh(port);
  if (!s || axis >= SDL_JoystickNumAxes(s)) return 0;
  return sdl_AxisValue(SDL_JoystickGetAxis(s, axis));
}

}  // namespace

float sdl_AxisValue(Sint16 raw) {
  return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
}

float sdl_HatValue(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0.0f;
    case SDL_HAT_RIGHTUP: return 0.125f;
    case SDL_HAT_RIGHT: return 0.25f;
    case SDL_HAT_RIGHTDOWN: return 0.375f;
    case SDL_HAT_DOWN: return 0.5f;
    case SDL_HAT_LEFTDOWN: return 0.625f;
    case SDL_HAT_LEFT: return 0.75f;
    case SDL_HAT_LEFTUP: return 0.875f;
    default: return -1.0f;  // centred, or an impossible mix such as up and down
  }
}

int JoyCount() {
  Scan();
  return static_cast<int>(Joy().sticks.size());
}

std::string JoyName(int port) {
  Scan();
  JoyCore& j = Joy();
  if (port < 0 || port >= static_cast<int>(j.sticks.size())) return "";
  const char* name = SDL_JoystickName(j.sticks[port]);
  return name ? name : "";
}

int JoyButtonCaps(int port) {
  SDL_Joystick* s = Fresh(port);
  if (!s) return 0;
  int n = SDL_JoystickNumButtons(s);
  if (n > 31) n = 31;  // the mask is a signed 32-bit number
  return n <= 0 ? 0 : static_cast<int>((1u << n) - 1u);
}

bool JoyDown(int button, int port) {
  SDL_Joystick* s = Fresh(port);
  if (!s || button < 0 || button >= SDL_JoystickNumButtons(s)) return false;
  return SDL_JoystickGetButton(s, button) != 0;
}

float JoyX(int port) { return Axis(port, 0); }
float JoyY(int port) { return Axis(port, 1); }
float JoyZ(int port) { return Axis(port, 2); }
float JoyR(int port) { return Axis(port, 3); }
float JoyU(int port) { return Axis(port, 4); }
float JoyV(int port) { return Axis(port, 5); }

float JoyHat(int port) {
  SDL_Joystick* s = Fresh(port);
  if (!s) return -1.0f;
  // a device without a hat reads 0, so it is never taken for a centred one
  if (SDL_JoystickNumHats(s) < 1) return 0.0f;
  return sdl_HatValue(SDL_JoystickGetHat(s, 0));
}

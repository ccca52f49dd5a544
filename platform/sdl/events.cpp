// The SDL event pump: turns SDL events into the polled input state.
#include "sdl_events.h"
#include "sdl_input.h"

#include <climits>

namespace {

// Keys whose virtual-key number does not depend on the keyboard layout.
int ScancodeKey(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 65 + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 49 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return 124 + (sc - SDL_SCANCODE_F13);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 97 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_0: return 48;
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_CLEAR:
    case SDL_SCANCODE_KP_CLEAR: return 12;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_SELECT: return 41;
    case SDL_SCANCODE_EXECUTE: return 43;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_HELP: return 47;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_SLEEP: return 95;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD:
    case SDL_SCANCODE_KP_DECIMAL: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    case SDL_SCANCODE_LSHIFT: return 160;
    case SDL_SCANCODE_RSHIFT: return 161;
    case SDL_SCANCODE_LCTRL: return 162;
    case SDL_SCANCODE_RCTRL: return 163;
    case SDL_SCANCODE_LALT: return 164;
    case SDL_SCANCODE_RALT: return 165;
    case SDL_SCANCODE_MUTE: return 173;
    case SDL_SCANCODE_VOLUMEDOWN: return 174;
    case SDL_SCANCODE_VOLUMEUP: return 175;
    case SDL_SCANCODE_AUDIONEXT: return 176;
    case SDL_SCANCODE_AUDIOPREV: return 177;
    case SDL_SCANCODE_AUDIOSTOP: return 178;
    case SDL_SCANCODE_AUDIOPLAY: return 179;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    default: return 0;
  }
}

// Typed control characters: SDL's text input carries printable text only.
int ControlChar(int vk) {
  switch (vk) {
    case 8:
    case 9:
    case 13:
    case 27: return vk;
    default: return 0;
  }
}

// SDL numbers the middle button 2 and the right one 3.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

void Count(int& hits) {
  if (hits < INT_MAX) ++hits;
}

void PushTyped(InputCore& in, int code) {
  if (in.typed.size() < kTypedQueueMax) in.typed.push_back(code);
}

// A key held through a display change stays suppressed: X goes on repeating
// it into the new window, and since SDL let go of it on closing the old one,
// its first repeat looks like a fresh press. Presses closer together than
// this are that repeat; a longer pause means it was let go unseen.
constexpr Uint64 kRepeatGapMs = 1000;

// True when the press is a held key's repeat that must not count.
bool SuppressedPress(InputCore& in, int vk) {
  if (!in.keySuppressed[vk]) return false;
  Uint64 now = SDL_GetTicks64();
  if (now - in.keySuppressedSeen[vk] < kRepeatGapMs) {
    in.keySuppressedSeen[vk] = now;
    return true;
  }
  in.keySuppressed[vk] = false;
  return false;
}

void HandleEvent(InputCore& in, const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      int vk = sdl_VirtualKey(e.key.keysym);
      if (vk <= 0 || vk > 255 || SuppressedPress(in, vk)) break;
      // Auto-repeat never counts as a press, nor re-holds a forgotten key.
      if (!e.key.repeat) {
        in.keys[vk].Press(SDL_GetTicks64());
        Count(in.keyHits[vk]);
      }
      if (int c = ControlChar(vk)) PushTyped(in, c);
      break;
    }
    case SDL_KEYUP: {
      int vk = sdl_VirtualKey(e.key.keysym);
      if (vk <= 0 || vk > 255) break;
      in.keys[vk].Release(SDL_GetTicks64());
      // The releases SDL makes up for a closed window do not end suppression.
      if (SDL_GetWindowFromID(e.key.windowID)) in.keySuppressed[vk] = false;
      break;
    }
    case SDL_TEXTINPUT:
      for (int c : sdl_DecodeTyped(e.text.text)) PushTyped(in, c);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (int b = MouseButtonIndex(e.button.button)) {
        in.buttons[b].Press(SDL_GetTicks64());
        Count(in.mouseHits[b]);
      }
      in.mouseX = e.button.x;
      in.mouseY = e.button.y;
      break;
    case SDL_MOUSEBUTTONUP:
      if (int b = MouseButtonIndex(e.button.button)) in.buttons[b].Release(SDL_GetTicks64());
      in.mouseX = e.button.x;
      in.mouseY = e.button.y;
      break;
    case SDL_MOUSEMOTION:
      in.mouseX = e.motion.x;
      in.mouseY = e.motion.y;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) in.closeRequest = true;
      break;
    case SDL_QUIT: in.closeRequest = true; break;
    default: break;
  }
}

}  // namespace

InputCore& sdl_Input() {
  static InputCore core;
  return core;
}

int sdl_VirtualKey(const SDL_Keysym& key) {
  // Letters follow the layout, so Z names the key that prints "z".
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 65 + (key.sym - SDLK_a);
  return ScancodeKey(key.scancode);
}

std::vector<int> sdl_DecodeTyped(const std::string& utf8) {
  std::vector<int> out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t n = utf8.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0) {  // stray continuation or invalid lead byte
      ++i;
      continue;
    }
    if (i + len > n) break;
    unsigned cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      ++i;
      continue;
    }
    static const unsigned kMinForLen[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp >= kMinForLen[len] && cp <= 255) out.push_back(static_cast<int>(cp));
    i += len;
  }
  return out;
}

void sdl_PumpEvents() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  InputCore& in = sdl_Input();
  in.lastPump = SDL_GetPerformanceCounter();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(in, e);
  if (sdl_TakeXCloseRequest()) in.closeRequest = true;
}

void sdl_PumpEventsSoon() {
  // A pump costs about 10 us; loops that ask for all 255 keys need not pay
  // it on every single question.
  static const Uint64 interval = SDL_GetPerformanceFrequency() / 2000;
  if (SDL_GetPerformanceCounter() - sdl_Input().lastPump >= interval) sdl_PumpEvents();
}

void sdl_ForgetInput() {
  InputCore& in = sdl_Input();
  // Closing the window made SDL release every key; what was held before that
  // stays suppressed. Presses still queued belong to the display being left.
  std::array<bool, 256> held{};
  for (int vk = 0; vk < 256; ++vk) held[vk] = in.keys[vk].Holding();
  sdl_PumpEvents();
  Uint64 now = SDL_GetTicks64();
  for (int vk = 0; vk < 256; ++vk) {
    if (held[vk] || in.keys[vk].Holding()) {
      in.keySuppressed[vk] = true;
      in.keySuppressedSeen[vk] = now;
    }
  }
  in.keys.fill({});
  in.keyHits.fill(0);
  in.buttons.fill({});
  in.mouseHits.fill(0);
}

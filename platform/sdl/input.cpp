// Keyboard and mouse queries over the state the event pump keeps.
#include "platform/input.h"

#include "sdl_events.h"
#include "sdl_input.h"
#include "sdl_window.h"

namespace {

// The returned state is shared and mutable, so a query that takes a hit or a character takes it
// for every later caller.
InputCore& Pumped() {
  sdl_PumpEventsSoon();
  return sdl_Input();
}

// Keeps the index inside the 256-entry arrays; key 0 is refused too.
bool ValidKey(int key) { return key >= 1 && key <= 255; }
bool ValidButton(int button) { return button >= 1 && button <= 3; }

}  // namespace

void sdl_OnDisplayClosed() { sdl_ForgetInput(); }

bool KeyDown(int key) {
  InputCore& in = Pumped();
  // The time matters because a short tap is held for kMinHoldMs: pressed at 1000 and released at
  // 1010, it reads down until 1050.
  return ValidKey(key) && in.keys[key].Down(SDL_GetTicks64());
}

int KeyHit(int key) {
  InputCore& in = Pumped();
  if (!ValidKey(key)) return 0;
  int hits = in.keyHits[key];
  // Reading uses up the count, so the next call returns 0 unless new presses arrive.
  in.keyHits[key] = 0;
  return hits;
}

int GetChar() {
  InputCore& in = Pumped();
  if (in.typed.empty()) return 0;
  int c = in.typed.front();
  in.typed.pop_front();
  return c;
}

void FlushKeys() {
  // Pumping comes first so that presses still waiting in SDL's queue are cleared as well.
  InputCore& in = Pumped();
  in.keys.fill({});
  in.keyHits.fill(0);
  in.typed.clear();
}

bool MouseDown(int button) {
  InputCore& in = Pumped();
  return ValidButton(button) && in.buttons[button].Down(SDL_GetTicks64());
}

int MouseHit(int button) {
  InputCore& in = Pumped();
  if (!ValidButton(button)) return 0;
  int hits = in.mouseHits[button];
  in.mouseHits[button] = 0;
  return hits;
}

void FlushMouse() {
  InputCore& in = Pumped();
  in.buttons.fill({});
  in.mouseHits.fill(0);
}

int MouseX() { return Pumped().mouseX; }
int MouseY() { return Pumped().mouseY; }

void MoveMouse(int x, int y) {
  SDL_Window* w = sdl_Window();
  if (!w) return;
  SDL_WarpMouseInWindow(w, x, y);
  // The warp's own motion event may come later; the new place counts at once.
  InputCore& in = Pumped();
  // Set after the pump, as an older motion event handled there could overwrite it.
  in.mouseX = x;
  in.mouseY = y;
}

void HideMouse() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void ShowMouse() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

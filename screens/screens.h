// Options overlay, its widgets, and the pause menu.
#pragma once
#include <string>

struct ScreensState {
  // Panel offset of the options overlay: -300 hidden, 20 fully open; it moves
  // by 32 a frame, so it only takes the values -300 + 32k.
  int optin = -300;
  // An "Apply" is re-applying the display mode: its engine test's frames run
  // the overlay again, and a click there must not start another one.
  bool applying = false;
};
extern ScreensState screensState;

inline auto& optin = screensState.optin;

// The screens' state back to its start values (overlay hidden, no "Apply").
void ResetScreensState();

// What "Apply" calls in the shell; set once at start-up. An unset hook is skipped.
struct ScreensHooks {
  int (*saveSettings)() = nullptr;  // writes "Setup.ini"
  int (*applyDisplay)() = nullptr;  // re-applies the display mode, reloads every asset
};
extern ScreensHooks screensHooks;

// The options overlay, run by fps on every frame, drawn or skipped; slides
// with OptionScreen and draws the graphics column, the control blocks (key
// and joystick mode only) and the audio column. Always 0.
int Option();

// Immediate-mode widgets of the overlay; one call per frame draws and handles
// input. None keeps anything between calls.

// Percentage slider whose track starts at x - 2 (y a screen position). A held
// left button with the pointer strictly inside (x - 2, y - 4, 100, 24) gives
// mx - (x - 2); otherwise value comes back unchanged (no clamping).
int OptionSlider(int value, int x, int y, const std::string& label);

// 48 x 48 binding button for KeyV[slot] at screen position (x, y). While the
// pointer rests on it with the panel fully open it binds what GetKey reports
// (Backspace unbinds; Tab and code 255, which no control can read, are never
// stored). Always 0; a slot outside KeyV does nothing.
int ControlButton(int slot, int x, int y);

// Icon button stepping Options[opt] through as many states as it has labels
// (t1..t5 "" for absent states; t0 "AUDIO" takes the labels from AuxDrivers).
// y is relative to the panel (optin is added). A "|" splits a label into two
// lines. 1 while the pointer is over it, else 0; reads mh1 and leaves it.
int OptionButton(int opt, int x, int y, int icon, std::string t0, std::string t1, std::string t2, std::string t3,
                 std::string t4, std::string t5);

// The text the overlay shows under the display size for a chosen height.
std::string QualityLabel(int height);

// The pause menu's own frame loop over a breathing, spinning snapshot of the
// game; 1 "Continue" or 99 "Quit", never else. Keys and controls only.
int PauseMe();

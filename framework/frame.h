// The per-frame service that ends every frame of every screen, and the hooks
// through which it reaches the subsystems above the framework.
#pragma once

// Set once at start-up by the shell (WireProgram). An unset hook is skipped.
struct FrameHooks {
  int (*saveSettings)() = nullptr;  // Tab toggled the options overlay
  int (*screenshot)() = nullptr;    // F11 on a drawn frame
  int (*pauseMenu)() = nullptr;     // Esc during a game: 1 Continue, 99 Quit
  int (*overlay)() = nullptr;       // the options overlay, every frame
  int (*musicTick)() = nullptr;     // at most one row of music, every frame
  void (*finish)() = nullptr;       // Alt+F4 or a close request; does not return
};
extern FrameHooks frameHooks;

// Ends every frame of every screen. rate and spare are not read (callers pass
// UseFPS and 1 or 0); showPointer 1 draws the pointer image. Paces to 60 frames
// a second (at least 15 ms between the ends of two calls). Returns the pause
// menu's result (1 Continue, 99 Quit) in the call that paused, else 0. Does not
// return on Alt+F4 or a close request (runs the finish hook).
int fps(int rate, int spare, int showPointer);

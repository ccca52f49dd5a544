// The per-frame service that ends every frame of every screen, the hooks
// through which it reaches the subsystems above the framework, and the frame
// clock and pointer it keeps.
#pragma once

// Written by fps and the engine test; the other layers read it, and change
// it only through the functions below.
struct FrameClock {
  int SkipDraw = 0;      // flipped at the end of every frame
  int FramesPerSec = 0;  // smoothed frame rate
  int Frametook = 0;     // ms from LastFrame to the end of this frame
  int frameavg = 0;      // smoothing state behind FramesPerSec
  int UseFPS = 0;        // frame-rate target the engine test leaves
  int DebugMode = 1;     // diagnostics overlay shown
  int LastFrame = 0;     // clock reading at the end of the previous frame
  int OptionScreen = 0;  // options overlay requested open (Tab)
  int GCCount = 0;       // bytes the last clean-up step released (overlay)
};
inline FrameClock frameClock;

inline auto& SkipDraw = frameClock.SkipDraw;
inline auto& FramesPerSec = frameClock.FramesPerSec;
inline auto& Frametook = frameClock.Frametook;
inline auto& frameavg = frameClock.frameavg;
inline auto& UseFPS = frameClock.UseFPS;
inline auto& DebugMode = frameClock.DebugMode;
inline auto& LastFrame = frameClock.LastFrame;
inline auto& OptionScreen = frameClock.OptionScreen;
inline auto& GCCount = frameClock.GCCount;

// The pointer in virtual units, taken by fps at the end of every frame.
struct PointerState {
  int mx = 0, my = 0, wx = 0, wy = 0;  // pointer this frame / previous frame
  int mh1 = 0, mh2 = 0;                // mouse hits, taken by the options overlay each frame
};
inline PointerState pointerState;

inline auto& mx = pointerState.mx;
inline auto& my = pointerState.my;
inline auto& wx = pointerState.wx;
inline auto& wy = pointerState.wy;
inline auto& mh1 = pointerState.mh1;
inline auto& mh2 = pointerState.mh2;

// The frame clock starts now (LastFrame), as if a frame had just ended.
void RestartFrameClock();
// The options overlay closed itself (its "Apply"); Tab opens it again.
void OverlayClosed();
// mh1 and mh2 from the mouse hits since the last taking.
void TakeMouseHits();
// The click in mh1 was used; nothing else reacts to it this frame.
void ConsumeClick();
// Overwrites the previous-frame pointer (wx, wy) until fps takes the pointer.
void SetPreviousPointer(int x, int y);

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

// The per-frame service that ends every frame of every screen.

#include "framework/frame.h"

#include "framework/assets.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text.h"

// Filled in at start-up, before the first frame needs a hook; fps reaches the overlay, pause menu
// and music only through it.
FrameHooks frameHooks;

namespace {

// The 0 for an unset hook matters to fps, which passes the pause menu's result on: 0 reads as no
// choice made.
int RunHook(int (*hook)()) { return hook ? hook() : 0; }

void DiagnosticsOverlay() {
  SetCol(255, 255, 255, 1);
  Text(2, 2, Str(FramesPerSec), ALIGN_START, ALIGN_START);
  SetImageFont(Font[2]);
  Text(2, 40, "Collection : " + Str(GCCount), ALIGN_START, ALIGN_START);
  Text(2, 60, "Used Memory : " + Str(GCMemAlloced()), ALIGN_START, ALIGN_START);
  Text(2, 80, "Drawn Images : " + Str(DrawCount[BUDGET_SPRITES]) + "/" + Str(DrawMax[BUDGET_SPRITES]), ALIGN_START,
       ALIGN_START);
  Text(2, 100, "Drawn Glow : " + Str(DrawCount[BUDGET_GLOW]) + "/" + Str(DrawMax[BUDGET_GLOW]), ALIGN_START,
       ALIGN_START);
  Text(2, 120, "Drawn Particles : " + Str(DrawCount[BUDGET_PARTICLES]) + "/" + Str(DrawMax[BUDGET_PARTICLES]),
       ALIGN_START, ALIGN_START);
  Text(2, 150, "Hit F12 to remove this", ALIGN_START, ALIGN_START);
}

void PacingWait() {
  const int from = LastFrame;
  // With LastFrame 1000 the bound is 1014.67, so the first whole reading that passes is 1015.
  // Doubles keep the sum from overflowing near the top of the clock's range.
  const double bound = static_cast<double>(from) - 2.0 + 1000.0 / 60.0;
  // A clock that jumps backwards (long uptime) or stands still must not hold
  // the frame for ever: give up after a second of sleeps.
  for (int slept = 0; slept < 1000; ++slept) {
    // Sleeping before the first reading means even a late frame gives up a millisecond.
    Delay(1);
    const int now = MMillisecs();
    if (static_cast<double>(now) >= bound) break;
    if (now < from) break;
  }
}

}  // namespace

void RestartFrameClock() { LastFrame = MMillisecs(); }

void OverlayClosed() { OptionScreen = 0; }

void TakeMouseHits() {
  mh1 = MouseHit(1);
  mh2 = MouseHit(2);
}

void ConsumeClick() { mh1 = 0; }

void SetPreviousPointer(int x, int y) {
  wx = x;
  wy = y;
}

int fps(int rate, int spare, int showPointer) {
  (void)rate;
  (void)spare;
  int result = 0;

  DrawScores();

  if (KeyHit(KEY_TAB) > 0) {
    OptionScreen = 1 - OptionScreen;
    RunHook(frameHooks.saveSettings);
  }

  // SkipDraw flips each frame whatever the option says, so the collection runs every second frame.
  if (SkipDraw == 1) GCCount = GCCollect();

  if (SkipDraw == 0 || Options[OPT_FRAME_SKIP] == 0) {
    if (KeyHit(KEY_F11) > 0) RunHook(frameHooks.screenshot);
    if (KeyDown(KEY_ESCAPE) && InGame == 1) {
      GamePaused();
      // Read before the menu runs, so GameResumed receives the moment the pause began.
      const int t0 = MMillisecs();
      result = RunHook(frameHooks.pauseMenu);
      GameResumed(t0);
    }
  }

  // Runs before the pointer is drawn, so the pointer lies on top; the reset after it discards any
  // drawing state it leaves.
  RunHook(frameHooks.overlay);

  ResetDraw();
  SetScale(1.5f, 1.5f);
  SetImageFont(Font[1]);

  if (KeyHit(KEY_F12) > 0) DebugMode = 1 - DebugMode;
  if (DebugMode == 1) DiagnosticsOverlay();

  if (showPointer == 1 || OptionScreen == 1) {
    ResetDraw();
    SetScale(1.5f, 1.5f);
    DrawImage(CommonIconsF, VirtualMouseX() + 12, VirtualMouseY() + 12, 63);
  }

  // The old position must be saved before mx and my are overwritten, or both pairs would hold the
  // same point.
  wx = mx;
  wy = my;
  mx = static_cast<int>(VirtualMouseX());
  my = static_cast<int>(VirtualMouseY());
  TakeMouseHits();

  PacingWait();

  RunHook(frameHooks.musicTick);

  SetScale(1, 1);
  SetImageFont(Font[3]);
  DrawComments();

  // This must precede the SkipDraw flip below, which would make the test answer for the next
  // frame.
  if (DrawnFrame()) Flip(0);

  Frametook = ElapsedMillisecs(LastFrame);
  // A frame of 25 ms with an average of 60 gives (40 + 120) / 3 = 53. A frame of 0 ms leaves the
  // average alone, which also avoids dividing by zero.
  if (Frametook > 0) frameavg = (1000 / Frametook + frameavg * 2) / 3;
  FramesPerSec = frameavg;
  LastFrame = MMillisecs();
  SkipDraw = 1 - SkipDraw;
  // The next frame is one that frame skip will not show: its drawing waits
  // on the CPU, where the clear that starts the frame after drops it.
  HoldDrawing(Options[OPT_FRAME_SKIP] == 1 && SkipDraw == 1);

  // Tested last, after the frame is shown and the clock state updated.
  if ((KeyDown(KEY_F4) && (KeyDown(KEY_LALT) || KeyDown(KEY_RALT))) || AppTerminate()) {
    if (frameHooks.finish) frameHooks.finish();
  }

  return result;
}

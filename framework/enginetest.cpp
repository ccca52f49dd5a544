// Engine test: how many sprites this machine draws per frame at the target
// rate; sizes the sprite budget each time the display mode is applied.
#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/text.h"

namespace {

void DrawTestFrame(int sprites, int size) {
  CLS3d(1);

  // Stripe background, as behind the title screen.
  ResetDraw();
  DrawStripes(false);

  ResetDraw();
  SetSize(1.5f);
  if (logo != 0) DrawImage(logo, 0.3f * VScrw, 0.3f * VScrh, 0);
  if (BrimmelLogo != 0) DrawImage(BrimmelLogo, 0.7f * VScrw, 0.7f * VScrh, 0);

  // Invisible sprites straight through the platform: not budgeted, not gated
  // by frame skip. The random draws keep their order even without the sheet.
  SetSize(1);
  for (int i = 0; i <= sprites; ++i) {
    SetRot(static_cast<float>(Rand(1, 360)));
    SetCol(0, 0, 0, 0);
    SetSize(static_cast<float>(size));
    const int y = Rand(1, VScrh);
    const int x = Rand(1, VScrw);
    if (CommonIcons != 0) DrawImage(CommonIcons, static_cast<float>(x), static_cast<float>(y), 0);
  }

  fps(250, 0, 0);
}

// Eight frames at n sprites; returns the frame rate the last one left.
int RunStep(int n, int size) {
  for (int frame = 1; frame <= 8; ++frame) DrawTestFrame(n, size);
  return FramesPerSec;
}

constexpr int kSlowRepeats = 2;
constexpr int kPauseBeforeRepeat = 250;  // ms

}  // namespace

int AimFor(int target, int size) {
  DebugMode = 0;
  if (Options[OPT_FRAME_SKIP] == 1) target = 30;
  UseFPS = target;
  DrawMax[BUDGET_SPRITES] = 500;
  DrawMax[BUDGET_GLOW] = 500;
  DrawMax[BUDGET_PARTICLES] = 250;
  int lastGood = 0;
  Debug("Starting Engine Test");
  Debug("Aiming for " + Str(target) + "," + Str(size));

  for (int n = 500; n <= 20000; n += 500) {
    int reading = RunStep(n, size);
    if (n == 500) continue;
    // A late wake-up of the host only ever lengthens a frame, and one in the
    // last frames of a step reads as a slow machine, whose budget is kept for
    // good. So a slow reading counts only when the step, run again at the
    // same count, reads slow every time. Each run again waits a little first:
    // a shared host holds the machine back in spells of up to a few hundred
    // milliseconds, and a run straight after a slow one often falls in the
    // same spell.
    for (int again = 0; again < kSlowRepeats && reading <= target - 2; ++again) {
      Delay(kPauseBeforeRepeat);
      RestartFrameClock();  // the pause is no frame of the step
      reading = RunStep(n, size);
    }
    if (reading >= target - 2) lastGood = n;
    if (reading <= target - 2) break;
  }

  Debug("Test Complete");
  // lastGood is a multiple of 500, so these are exact fifths.
  DrawMax[BUDGET_SPRITES] = lastGood * 2 / 5;
  DrawMax[BUDGET_GLOW] = lastGood * 2 / 5;
  DrawMax[BUDGET_PARTICLES] = lastGood / 5;
  Debug("");
  Debug("Engine Test Results");
  Debug("");
  Debug("\tMaximum Sprites Allowed for " + Str(target) + " Frames Per Second");
  Debug("\tMain sprites : " + Str(DrawMax[BUDGET_SPRITES]));
  Debug("\tGlowy Sprites : " + Str(DrawMax[BUDGET_GLOW]));
  Debug("\tParticles : " + Str(DrawMax[BUDGET_PARTICLES]));
  Debug("");

  if (DrawMax[BUDGET_SPRITES] < 1000) {
    DrawMax[BUDGET_SPRITES] = 1000;
    UseFPS = 30;
    SetOption(OPT_FRAME_SKIP, 1);  // slow machine: frame skip on
  }
  if (DrawMax[BUDGET_GLOW] < 500) DrawMax[BUDGET_GLOW] = 500;
  if (DrawMax[BUDGET_PARTICLES] < 250) DrawMax[BUDGET_PARTICLES] = 250;
  if (UseFPS == 30) Debug("Settings Overwritten, Set to Default Lower Limits at 30fps.");
  Debug("");
  DebugMode = 0;
  return 0;
}

// Round titles, the cancel square, and the four corner shooters: selecting,
// aiming and firing, with the input bookkeeping the next frame reads.
#include <cmath>
#include <memory>

#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"
#include "play/game.h"

// Places the four corner shooters and turns the mouse into shots. TitlePass counts the time spent
// on the cancel square, ShootersPass aims and fires, and InputBookkeeping then updates holdtick,
// ready and cancel for the next frame. That order matters: ShootersPass recognises a release by
// the button being up while holdtick still holds its value from the frame before. EndOfFrame later
// drops the selection once holdtick is 0.
void MakeShooters() {
  struct Corner {
    int c;
    float x, y;
  };
  const float w = static_cast<float>(VScrw), h = static_cast<float>(VScrh);
  const Corner corners[4] = {
      {COL_RED, 40, 40}, {COL_GREEN, w - 40, 40}, {COL_LIGHT_BLUE, 40, h - 40}, {COL_PURPLE, w - 40, h - 40}};
  for (int i = 0; i < 4; ++i) {
    auto shoo = std::make_shared<ter>();
    shoo->n = i + 1;
    shoo->c = corners[i].c;
    shoo->x = corners[i].x;
    shoo->y = corners[i].y;
    shoo->ang = 0;
    shoo->hold = 3;
    ListAddLast(shooters, shoo);
  }
}

void TitlePass(GameState& gs) {
  ResetDraw();
  Blend(ALPHABLEND);
  const int cx = VScrw / 2, cy = VScrh / 2;
  if (CountList(balls) == 0 && CountList(tails) == 0 && gs.ready == 0) {
    SetCol(100, 255, 100, 0.5f);
    UseFont(1, 8);
    Text(cx, cy, "Round " + Str(gs.round), ALIGN_CENTRE, ALIGN_CENTRE);
    if (gs.round % 4 == 0) {
      SetCol(100, 255, 100, 0.5f);
      UseFont(1, 5);
      Text(cx, cy + 80, "Bonus Round", ALIGN_CENTRE, ALIGN_CENTRE);
    }
  }
  // summed in double and rounded once: 0.7 while held, not the float sum 0.70000005
  SetCol(100, 255, 100, static_cast<float>(0.3 + gs.holdtick / 10.0));
  DrawRect(static_cast<float>(cx - 16), static_cast<float>(cy - 16), 32, 32);
  if (std::abs(mx - cx) < 16 && std::abs(my - cy) < 16) gs.dwell = gs.dwell + 1;
  else gs.dwell = 0;
  // Ten frames in a row on the square cancel the shot. The cap keeps dwell within 0 to 10, since
  // ShootersPass fades the aiming line by (10 - dwell) / 10.
  if (gs.dwell >= 10) {
    gs.dwell = 10;
    gs.cancel = 1;
  }
}

namespace {
void FireBall(const ter& s) {
  auto ba = std::make_shared<ll>();
  ba->x = s.x - 2.0f;
  ba->y = s.y - 2.0f;
  ba->c = s.c;
  // The aim counts from straight up and y grows downward, hence the minus on Cos: at 90 degrees
  // the ball leaves with gx 6 and gy 0.
  ba->gx = static_cast<float>(Sin(s.ang) * 6);
  ba->gy = static_cast<float>(-Cos(s.ang) * 6);
  ba->alp = 1;
  ba->th = 1;
  ba->t = 0;
  ba->maxspeed = 8;
  ba->combo = 1;
  ListAddLast(balls, ba);
}
}  // namespace

void ShootersPass(GameState& gs) {
  SetSize(1);
  shooters.Each([&gs](const std::shared_ptr<ter>& s) {
    col(s->c, 1);
    SetRot(s->ang);
    const int dx = static_cast<int>(std::fabs(static_cast<double>(mx) - s->x));
    const int dy = static_cast<int>(std::fabs(static_cast<double>(my) - s->y));
    // integer squares; below 92 squared is the same as a truncated root below 92
    const long long d2 = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
    const bool near = d2 < 92LL * 92LL;
    // With nothing selected, nearness is enough; once a shooter is held, only that one answers,
    // however far the mouse is dragged.
    if ((near && gs.sel == 0) || gs.sel == s->n) {
      drawimg(arc, static_cast<int>(s->x - 32), static_cast<int>(s->y - 32), 0, BUDGET_SPRITES);
      if (!MouseDown(1) && gs.holdtick > 0 && gs.shots > 0 && gs.ready == 1 && gs.cancel == 0) {
        // Without this, the countdown would leave holdtick above 0 for the next frames and the
        // same release would fire again.
        gs.holdtick = 0;
        PlaySFX(SFX_SHOT, 1, 1, 0);
        gs.shots = gs.shots - 1;
        // Also set for a left-button shot, so a right button held at the same moment doesn't fire
        // a second ball below.
        gs.rlatch = 1;
        FireBall(*s);
      }
      if (MouseDown(1)) {
        SetRot(0);
        SetLineWidth(3);
        SetAlpha(static_cast<float>(10 - gs.dwell) / 10.0f);
        DrawLine(s->x, s->y, static_cast<float>(mx), static_cast<float>(my), true);
        SetLineWidth(1);
        SetRot(s->ang);
        // A cancel left from an earlier aim must not block a newly selected shooter.
        if (gs.sel != s->n) gs.cancel = 0;
        gs.sel = s->n;
        gs.lasthover = s->n;
        s->ang = static_cast<float>(ATan2(static_cast<double>(mx) - s->x, static_cast<double>(s->y) - my));
      }
    }
    if ((near && gs.sel == 0) || gs.lasthover == s->n) {
      gs.lasthover = s->n;
      // The right button fires along the aim already stored, from the shooter last hovered or
      // aimed. rlatch limits it to one shot per press.
      if (MouseDown(2) && gs.rlatch == 0 && gs.shots > 0 && gs.ready == 1) {
        PlaySFX(SFX_SHOT, 1, 1, 0);
        // Keeps the release of a left button held at the same time from firing too.
        gs.cancel = 1;
        gs.shots = gs.shots - 1;
        gs.rlatch = 1;
        FireBall(*s);
      }
    }
    col(s->c, 1);
    drawimg(shooter, static_cast<int>(s->x - 16), static_cast<int>(s->y - 16), 0, BUDGET_SPRITES);
  });
}

void InputBookkeeping(GameState& gs) {
  // Tested before the countdown below, so a cancel lasts until holdtick has run out and covers the
  // whole release.
  if (!MouseDown(2) && gs.holdtick == 0) gs.cancel = 0;
  // Only a first guess: HolesPass, later in the frame, clears it again while a hole is still
  // appearing.
  gs.ready = 1;
  if (CountList(holes) == 0) gs.ready = 0;
  if (MouseDown(1)) gs.holdtick = 4;
  if (!MouseDown(1) && gs.holdtick > 0) gs.holdtick = gs.holdtick - 1;
  gs.capstep = 0.6f;
}

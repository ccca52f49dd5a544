// The balls pass (move, trail particle, fade, two layers) and the trails pass.
#include <memory>

#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "play/game.h"

namespace {
// Moves, fades and draws the balls and the particles that trail behind them. BallsPass feeds the
// tails list: on every second frame a ball on the screen, or less than 40 pixels outside it,
// leaves a particle, which TrailsPass moves along the heading the ball had then. A particle's gy
// counts upward, unlike a ball's, so TrailsPass subtracts it.
void LeaveParticle(const ll& bl, float alphaBefore) {
  auto tay = std::make_shared<il>();
  tay->x = bl.x + 4.0f;
  tay->y = bl.y + 4.0f;
  tay->c = bl.c;
  tay->alp = alphaBefore + 0.2f;
  tay->ang = static_cast<float>(ATan2(bl.gx, -static_cast<double>(bl.gy)));
  tay->gx = static_cast<float>(Sin(tay->ang) * 0.5);
  tay->gy = static_cast<float>(Cos(tay->ang) * 0.5);
  ListAddFirst(tails, tay);
}
}  // namespace

// The particle is left after the move and before the fade, so it starts at the ball's new place
// with this frame's undimmed alpha. A fired ball starts at alpha 1 and loses 0.003 a frame, about
// 334 frames of life unless a hole takes it first.
void BallsPass() {
  Blend(ALPHABLEND);
  balls.Each([](const std::shared_ptr<ll>& bl) {
    bl->x = bl->x + bl->gx;
    bl->y = bl->y + bl->gy;
    bl->t = 1 - bl->t;
    if (bl->t == 1 && bl->x > -40 && bl->y > -40 && bl->x < VScrw + 40.0f && bl->y < VScrh + 40.0f)
      LeaveParticle(*bl, bl->alp);
    bl->alp = bl->alp - 0.003f;
    Blend(ALPHABLEND);
    col(bl->c, bl->alp);
    drawimg(ball2, static_cast<int>(bl->x - 4.0), static_cast<int>(bl->y - 4.0), 0, BUDGET_SPRITES);
    col(bl->c, bl->alp);
    drawimg(ball, static_cast<int>(bl->x - 4.0), static_cast<int>(bl->y - 4.0), 0, BUDGET_SPRITES);
    if (!(bl->alp > 0)) ListRemove(balls, bl);
  });
}

void TrailsPass() {
  Blend(LIGHTBLEND);
  tails.Each([](const std::shared_ptr<il>& p) {
    col(p->c, p->alp);
    p->alp = p->alp - 0.0025f;
    p->x = static_cast<float>(p->x + p->gx * 2.0);
    p->y = static_cast<float>(p->y - p->gy * 2.0);
    SetRot(p->ang);
    // newest particles take the budget first; spill into the next kind
    int kind = BUDGET_SPRITES;
    if (DrawCount[BUDGET_SPRITES] > DrawMax[BUDGET_SPRITES] - 75) kind = BUDGET_GLOW;
    if (DrawCount[BUDGET_GLOW] > DrawMax[BUDGET_GLOW] - 75) kind = BUDGET_PARTICLES;
    // Kind 0 skips only the drawing; the particle still moves and fades, so its life doesn't
    // depend on the budget.
    if (DrawCount[BUDGET_PARTICLES] > DrawMax[BUDGET_PARTICLES] - 75) kind = 0;
    if (kind > 0) drawimg(spike, static_cast<int>(p->x - 4.0), static_cast<int>(p->y - 4.0), 0, kind);
    if (!(p->alp >= 0)) ListRemove(tails, p);
  });
}

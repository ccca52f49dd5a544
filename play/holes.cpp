// The holes pass: drift, appearance, pull and speed cap, capture and scoring,
// the hole sprite, bursts and the end of a hole; then the glow pass.
#include <cmath>
#include <memory>

#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/text.h"
#include "play/game.h"

namespace {

// Grows a new hole in from nothing while it appears, then follows its size.
float HoleScale(const le& h) {
  float s = static_cast<float>(static_cast<double>(h.size) / 64.0f +
                               static_cast<double>(h.show) * static_cast<double>(0.02f));
  // The floor doubles as the "not visible yet" mark, since both passes draw only above 0.05. A
  // hole of size 36 has scale 0.5625 at show 0, 0.1625 at show -20, and sits on the floor at show
  // -26 and below.
  if (s < 0.05f) s = 0.05f;
  return s;
}

// Accelerates the ball toward the hole. The factor f falls in a straight line from 1 at the centre
// to 0 at h.pull, so at half the reach a hole with vorr 2.2 adds 1.1 to the speed. ATan2 gives the
// direction from hole to ball, and the 180 degrees turn it round.
void PullAndCap(const GameState& gs, le& h, ll& bl, float d) {
  float f = static_cast<float>(1.0 - static_cast<double>(d) / h.pull);
  if (!(f >= 0)) f = 0;
  const double a = ATan2(static_cast<double>(bl.y) - h.y, static_cast<double>(bl.x) - h.x) + 180.0;
  bl.gx = static_cast<float>(bl.gx + Cos(a) * h.vorr * f);
  bl.gy = static_cast<float>(bl.gy + Sin(a) * h.vorr * f);
  // A ball of the hole's own colour is pulled one eighth harder.
  if (bl.c == h.c) {
    const double f8 = f / 8.0f;
    bl.gx = static_cast<float>(bl.gx + Cos(a) * h.vorr * f8);
    bl.gy = static_cast<float>(bl.gy + Sin(a) * h.vorr * f8);
  }
  // Each clip also raises the ball's limit: gx -9 against a limit of 8 becomes -8, and the limit
  // 8.6 with a capstep of 0.6. The y tests below already use the raised limit.
  if (bl.gx < -bl.maxspeed) {
    bl.gx = -bl.maxspeed;
    bl.maxspeed = bl.maxspeed + gs.capstep;
  }
  if (bl.gx > bl.maxspeed) {
    bl.gx = bl.maxspeed;
    bl.maxspeed = bl.maxspeed + gs.capstep;
  }
  if (bl.gy < -bl.maxspeed) {
    bl.gy = -bl.maxspeed;
    bl.maxspeed = bl.maxspeed + gs.capstep;
  }
  if (bl.gy > bl.maxspeed) {
    bl.gy = bl.maxspeed;
    bl.maxspeed = bl.maxspeed + gs.capstep;
  }
}

// A negative vorr would turn the pull into a push, so wear from hits stops at 0.1.
void FloorPull(le& h) {
  if (!(h.vorr >= 0.1f)) h.vorr = 0.1f;
}

void Capture(GameState& gs, le& h, const std::shared_ptr<ll>& bl, float d) {
  float radius = h.size * 1.4f;
  if (!(radius >= 12)) radius = 12;
  const Rgb paint = col(bl->c, 1);
  // Only Burst sets dead, after the whole ball loop, so several matching balls can be caught in
  // one turn; the last one decides gs.carry.
  if (!(d < radius) || h.dead != 0) return;
  if (h.c != bl->c) {
    if (bl->th == 0) {
      h.size = h.size - 0.03f;
      h.vorr = h.vorr - 0.007f;
      FloorPull(h);
    } else if (bl->th == 1) {
      bl->combo = bl->combo + 1;
      Gimme(bl->combo * 2, static_cast<int>(bl->x), static_cast<int>(bl->y), paint.r, paint.g, paint.b);
      gs.carry = bl->combo;
      // The ball isn't removed here, so it wears the hole again on each frame it stays inside. A
      // hole of size 36 drops below 8 after 30 such frames, and HoleTurn then bursts it without a
      // colour match.
      h.size = h.size - 0.95f;
      h.vorr = h.vorr - 0.035f;
      FloorPull(h);
    }
  } else {
    // A fresh shot has combo 1, so it reaches 11 here, passes 55 to Gimme and hands 11 to the
    // burst's balls through gs.carry.
    bl->combo = bl->combo + 10;
    Gimme(bl->combo * 5, static_cast<int>(bl->x), static_cast<int>(bl->y), paint.r, paint.g, paint.b);
    gs.carry = bl->combo;
    gs.caught = 1;
    ListRemove(balls, bl);
  }
}

void Burst(const GameState& gs, le& h) {
  const int count = h.size >= 8 ? 20 : 10;
  // The random draws go into locals one by one because C++ leaves the order of evaluating call
  // arguments open.
  const float pan = static_cast<float>(Rnd(-1, 1));
  const float rate = static_cast<float>(Rnd(0.7f, 1.3f));
  const int number = Rand(SFX_BURST_FIRST, SFX_BURST_LAST);
  PlaySFX(number, rate, 0.5f, pan);
  const float rate2 = static_cast<float>(Rnd(0.7f, 1.3f));
  PlaySFX(SFX_SHOT, rate2, 1, 0);
  for (int k = 1; k <= count; ++k) {
    auto ba = std::make_shared<ll>();
    const double a = k * 360 / count;
    ba->x = static_cast<float>(h.x + Sin(a) * h.size);
    ba->y = static_cast<float>(h.y - Cos(a) * h.size);
    ba->gx = static_cast<float>(Sin(a) * 2.5);
    ba->gy = static_cast<float>(-Cos(a) * 2.5);
    ba->alp = 0.5f;
    ba->c = h.c;
    ba->maxspeed = 6;
    ba->combo = gs.carry;
    ba->t = 0;
    ListAddFirst(balls, ba);
  }
  h.dead = 1;
}

void HoleTurn(GameState& gs, const std::shared_ptr<le>& hp) {
  le& h = *hp;
  gs.caught = 0;
  h.x = h.x + h.gx;
  h.y = h.y + h.gy;
  // Setting the sign with fabs, rather than flipping it, keeps a hole that is still past the
  // margin heading inward on the next frame too.
  if (h.x < 50) h.gx = std::fabs(h.gx);
  if (h.y < 50) h.gy = std::fabs(h.gy);
  if (h.x > VScrw - 50) h.gx = -std::fabs(h.gx);
  if (h.y > VScrh - 50) h.gy = -std::fabs(h.gy);
  if (h.show < 0) {
    h.show = h.show + 1;
    // InputBookkeeping set ready to 1 earlier in this frame; one hole still appearing is enough to
    // block firing on the next.
    gs.ready = 0;
  }
  if (h.show == -5) PlaySFX(SFX_HOLE_APPEARS, 1, 1, 0);
  gs.carry = 1;

  balls.Each([&](const std::shared_ptr<ll>& bl) {
    const double ex = static_cast<double>(bl->x) - h.x, ey = static_cast<double>(bl->y) - h.y;
    const float d = static_cast<float>(Sqr(ex * ex + ey * ey));
    PullAndCap(gs, h, *bl, d);
    Capture(gs, h, bl, d);
  });

  // sprite
  col(h.c, 1);
  const float s = HoleScale(h);
  SetSize(s);
  Blend(ALPHABLEND);
  if (s > 0.05f) {
    if (h.t == 1) drawimg(hole, static_cast<int>(h.x - 64.0 * s), static_cast<int>(h.y - 64.0 * s), 0, BUDGET_SPRITES);
    if (h.dead == 1) {
      h.size = h.size - 2.0f;
      h.vorr = h.vorr - 0.2f;
    }
  }

  // Burst comes before the removal so that a worn-out hole still throws its balls. The dead test
  // keeps a hole that has already burst from bursting again when its shrinking, 2 a frame, takes
  // it below 8.
  if (gs.caught == 1 || (h.size < 8 && h.dead == 0)) Burst(gs, h);
  if (h.size < 8) ListRemove(holes, hp);
}

}  // namespace

void HolesPass(GameState& gs) {
  holes.Each([&gs](const std::shared_ptr<le>& h) { HoleTurn(gs, h); });
}

void GlowPass() {
  holes.Each([](const std::shared_ptr<le>& h) {
    col(h->c, 1);
    const float s = HoleScale(*h);
    SetSize(s);
    Blend(LIGHTBLEND);
    if (h->t == 1 && s > 0.05f)
      drawimg(holeglow, static_cast<int>(h->x - 64.0 * s), static_cast<int>(h->y - 64.0 * s), 0, BUDGET_SPRITES);
  });
  // BallsPass draws next and sets no scale of its own, so the last hole's scale must not remain.
  SetSize(1);
}

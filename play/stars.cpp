// Star field: 100 stars drifting left, slower, smaller and dimmer further back.
#include <memory>

#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "play/game.h"

void MakeStars() {
  ClearList(stars);
  float d = 0.3f;
  for (int n = 1; n <= 100; ++n) {
    auto st = std::make_shared<ar>();
    st->x = static_cast<float>(Rnd(-50, VScrw + 50));
    st->y = static_cast<float>(Rnd(-50, VScrh + 50));
    d = d + 0.015f;
    st->s = d;
    st->r = static_cast<float>(Rnd(0, 360));
    st->rg = static_cast<float>(Rnd(-3, 3));
    ListAddLast(stars, st);
  }
}

// Opens the frame: clear, budget counts and drawing state.
void StarPass() {
  CLS3d(1);
  ResetDraw();
  Blend(LIGHTBLEND);
  stars.Each([](const std::shared_ptr<ar>& s) {
    s->x = s->x - s->s / 8.0f;
    s->r = s->r + s->rg;
    SetRot(s->r);
    if (s->r < -360) s->r = s->r + 720;
    if (s->r > 360) s->r = s->r - 720;
    if (s->x < -50) {
      s->x = static_cast<float>(VScrw + 50);
      s->y = static_cast<float>(Rnd(-50, VScrh + 50));
    }
    // 32-bit constants: a double 0.1 would round some scales one step off
    SetCol(255, 255, 255, s->s * 0.25f);
    SetSize(s->s * 0.1f);
    drawimg(star, static_cast<int>(s->x), static_cast<int>(s->y), 0, BUDGET_PARTICLES);
  });
}

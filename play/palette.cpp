// Palette lookup and the loading of the game's own assets.
#include "framework/framework.h"
#include "musicgen/musicgen.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "play/play.h"

namespace {
constexpr Rgb Palette[10] = {
    {0, 0, 0},      {255, 80, 80}, {255, 180, 80}, {255, 255, 80}, {80, 255, 80},
    {80, 180, 255}, {80, 80, 255}, {180, 80, 255}, {255, 80, 180}, {180, 180, 180},
};
}  // namespace

Rgb col(int c, float alpha) {
  if (c < 1 || c > 9) return {};
  const Rgb& p = Palette[c];
  SetColor(p.r, p.g, p.b);
  // the platform clamps; balls and trails rely on that for alpha outside 0..1
  SetAlpha(alpha);
  return p;
}

int LoadGame() {
  AimFor(60, 0);
  QelM_Load();
  const int flags = MASKEDIMAGE | FILTEREDIMAGE;
  ReplaceImage(spike, LoadImage("spike.png", flags));
  ReplaceImage(ball, LoadImage("ball.png", flags));
  ReplaceImage(ball2, LoadImage("ball2.png", flags));
  ReplaceImage(shooter, LoadImage("shooter.png", flags));
  ReplaceImage(arc, LoadImage("arc.png", flags));
  ReplaceImage(hole, LoadImage("hole.png", flags));
  ReplaceImage(holeglow, LoadImage("holeglow.png", flags));
  ReplaceImage(star, LoadImage("star.png", flags));
  return 0;
}

// Comment lines at the bottom left and rising score popups; both age once per
// call of the per-frame service, shown frame or not.
#include <cmath>
#include <limits>
#include <memory>

#include "framework/assets.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/text.h"

namespace {

// Truncates toward zero; out-of-range values are pinned instead of undefined.
int TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

int AddComment(const std::string& txt, int c) {
  auto m = std::make_shared<ment>();
  m->txt = txt;
  m->c = c;
  comments.AddLast(m);
  return 0;
}

int Gimme(int points, int x, int y, int r, int g, int b) {
  AddScore(points);
  auto o = std::make_shared<ore>();
  o->t = 120;
  o->x = static_cast<float>(x);
  o->y = static_cast<float>(y);
  o->n = points;
  o->r = r;
  o->g = g;
  o->b = b;
  scoreget.AddLast(o);
  return 0;
}

int DrawScores() {
  SetImageFont(Font[3]);
  ResetDraw();
  scoreget.Each([](const std::shared_ptr<ore>& o) {
    --o->t;
    o->y -= 0.25f;
    SetCol(static_cast<float>(o->r), static_cast<float>(o->g), static_cast<float>(o->b),
           static_cast<float>(o->t) / 120.0f);
    Text(TruncToInt(o->x), TruncToInt(o->y), Str(o->n), ALIGN_CENTRE, ALIGN_CENTRE);
    if (o->t <= 0) scoreget.Remove(o);
  });
  return 0;
}

int DrawComments() {
  SetScale(1, 1);
  SetImageFont(Font[3]);
  int line = VScrh - 16;
  comments.Each([&line](const std::shared_ptr<ment>& m) {
    ++m->tick;
    const bool fresh = m->tick < 60;
    if (fresh) SetCol(255, 255, 0, 0.7f);
    else SetCol(0, 0, 0, 0.7f);
    DrawRect(0, static_cast<float>(line), static_cast<float>(TextWidth(m->txt)),
             static_cast<float>(TextHeight(m->txt)));
    if (fresh) SetCol(0, 0, 0, 1);
    else SetCol(255, 255, 255, 1);
    Text(0, line, m->txt, ALIGN_START, ALIGN_START);
    line -= 14;  // a fixed step, not the text height
    if (m->tick >= 180) comments.Remove(m);
  });
  return 0;
}

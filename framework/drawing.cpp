// Drawing helpers over the platform's single drawing state, and the sprite
// budget that keeps a slow machine at its frame rate.
#include <cmath>

#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"

namespace {

// Only this range check stands between a caller's kind and the arrays, so it has to come before
// either one is indexed.
bool KindInRange(int kind) { return kind >= 0 && kind < static_cast<int>(DrawCount.size()); }

// Takes one draw of the kind's budget; false when spent (nothing counted).
bool TakeBudget(int kind) {
  if (!KindInRange(kind)) return false;
  // The test comes before the increment, so a maximum of 1000 allows exactly 1000 draws: counts 0
  // to 999 pass, and 1000 is refused.
  if (DrawCount[kind] >= DrawMax[kind]) return false;
  ++DrawCount[kind];
  return true;
}

}  // namespace

void ClearDrawCount(BudgetKind kind) { DrawCount[kind] = 0; }

// Limit(5, 10, 0) first falls to 0 and then rises to 10, so swapping the two tests would change
// the result for crossed bounds.
int Limit(int value, int low, int high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

float LimitF(float value, float low, float high) {
  // NaN makes both comparisons below false and would otherwise come out unclamped.
  if (std::isnan(value)) return low;
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

int Text(int x, int y, const std::string& txt, int halign, int valign) {
  if (txt.empty()) return 0;
  if (halign == ALIGN_CENTRE) x -= TextWidth(txt) / 2;
  else if (halign == ALIGN_END) x -= TextWidth(txt);
  if (valign == ALIGN_CENTRE) y -= TextHeight(txt) / 2;
  else if (valign == ALIGN_END) y -= TextHeight(txt);
  DrawText(txt, static_cast<float>(x), static_cast<float>(y));
  return 0;
}

int SetSize(float sx, float sy) {
  // The exact float comparison works because the default argument is this same constant; a single
  // argument therefore scales both axes.
  if (sy == SizeOmitted) SetScale(sx, sx);
  else SetScale(sx, sy);
  return 0;
}

int SetRot(float degrees) {
  SetRotation(degrees);
  return 0;
}

int ResetDraw() {
  SetRotation(0);
  SetScale(1, 1);
  SetColor(255, 255, 255);
  SetAlpha(1);
  Blend(ALPHABLEND);
  return 0;
}

int Blend(int mode) {
  // masking is the platform's own, never the game's
  if (mode >= SOLIDBLEND && mode <= LIGHTBLEND) SetBlend(mode);
  return 0;
}

void DrawStripes(bool reddish) {
  SetRot(-45);
  // The bands are turned, so they run well past the screen: with VScrh 600, j goes from 0 to 60
  // and the last band ends at 1830.
  for (int j = 0; 10 * j <= VScrh; ++j) {
    const float blue = 50.5f + 0.5f * j;
    SetCol(reddish ? 100 - blue : 0, 0, blue);
    DrawRect(-100, static_cast<float>(30 * j), static_cast<float>(VScrw + 1800), 30);
  }
}

int SetCol(float r, float g, float b, float a) {
  // LimitF maps NaN to 0, so the conversions below are always defined.
  SetColor(static_cast<int>(LimitF(r, 0, 255)), static_cast<int>(LimitF(g, 0, 255)),
           static_cast<int>(LimitF(b, 0, 255)));
  // Without the argument the current alpha stays, so a colour change keeps a fade set earlier.
  if (a != AlphaOmitted) SetAlpha(LimitF(a, 0, 1));
  return 0;
}

bool DrawnFrame() { return Options[OPT_FRAME_SKIP] == 0 || (Options[OPT_FRAME_SKIP] == 1 && SkipDraw == 0); }

void ReplaceImage(int& handle, int fresh) {
  // Storing the handle already held must not free it, or the variable would name a released image.
  // A fresh value of 0 frees the old image and leaves the variable empty.
  if (handle != 0 && handle != fresh) FreeImage(handle);
  handle = fresh;
}

int drawimg(int img, int x, int y, int frame, int kind) {
  // Tested before the budget, so a skipped frame spends none of it.
  if (!DrawnFrame()) return 0;
  float sx, sy;
  GetScale(sx, sy);
  if (!TakeBudget(kind)) return 0;
  const float w = static_cast<float>(ImageWidth(img));
  const float h = static_cast<float>(ImageHeight(img));
  // DrawImage gets the centre: an image 40 wide at scale 1.5 with x 100 goes to 130, which puts
  // its left edge at 100.
  DrawImage(img, static_cast<float>(x) + w * sx / 2.0f, static_cast<float>(y) + h * sy / 2.0f, frame);
  return 0;
}

int GlowImg(int img, int x, int y, int frame, int glow, float gscale, float galpha) {
  if (!DrawnFrame()) return 0;
  float sx, sy;
  GetScale(sx, sy);
  const float a = GetAlpha();
  const int mode = GetBlend();
  // Both passes share this centre, taken from img at the unenlarged scale, so the glow spreads
  // evenly around the image even when it has its own picture.
  const float cx = static_cast<float>(x) + static_cast<float>(ImageWidth(img)) * sx / 2.0f;
  const float cy = static_cast<float>(y) + static_cast<float>(ImageHeight(img)) * sy / 2.0f;
  if (TakeBudget(BUDGET_SPRITES)) DrawImage(img, cx, cy, frame);
  SetScale(sx * gscale, sy * gscale);
  SetAlpha(a * galpha);
  Blend(LIGHTBLEND);
  // The two budgets are separate: the glow can be dropped while the image still shows, or the
  // other way round.
  if (TakeBudget(BUDGET_GLOW)) DrawImage(glow != 0 ? glow : img, cx, cy, frame);
  SetScale(sx, sy);
  SetAlpha(a);
  SetBlend(mode);  // the saved platform mode itself, even one Blend cannot select
  return 0;
}

int GlowImage(int img, int x, int y, int frame, int glow, float gscale, float galpha) {
  return GlowImg(img, x, y, frame, glow, gscale, galpha);
}

int CLS3d(int clear) {
  if (clear == 1) Cls();
  // The counts restart even when nothing is cleared. Slots 11 to 19 are valid kinds but are not
  // reset here, so their counts carry over between frames.
  for (int k = 1; k <= 10; ++k) DrawCount[k] = 0;
  return 0;
}

int UseFont(int family, int step) {
  if (family < 1 || family > 3) family = 1;
  if (step < 0 || step > 8) step = 0;
  // Each family takes ten slots, so family 2 step 3 is Fontb[13]; the checks above keep the index
  // within 0..28.
  SetImageFont(Fontb[(family - 1) * 10 + step]);
  return 0;
}

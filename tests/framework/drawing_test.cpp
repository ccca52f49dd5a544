// Drawing helpers: alignment, clamps, the sprite budget and the frame-skip gate.
#include <cmath>
#include <limits>
#include <string>

#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/settings.h"
#include "fw_fixture.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"

using headless::CurrentDraws;
using headless::DrawKind;

namespace {

// Checks the drawing helpers by reading back the platform's drawing state and the records in
// CurrentDraws, which gather over a whole test, so tests look at the last record or count from a
// saved position. Sprites pass a budget: DrawMax holds the limit for a kind, DrawCount the number
// drawn, and CLS3d sets counts back to zero for the next frame. GlowImg draws twice, the main
// image under kind 1 and the glow under kind 2, and the frame-skip settings can hold both back.
class DrawingTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ResetDraw();
    img = CreateImage(16, 16, 4);
    // Wider and flatter than img, so a glow placed by its own size would miss the centre that the
    // tests expect.
    glow = CreateImage(32, 8, 4);
    // A handle of 0 means failure; a fatal failure in SetUp keeps the test body from running.
    ASSERT_NE(img, 0);
    ASSERT_NE(glow, 0);
  }
  int img = 0, glow = 0;
};

// Every ordered comparison with NaN is false, so the way a clamp is written decides which bound it
// gives.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST_F(DrawingTest, TextAlignsOnUnscaledSize) {
  const std::string txt = "Aligned text";
  const int w = TextWidth(txt), h = TextHeight(txt);
  ASSERT_GT(w, 0);
  // Code 1 takes off half the size, 2 the whole size; other values, here 3 and -1, act like 0.
  struct Case {
    int halign, valign;
    int x, y;
  } cases[] = {
      {0, 0, 500, 100},     {1, 0, 500 - w / 2, 100},     {2, 0, 500 - w, 100}, {0, 1, 500, 100 - h / 2},
      {0, 2, 500, 100 - h}, {1, 2, 500 - w / 2, 100 - h}, {3, 3, 500, 100},     {-1, -1, 500, 100},
  };
  SetSize(3, 2);  // alignment ignores the scale
  for (const auto& c : cases) {
    Text(500, 100, txt, c.halign, c.valign);
    const auto& d = CurrentDraws().back();
    ASSERT_EQ(d.kind, DrawKind::Text);
    EXPECT_EQ(d.text, txt);
    EXPECT_EQ(d.x, static_cast<float>(c.x)) << c.halign << "," << c.valign;
    EXPECT_EQ(d.y, static_cast<float>(c.y)) << c.halign << "," << c.valign;
  }
}

TEST_F(DrawingTest, TextOfOddWidthDropsTheHalfUnit) {
  // Find a text of odd width so the halving truncates visibly.
  const int font = LoadImageFont(std::string(TEST_FILES_DIR) + "/Common/RobotoCondensed-Bold.ttf", 23);
  ASSERT_NE(font, 0);
  SetImageFont(font);
  // Letters are added until the width is odd, up to 40 of them; the check on w below catches a
  // search that failed.
  std::string txt = "i";
  while (TextWidth(txt) % 2 == 0 && txt.size() < 40) txt += "i";
  const int w = TextWidth(txt);
  ASSERT_EQ(w % 2, 1);
  Text(500, 100, txt, 1, 0);
  EXPECT_EQ(CurrentDraws().back().x, static_cast<float>(500 - (w - 1) / 2));
}

TEST_F(DrawingTest, EmptyTextDrawsNothing) {
  Text(10, 10, "", 1, 1);
  EXPECT_EQ(CountKind(CurrentDraws(), DrawKind::Text), 0);
}

TEST_F(DrawingTest, SetColClampsAndKeepsAlphaWhenOmitted) {
  // Channels are clamped and then cut, not rounded: 12.9 gives 12, 254.99 gives 254. A NaN alpha
  // becomes 0 and is not taken for AlphaOmitted.
  struct Case {
    float r, g, b, a;
    int er, eg, eb;
    float ea;
  } cases[] = {
      {300, -5, 12.9f, AlphaOmitted, 255, 0, 12, 0.4f},  // alpha stays at 0.4
      {10, 20, 30, 1.5f, 10, 20, 30, 1.0f},
      {10, 20, 30, -0.2f, 10, 20, 30, 0.0f},
      {kNaN, 255.9f, kNaN, kNaN, 0, 255, 0, 0.0f},  // NaN counts as the low bound
      {0.99f, 254.99f, 1e30f, 0.5f, 0, 254, 255, 0.5f},
  };
  for (const auto& c : cases) {
    SetAlpha(0.4f);
    SetCol(c.r, c.g, c.b, c.a);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r, c.er);
    EXPECT_EQ(g, c.eg);
    EXPECT_EQ(b, c.eb);
    EXPECT_FLOAT_EQ(GetAlpha(), c.ea);
  }
  SetAlpha(0.4f);
  SetCol(1, 2, 3);
  EXPECT_FLOAT_EQ(GetAlpha(), 0.4f);
}

TEST_F(DrawingTest, SetSizeOmittedSecondFactorCopiesTheFirst) {
  // A negative first factor is copied as it is, and 0 is a real factor, not a sign for omitted.
  struct Case {
    float sx, sy, ex, ey;
  } cases[] = {{2, SizeOmitted, 2, 2}, {2, 3, 2, 3}, {-1.5f, SizeOmitted, -1.5f, -1.5f}, {0, 4, 0, 4}};
  for (const auto& c : cases) {
    SetSize(c.sx, c.sy);
    float sx, sy;
    GetScale(sx, sy);
    EXPECT_EQ(sx, c.ex);
    EXPECT_EQ(sy, c.ey);
  }
  SetSize(2);
  float sx, sy;
  GetScale(sx, sy);
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(sy, 2);
}

TEST_F(DrawingTest, BlendCodesAndUnknownCodes) {
  struct Case {
    int code, mode;
  } cases[] = {{0, SOLIDBLEND}, {1, ALPHABLEND}, {2, SHADEBLEND}, {3, LIGHTBLEND}};
  for (const auto& c : cases) {
    Blend(c.code);
    EXPECT_EQ(GetBlend(), c.mode) << c.code;
    // Run after each valid code, so falling back to any one fixed mode would fail for the others.
    Blend(4);
    Blend(-1);
    Blend(1000);
    EXPECT_EQ(GetBlend(), c.mode) << "unknown codes changed mode " << c.code;
  }
}

TEST_F(DrawingTest, ResetDrawRestoresDefaultsButNotTheFont) {
  const int font = LoadImageFont(std::string(TEST_FILES_DIR) + "/Common/RobotoCondensed-Bold.ttf", 20);
  ASSERT_NE(font, 0);
  SetImageFont(font);
  // Every setting leaves its default, so one that ResetDraw forgets shows below.
  SetRotation(33);
  SetScale(2, 5);
  SetColor(1, 2, 3);
  SetAlpha(0.1f);
  SetBlend(MASKBLEND);
  ResetDraw();
  float sx, sy;
  GetScale(sx, sy);
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ(GetRotation(), 0);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, 1);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(GetAlpha(), 1);
  EXPECT_EQ(GetBlend(), ALPHABLEND);
  EXPECT_EQ(GetImageFont(), font);
}

TEST_F(DrawingTest, DrawimgPutsTheScaledTopLeftCornerOnThePoint) {
  // Records hold the centre, and the image is 16 by 16: factor 3 gives 100 + 8 * 3 = 124 and 50 +
  // 8 * 3 = 74. Factor -1 gives 100 - 8 = 92.
  struct Case {
    float sx, sy;
    float cx, cy;
  } cases[] = {
      {3, 3, 124, 74},  // covers 100..148 x 50..98
      {1, 1, 108, 58},
      {-1, 2, 92, 66},  // a negative factor lies on the other side of x
      {0.5f, 0.25f, 104, 52},
  };
  for (const auto& c : cases) {
    CLS3d(1);
    SetScale(c.sx, c.sy);
    drawimg(img, 100, 50, 2, 1);
    const auto& d = CurrentDraws().back();
    ASSERT_EQ(d.kind, DrawKind::Image);
    EXPECT_EQ(d.image, img);
    EXPECT_EQ(d.frame, 2);
    EXPECT_FLOAT_EQ(d.x, c.cx);
    EXPECT_FLOAT_EQ(d.y, c.cy);
    EXPECT_EQ(d.scaleX, c.sx);
  }
}

TEST_F(DrawingTest, BudgetRefusesPastTheLimitUntilTheNextFrame) {
  DrawMax[1] = 3;
  for (int i = 0; i < 5; ++i) drawimg(img, 0, 0, 0, 1);
  EXPECT_EQ(CountKind(CurrentDraws(), DrawKind::Image), 3);
  EXPECT_EQ(DrawCount[1], 3);  // refused draws are not counted
  CLS3d(1);
  EXPECT_EQ(DrawCount[1], 0);
  drawimg(img, 0, 0, 0, 1);
  EXPECT_EQ(DrawCount[1], 1);
  // Three from before and one new: CLS3d resets the counts but the records stay.
  EXPECT_EQ(CountKind(CurrentDraws(), DrawKind::Image), 4);
}

TEST_F(DrawingTest, ParticlesAreRefusedBeforeTheEngineTest) {
  drawimg(img, 0, 0, 0, 3);
  EXPECT_EQ(DrawCount[3], 0);
  EXPECT_EQ(CountKind(CurrentDraws(), DrawKind::Image), 0);
  drawimg(img, 0, 0, 0, 2);  // glow budget is open from start-up
  EXPECT_EQ(DrawCount[2], 1);
}

TEST_F(DrawingTest, BudgetKindOutsideTheTableIsRefused) {
  // The table has entries 0 to 19. Comparing all of it also shows a stray write to a valid entry.
  const auto counts = DrawCount;
  for (int kind : {-1, 20, 21, 1000000, std::numeric_limits<int>::min()}) drawimg(img, 0, 0, 0, kind);
  EXPECT_EQ(CountKind(CurrentDraws(), DrawKind::Image), 0);
  EXPECT_EQ(DrawCount, counts);
}

TEST_F(DrawingTest, FrameSkipGateHoldsBackBudgetedSpritesOnly) {
  // Skip 0 draws every frame, 1 draws while SkipDraw is 0, and the other values draw nothing even
  // then.
  struct Case {
    int skip, skipDraw;
    bool drawn;
  } cases[] = {{0, 0, true}, {0, 1, true}, {1, 0, true}, {1, 1, false}, {2, 0, false}, {-1, 0, false}};
  for (const auto& c : cases) {
    CLS3d(1);
    Options[OPT_FRAME_SKIP] = c.skip;
    SkipDraw = c.skipDraw;
    const auto before = CurrentDraws().size();
    drawimg(img, 0, 0, 0, 1);
    GlowImg(img, 0, 0, 0, glow, 1.1f, 1);
    // One record comes from drawimg and two from GlowImg; the glow counts under kind 2, so
    // DrawCount[1] reaches only 2.
    EXPECT_EQ(CurrentDraws().size() - before, c.drawn ? 3u : 0u) << c.skip << "/" << c.skipDraw;
    EXPECT_EQ(DrawCount[1], c.drawn ? 2 : 0);
    EXPECT_EQ(DrawnFrame(), c.drawn);
    Text(0, 0, "still drawn", 0, 0);
    EXPECT_EQ(CurrentDraws().back().kind, DrawKind::Text);
  }
}

TEST_F(DrawingTest, GlowIsCentredOnTheImageAndScaledUp) {
  SetScale(3, 3);
  SetAlpha(0.8f);
  // The last two arguments multiply the current scale and alpha for the glow: 3 * 1.1 = 3.3 and
  // 0.8 * 0.5 = 0.4.
  GlowImg(img, 100, 50, 1, glow, 1.1f, 0.5f);
  const auto images = OfKind(CurrentDraws(), DrawKind::Image);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].image, img);
  EXPECT_FLOAT_EQ(images[0].x, 124);
  EXPECT_FLOAT_EQ(images[0].y, 74);
  EXPECT_FLOAT_EQ(images[0].scaleX, 3);
  EXPECT_FLOAT_EQ(images[0].alpha, 0.8f);
  EXPECT_EQ(images[0].blend, ALPHABLEND);
  // The glow sits on the main image's centre whatever its own size.
  EXPECT_EQ(images[1].image, glow);
  EXPECT_EQ(images[1].frame, 1);
  // Placed by its own 32 by 8 size, the glow would land at 100 + 16 * 3.3 = 152.8 and 50 + 4 * 3.3
  // = 63.2.
  EXPECT_FLOAT_EQ(images[1].x, 124);
  EXPECT_FLOAT_EQ(images[1].y, 74);
  EXPECT_FLOAT_EQ(images[1].scaleX, 3.3f);
  EXPECT_FLOAT_EQ(images[1].scaleY, 3.3f);
  EXPECT_FLOAT_EQ(images[1].alpha, 0.4f);
  EXPECT_EQ(images[1].blend, LIGHTBLEND);
  EXPECT_EQ(DrawCount[1], 1);
  EXPECT_EQ(DrawCount[2], 1);
}

TEST_F(DrawingTest, GlowPassesAreBudgetedApart) {
  // A refused main image does not stop the glow, nor the reverse: limits 0 and 5 leave the glow to
  // be drawn alone.
  struct Case {
    int max1, max2;
    int expectMain, expectGlow;
  } cases[] = {{0, 5, 0, 1}, {5, 0, 1, 0}, {0, 0, 0, 0}, {5, 5, 1, 1}};
  for (const auto& c : cases) {
    CLS3d(1);
    DrawMax[1] = c.max1;
    DrawMax[2] = c.max2;
    const auto before = CurrentDraws().size();
    GlowImg(img, 0, 0, 0, 0, 2, 1);  // glow 0: the image glows with itself
    const std::vector<headless::DrawRecord> drawn(CurrentDraws().begin() + before, CurrentDraws().end());
    ASSERT_EQ(static_cast<int>(drawn.size()), c.expectMain + c.expectGlow);
    for (const auto& d : drawn) EXPECT_EQ(d.image, img);
    if (c.expectGlow) {
      EXPECT_EQ(drawn.back().blend, LIGHTBLEND);
      // The scale is 1 times 2 in each round only because GlowImg puts the old scale back;
      // otherwise it would grow.
      EXPECT_FLOAT_EQ(drawn.back().scaleX, 2);
    }
    EXPECT_EQ(DrawCount[1], c.expectMain);
    EXPECT_EQ(DrawCount[2], c.expectGlow);
  }
}

TEST_F(DrawingTest, GlowRestoresScaleAlphaAndEvenTheMaskMode) {
  for (int mode : {MASKBLEND, SOLIDBLEND, SHADEBLEND}) {
    // Unequal factors show whether both are restored, not one copied to the other.
    SetScale(2, 0.5f);
    SetAlpha(0.3f);
    SetBlend(mode);
    SetColor(10, 20, 30);
    GlowImage(img, 5, 5, 0, glow, 1.5f, 0.5f);
    float sx, sy;
    GetScale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 0.5f);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.3f);
    EXPECT_EQ(GetBlend(), mode);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(OfKind(CurrentDraws(), DrawKind::Image).back().red, 10);  // colour used, not changed
  }
}

TEST_F(DrawingTest, Cls3dZeroesKindsOneToTenOnly) {
  // A non-zero mark in all 20 entries shows which ones CLS3d touches.
  for (int k = 0; k < 20; ++k) DrawCount[k] = 7;
  const auto clsBefore = CountKind(CurrentDraws(), DrawKind::Cls);
  CLS3d(0);
  EXPECT_EQ(CountKind(CurrentDraws(), DrawKind::Cls), clsBefore);
  EXPECT_EQ(DrawCount[0], 7);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(DrawCount[k], 0) << k;
  for (int k = 11; k < 20; ++k) EXPECT_EQ(DrawCount[k], 7) << k;
  CLS3d(2);  // only exactly 1 clears
  EXPECT_EQ(CountKind(CurrentDraws(), DrawKind::Cls), clsBefore);
  CLS3d(1);
  EXPECT_EQ(CountKind(CurrentDraws(), DrawKind::Cls), clsBefore + 1);
}

TEST_F(DrawingTest, UseFontClampsFamilyAndStep) {
  const std::string path = std::string(TEST_FILES_DIR) + "/Common/RobotoCondensed-Bold.ttf";
  for (int slot : {0, 4, 10, 14, 24, 28}) {
    // Sizes differ by slot, so a wrong slot shows as another handle.
    Fontb[slot] = LoadImageFont(path, 10 + slot);
    ASSERT_NE(Fontb[slot], 0);
  }
  // The slot is (family - 1) * 10 + step. A family outside 1 to 3 counts as 1 and a step outside 0
  // to 8 as 0, not as the nearest value: 2,9 gives 10, not 18.
  struct Case {
    int family, step, slot;
  } cases[] = {{0, 4, 4}, {2, 9, 10}, {4, -1, 0}, {1, 4, 4}, {2, 4, 14}, {3, 4, 24}, {3, 8, 28}, {-7, 100, 0}};
  for (const auto& c : cases) {
    // Clears the selection, so a call that selects nothing cannot pass on the font of an earlier
    // case.
    SetImageFont(0);
    UseFont(c.family, c.step);
    EXPECT_EQ(GetImageFont(), Fontb[c.slot]) << c.family << "," << c.step;
  }
}

TEST(LimitTest, ClampsUpperBoundFirst) {
  // With crossed bounds the lower one wins: 5 with bounds 10 and 0 drops to 0, then rises to 10.
  // The reverse order would end at 0.
  struct Case {
    float v, lo, hi, expect;
  } cases[] = {{5, 10, 0, 10},
               {7, 1, 5, 5},
               {-3, 0, 1, 0},
               {0.5f, 0, 1, 0.5f},
               {kNaN, -1, 1, -1},
               {std::numeric_limits<float>::infinity(), 0, 255, 255},
               {-std::numeric_limits<float>::infinity(), 0.25f, 4, 0.25f}};
  for (const auto& c : cases) EXPECT_EQ(LimitF(c.v, c.lo, c.hi), c.expect) << c.v;
  EXPECT_EQ(Limit(7, 1, 5), 5);
  EXPECT_EQ(Limit(5, 10, 0), 10);
  EXPECT_EQ(Limit(-9, -3, 3), -3);
  EXPECT_EQ(Limit(2, -3, 3), 2);
}

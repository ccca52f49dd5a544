// Score popups and comment lines: ageing, position, colour and removal.
#include <limits>
#include <string>

#include "framework/assets.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "fw_fixture.h"
#include "platform/draw.h"
#include "platform/font.h"

using headless::CurrentDraws;
using headless::DrawKind;

namespace {

// Plays score popups and comment lines one draw call at a time and checks the records each call
// leaves. Gimme and AddComment put entries in the shared lists scoreget and comments; DrawScores
// and DrawComments draw the entries and age them in the same call, so the number of calls serves
// as the clock. An entry is still drawn on its last call and leaves its list before that call
// returns.
class OverlayTest : public FrameworkTest {
 protected:
  // Draws made by one call of fn.
  template <class Fn>
  std::vector<headless::DrawRecord> DrawsOf(Fn fn) {
    // A position rather than an iterator, because fn appends to this list and growth could
    // invalidate an iterator.
    const size_t before = CurrentDraws().size();
    fn();
    return std::vector<headless::DrawRecord>(CurrentDraws().begin() + before, CurrentDraws().end());
  }
};

}  // namespace

TEST_F(OverlayTest, PopupRisesFadesAndGoes) {
  Gimme(50, 400, 300, 255, 0, 0);
  EXPECT_EQ(score, 50);
  SetImageFont(Font[3]);
  const int w = TextWidth("50"), h = TextHeight("50");
  // Call 1 is already aged by one step: alpha 119/120 and y 299.75, cut to 299. Call 120 still
  // makes a text, at alpha 0, so the size check holds throughout.
  for (int call = 1; call <= 120; ++call) {
    const auto texts = OfKind(DrawsOf([] { DrawScores(); }), DrawKind::Text);
    ASSERT_EQ(texts.size(), 1u) << call;
    const auto& d = texts[0];
    EXPECT_EQ(d.text, "50");
    // centre at (400, trunc(300 - call / 4))
    const int cy = static_cast<int>(300.0f - 0.25f * call);
    EXPECT_EQ(d.x, static_cast<float>(400 - w / 2)) << call;
    EXPECT_EQ(d.y, static_cast<float>(cy - h / 2)) << call;
    EXPECT_EQ(d.red, 255);
    EXPECT_EQ(d.green, 0);
    EXPECT_FLOAT_EQ(d.alpha, static_cast<float>(120 - call) / 120.0f) << call;
    EXPECT_EQ(d.scaleX, 1);
    EXPECT_EQ(d.rotation, 0);
  }
  EXPECT_EQ(scoreget.Count(), 0);
  EXPECT_TRUE(OfKind(DrawsOf([] { DrawScores(); }), DrawKind::Text).empty());
}

TEST_F(OverlayTest, PopupFirstAndLastFrames) {
  Gimme(50, 400, 300, 255, 0, 0);
  const int h = TextHeight("50");
  auto first = OfKind(DrawsOf([] { DrawScores(); }), DrawKind::Text);
  EXPECT_EQ(first[0].y, static_cast<float>(299 - h / 2));
  EXPECT_FLOAT_EQ(first[0].alpha, 119.0f / 120.0f);
  // Calls 2 to 119, so the next one is the 120th: 300 - 0.25 * 120 = 270.
  for (int i = 2; i < 120; ++i) DrawScores();
  auto last = OfKind(DrawsOf([] { DrawScores(); }), DrawKind::Text);
  EXPECT_EQ(last[0].y, static_cast<float>(270 - h / 2));
  EXPECT_EQ(last[0].alpha, 0.0f);
}

TEST_F(OverlayTest, PopupNearZeroTruncatesTowardZero) {
  Gimme(7, 0, 0, 1, 2, 3);
  const int h = TextHeight("7");
  // Heights -0.25, -0.5 and -0.75 cut to 0, -1 to -1.75 cut to -1, and the eighth call reaches -2.
  // Rounding down would give -1 from the first call.
  const int expectY[] = {0, 0, 0, -1, -1, -1, -1, -2};
  for (int cy : expectY) {
    const auto texts = OfKind(DrawsOf([] { DrawScores(); }), DrawKind::Text);
    EXPECT_EQ(texts[0].y, static_cast<float>(cy - h / 2));
  }
}

TEST_F(OverlayTest, PopupsInOrderZeroAndNegativePoints) {
  Gimme(0, 100, 100, 0, 255, 0);
  Gimme(-25, 200, 100, 0, 0, 255);
  Gimme(300, 300, 100, 999, -4, 128);  // colour clamped when drawn
  EXPECT_EQ(score, 275);
  const auto texts = OfKind(DrawsOf([] { DrawScores(); }), DrawKind::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "0");
  EXPECT_EQ(texts[1].text, "-25");
  EXPECT_EQ(texts[2].text, "300");
  EXPECT_EQ(texts[2].red, 255);
  EXPECT_EQ(texts[2].green, 0);
  EXPECT_EQ(texts[2].blue, 128);
  for (int i = 2; i <= 120; ++i) DrawScores();
  EXPECT_EQ(scoreget.Count(), 0);
}

TEST_F(OverlayTest, ScoreWrapsInsteadOfOverflowing) {
  // The sum must wrap by defined means: overflow of a plain signed addition is undefined behaviour
  // in C++.
  score = std::numeric_limits<int>::max();
  Gimme(1, 0, 0, 0, 0, 0);
  EXPECT_EQ(score, std::numeric_limits<int>::min());
}

TEST_F(OverlayTest, CommentShowsYellowThenBlackAndExpires) {
  AddComment("Saved Screenshot", 1);
  ASSERT_EQ(comments.Count(), 1);
  EXPECT_EQ(comments.First()->tick, 0);
  EXPECT_EQ(comments.First()->c, 1);
  SetImageFont(Font[3]);
  const int w = TextWidth("Saved Screenshot"), h = TextHeight("Saved Screenshot");
  for (int call = 1; call <= 180; ++call) {
    const auto draws = DrawsOf([] { DrawComments(); });
    const auto rects = OfKind(draws, DrawKind::Rect);
    const auto texts = OfKind(draws, DrawKind::Text);
    ASSERT_EQ(rects.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    // Calls 1 to 59 show dark text on a yellow box, calls 60 to 180 light text on a black one. As
    // a factor, fresh counts as 1 or 0, which switches the red and green of the box.
    const bool fresh = call < 60;
    EXPECT_EQ(rects[0].x, 0);
    EXPECT_EQ(rects[0].y, static_cast<float>(VScrh - 16));
    // For a rectangle, x2 and y2 hold width and height, not the far corner: y2 is h although y is
    // VScrh - 16.
    EXPECT_EQ(rects[0].x2, static_cast<float>(w));
    EXPECT_EQ(rects[0].y2, static_cast<float>(h));
    EXPECT_EQ(rects[0].red, 255 * fresh) << call;
    EXPECT_EQ(rects[0].green, 255 * fresh) << call;
    EXPECT_EQ(rects[0].blue, 0);
    EXPECT_FLOAT_EQ(rects[0].alpha, 0.7f);
    EXPECT_EQ(texts[0].text, "Saved Screenshot");
    EXPECT_EQ(texts[0].x, 0);
    EXPECT_EQ(texts[0].y, static_cast<float>(VScrh - 16));
    EXPECT_EQ(texts[0].red, fresh ? 0 : 255) << call;
    EXPECT_FLOAT_EQ(texts[0].alpha, 1);
    // The 180th call draws the line and then removes it, so the count is checked only up to call
    // 179.
    if (call < 180) {
      EXPECT_EQ(comments.Count(), 1) << call;
    }
  }
  EXPECT_EQ(comments.Count(), 0);
}

TEST_F(OverlayTest, CommentsStackFourteenUnitsApart) {
  // A fixed height gives fixed rows: 900 - 16 = 884, then 14 less for each later line.
  VScrh = 900;
  AddComment("one", 1);
  AddComment("two", 1);
  AddComment("three", 1);
  auto texts = OfKind(DrawsOf([] { DrawComments(); }), DrawKind::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].y, 884);
  EXPECT_EQ(texts[1].y, 870);
  EXPECT_EQ(texts[2].y, 856);
  // The first three have 100 calls behind them when "late" joins, so it is 80 calls old when they
  // reach 180.
  for (int i = 2; i <= 100; ++i) DrawComments();
  AddComment("late", 1);
  for (int i = 101; i < 180; ++i) DrawComments();
  texts = OfKind(DrawsOf([] { DrawComments(); }), DrawKind::Text);  // 180th of the first three
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[3].text, "late");
  // Still the fourth row, 884 - 3 * 14: lines expiring in this call keep their places until it
  // ends.
  EXPECT_EQ(texts[3].y, 842);
  EXPECT_EQ(comments.Count(), 1);  // the three expired together
  texts = OfKind(DrawsOf([] { DrawComments(); }), DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].y, 884);  // dropped into the lowest place
}

// Both overlays draw in the comment font whatever the screen left selected;
// the popups also reset the drawing state, the comment lines only the scale.
TEST_F(OverlayTest, OverlaysDrawInFontThreeFromAKnownState) {
  const std::string path = std::string(TEST_FILES_DIR) + "/Common/RobotoCondensed-Bold.ttf";
  Font[3] = LoadImageFont(path, 16);
  const int other = LoadImageFont(path, 40);
  ASSERT_NE(Font[3], 0);
  ASSERT_NE(other, 0);
  const std::string txt = "Saved Screenshot";
  SetImageFont(Font[3]);
  const int w = TextWidth(txt), h = TextHeight(txt);
  SetImageFont(other);
  ASSERT_NE(TextWidth(txt), w);

  // Each setting differs from what the popup should use, so one that is not reset shows in the
  // record.
  SetRotation(30);
  SetScale(2, 3);
  SetBlend(LIGHTBLEND);
  SetAlpha(0.2f);
  Gimme(10, 200, 200, 0, 0, 255);
  const auto popup = OfKind(DrawsOf([] { DrawScores(); }), DrawKind::Text);
  ASSERT_EQ(popup.size(), 1u);
  EXPECT_EQ(popup[0].font, Font[3]);
  EXPECT_EQ(popup[0].rotation, 0);
  EXPECT_EQ(popup[0].scaleX, 1);
  EXPECT_EQ(popup[0].scaleY, 1);
  EXPECT_EQ(popup[0].blend, ALPHABLEND);
  EXPECT_EQ(popup[0].red, 0);
  EXPECT_EQ(popup[0].blue, 255);

  SetImageFont(other);
  SetScale(2, 3);
  AddComment(txt, 1);
  const auto draws = DrawsOf([] { DrawComments(); });
  const auto rects = OfKind(draws, DrawKind::Rect);
  const auto texts = OfKind(draws, DrawKind::Text);
  ASSERT_EQ(rects.size(), 1u);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(rects[0].x2, static_cast<float>(w));  // measured in the comment font
  EXPECT_EQ(rects[0].y2, static_cast<float>(h));
  EXPECT_EQ(rects[0].scaleX, 1);
  EXPECT_EQ(rects[0].scaleY, 1);
  EXPECT_EQ(texts[0].font, Font[3]);
  EXPECT_EQ(texts[0].scaleX, 1);
  EXPECT_EQ(texts[0].scaleY, 1);
}

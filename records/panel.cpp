// Score-history panel of the title screen: the best-scores table, the history
// graph with its edge scrolling and pruning, the top table, the thank-you box
// and the detail box of the picked game.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/text.h"
#include "records/records.h"

namespace {

const char* const kMakerAddress = "morvath.example";

bool Matches(const Scores& s, int mode, int level, int flags) {
  return s.GameMode == mode && s.Level == level && s.GameFlags == flags;
}

bool InTable(const Scores* s) {
  for (int p = 1; p <= 25; ++p)
    if (HighTable[p].get() == s) return true;
  return false;
}

// Rebuilds HighTable slots 1..25 from the matching records (best first, the
// newer of two equal scores first) and returns the vertical scale, at least 1.
std::int64_t RebuildTable(int mode, int level, int flags) {
  for (int p = 1; p <= 25; ++p) HighTable[p].reset();
  std::int64_t top = 0;
  Highscores.Each([&](const std::shared_ptr<Scores>& s) {
    if (!s || !Matches(*s, mode, level, flags)) return;
    if (s->Score > top) top = s->Score;
    int p = 0;
    for (int q = 1; q <= 25 && p == 0; ++q)
      if (HighTable[q] && HighTable[q]->Score < s->Score) p = q;
    for (int q = 1; q <= 25 && p == 0; ++q)
      if (!HighTable[q]) p = q;
    if (p == 0) return;
    for (int q = 25; q > p; --q) HighTable[q] = HighTable[q - 1];
    HighTable[p] = s;
  });
  return top > 0 ? top : 1;
}

// The table rows and the thank-you lines are packed 17 and 18 units apart,
// which fits the fonts at their sizes for a window 900 wide or more. The font
// loader enlarges them for smaller windows; here they are drawn back at that
// size so the lines do not run into each other or off the screen.
float PackedScale(bool smallRole) {
  if (MyScrw < 600) return smallRole ? 1 / 2.0f : 1 / 1.5f;
  if (MyScrw < 900) return smallRole ? 1 / 1.4f : 1 / 1.2f;
  return 1;
}

// Text aligned as Text aligns it, at a scale.
void PackedText(int x, int y, const std::string& txt, TextAlign ha, TextAlign va, float scale) {
  const float w = static_cast<float>(TextWidth(txt)) * scale, h = static_cast<float>(TextHeight(txt)) * scale;
  if (ha == ALIGN_CENTRE) x -= static_cast<int>(w / 2);
  else if (ha == ALIGN_END) x -= static_cast<int>(w);
  if (va == ALIGN_CENTRE) y -= static_cast<int>(h / 2);
  else if (va == ALIGN_END) y -= static_cast<int>(h);
  SetSize(scale);
  Text(x, y, txt, ALIGN_START, ALIGN_START);
  SetSize(1);
}

// Height of a point above the base line, 0..150: score x 150 / top, where
// top is the best score (at least 1); negative scores lie on the base line.
int GraphHeight(std::int64_t score, std::int64_t top) {
  if (top < 1) top = 1;
  if (score <= 0) return 0;
  if (score >= top) return 150;
  // score < top here, so the product fits a 128-bit number and h < 150
  return static_cast<int>(static_cast<__int128>(score) * 150 / top);
}

// Where the panel stands in this call; everything of it moves with the slide.
struct PanelLayout {
  int W = 0, H = 0;
  // Wider than int: an odd slide or scroll must not overflow the positions.
  std::int64_t left = 0;         // W - slide, the graph's left edge
  std::int64_t firstColumn = 0;  // x of the newest record's column
  int l = 0;                     // left, as the table and the boxes place from it
  int thanksX = 0;               // centre of the thank-you lines
};

PanelLayout LayOut(int slide) {
  PanelLayout at;
  at.W = VScrw;
  at.H = VScrh;
  at.left = static_cast<std::int64_t>(at.W) - slide;
  at.firstColumn = at.left + 306 + fscroll;
  at.l = static_cast<int>(at.left);
  at.thanksX = static_cast<int>(static_cast<std::int64_t>(at.W) - 10 - (static_cast<std::int64_t>(slide) + 2) / 2);
  return at;
}

void DrawBackground(const PanelLayout& at) {
  SetSize(1);
  ResetDraw();
  SetCol(0, 0, 0, 0.6f);
  DrawRect(static_cast<float>(at.left - 8), static_cast<float>(at.H - 432), 322, 422);
  SetCol(0, 0, 80, 1);
  DrawLine(static_cast<float>(at.left - 8), static_cast<float>(at.H - 160), static_cast<float>(at.W - 8),
           static_cast<float>(at.H - 160));
}

// Record number k's column at x: point, line to the newer point, border, the
// pointer's pick and the highlight.
void DrawColumn(const PanelLayout& at, int x, int k, const std::shared_ptr<Scores>& s, std::int64_t top, bool held) {
  const int h = GraphHeight(s->Score, top);
  const int y = at.H - 10 - h;
  SetCol(static_cast<float>(255 - h), 255, 80, 1);
  drawimg(CommonIconsF, x - 8, y - 8, 7, 1);
  SetCol(255, static_cast<float>(80 + h), 80, 1);
  if (wy != 0) DrawLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(wx), static_cast<float>(wy));
  SetCol(0, 0, 0, 0.3f);
  DrawLine(static_cast<float>(x - 9), static_cast<float>(at.H - 160), static_cast<float>(x - 9),
           static_cast<float>(at.H - 11));
  SetPreviousPointer(x, y);
  if (Mousein(x - 9, at.H - 160, 19, 150) == 1) {
    drawscore = s;
    if (held) HoldMe = k;
  }
  if (drawscore == s) {
    SetCol(255, 255, 255, 0.3f);
    DrawRect(static_cast<float>(x - 9), static_cast<float>(at.H - 160), 19, 150);
  }
}

// One walk over the filter's records, newest first: the held pick, the
// columns that fit and the pruning of the filter's records beyond its 50
// newest that are not in the table. 1 when a record is complete.
int DrawHistory(const PanelLayout& at, int mode, int level, int flags, std::int64_t top, bool held) {
  int result = 0, k = 0;
  std::int64_t X = at.firstColumn;
  Highscores.EachLink([&](List<Scores>::Link& link) {
    const std::shared_ptr<Scores>& s = link.Value();
    if (!s || !Matches(*s, mode, level, flags)) return;
    ++k;
    if (s->Best[30] == 1) result = 1;
    if (GetTheLastOne == 1) {
      HoldMe = k;
      GetTheLastOne = 0;
    }
    if (k == HoldMe && !drawscore) drawscore = s;
    const bool prune = k > 50 && !InTable(s.get());
    if (X > at.left - 14) {
      DrawColumn(at, static_cast<int>(X), k, s, top, held);
      X -= 18;
    }
    // the visited record itself, no search from the head; drawscore keeps
    // it for the detail box
    if (prune) link.Remove();
  });
  return result;
}

// The pointer resting at either edge of the graph scrolls it.
void EdgeScroll(const PanelLayout& at) {
  if (Mousein(at.l - 12, at.H - 160, 32, 150) == 1 && fscroll < 1000) fscroll += 8;
  if (Mousein(at.l + 270, at.H - 160, 62, 150) == 1 && fscroll > 0) fscroll -= 8;
}

// The 16 best of the table, with the pointer's pick; the rows drawn.
int DrawTopTable(const PanelLayout& at, bool held) {
  SetImageFont(Font[3]);
  const float rowScale = PackedScale(true);
  int rows = 0;
  for (int r = 1; r <= 16; ++r) {
    const std::shared_ptr<Scores> s = HighTable[r];
    if (!s) continue;
    const int yr = at.H - 453 + 17 * r;
    ++rows;
    if (HoldMe == 1000 + r && !drawscore) drawscore = s;
    SetCol(255, 255, 255, 1);
    if (Mousein(at.l - 6, yr, 320, 18) == 1) {
      drawscore = s;
      if (held) HoldMe = 1000 + r;
    }
    PackedText(at.l - 6, yr, Left(s->Name, 24), ALIGN_START, ALIGN_START, rowScale);
    PackedText(at.l + 314, yr, Right("000000000000" + Str(s->Score), 12), ALIGN_END, ALIGN_START, rowScale);
    if (drawscore == s) {
      SetCol(255, 255, 255, 0.3f);
      DrawRect(static_cast<float>(at.l - 6), static_cast<float>(yr), 320, 17);
    }
  }
  return rows;
}

void DrawThankYou(const PanelLayout& at) {
  if (MMillisecs() % 10000 > 5000) SetCol(0, 0, 110, 0.7f);
  else SetCol(0, 0, 80, 0.6f);
  DrawRect(static_cast<float>(at.l - 12), 0, 330, 200);
  SetImageFont(Font[1]);
  struct Line {
    int y, r, g, b;
    std::string text;
  };
  const Line lines[] = {
      {20, 255, 255, 0, "You've been enjoying"},
      {38, 255, 255, 0, recordsState.PanelTitle1},
      {56, 255, 255, 0, recordsState.PanelTitle2},
      {90, 255, 128, 0, "Why not thank Morvath"},
      {108, 255, 128, 0, "for making yet another"},
      {126, 255, 128, 0, "free downloadable game!"},
      {165, 0, 128, 255, kMakerAddress},
  };
  for (const Line& line : lines) {
    SetCol(static_cast<float>(line.r), static_cast<float>(line.g), static_cast<float>(line.b), 1);
    PackedText(at.thanksX, line.y, line.text, ALIGN_CENTRE, ALIGN_CENTRE, PackedScale(false));
  }
}

// Name, score, "Complete!", date and time, and the badges of the picked game.
void DrawDetail(const PanelLayout& at, const Scores& d) {
  const int l = at.l, H = at.H;
  SetCol(255, 255, 255, 0.6f);
  DrawRect(static_cast<float>(l - 12), static_cast<float>(H - 576), 330, 140);
  SetImageFont(Font[1]);
  SetCol(80, 80, 0, 1);
  Text(l - 6, H - 572, d.Name, ALIGN_START, ALIGN_START);
  SetCol(0, 0, 80, 1);
  Text(l + 314, H - 551, Str(d.Score), ALIGN_END, ALIGN_START);
  SetImageFont(Font[4]);
  SetCol(0, 80, 0, 1);
  if (d.Best[30] == 1) Text(l - 6, H - 526, "Complete!", ALIGN_START, ALIGN_CENTRE);
  SetCol(0, 0, 0, 1);
  SetImageFont(Font[3]);
  Text(l - 6, H - 440, StampDate(d.Timestamp) + ", " + StampTime(d.Timestamp), ALIGN_START, ALIGN_END);
  SetSize(0.28f);
  SetCol(255, 255, 255, 1);
  const int badges = GameBadges;
  for (int n = 1; n <= badges; ++n) {
    SetAlpha(1);
    if (GetFlag(d.Badges, n) == 1) drawimg(BadgeIcons, l - 4 + 20 * (n - 1), H - 486, n - 1, 1);
  }
  SetSize(1);
}

}  // namespace

int Graph(int slide, int mode, int level, int flags) {
  const PanelLayout at = LayOut(slide);
  SetPreviousPointer(0, 0);
  const std::int64_t top = RebuildTable(mode, level, flags);
  DrawBackground(at);
  drawscore.reset();
  const bool held = MouseDown(1);
  const int result = DrawHistory(at, mode, level, flags, top, held);
  EdgeScroll(at);
  if (DrawTopTable(at, held) > 10) DrawThankYou(at);
  if (drawscore) DrawDetail(at, *drawscore);
  GetTheLastOne = 0;
  return result;
}

void SetPanelTitles(const std::string& first, const std::string& second) {
  recordsState.PanelTitle1 = first;
  recordsState.PanelTitle2 = second;
}

void ResetPanelSelection() {
  fscroll = 0;
  HoldMe = 0;
}

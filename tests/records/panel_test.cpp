// The score panel of the title screen, one Graph call at a time on an open
// headless display: the history graph's points, lines and scrolling, the top
// table, pruning, the detail box and the thank-you box.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/headless/headless.h"
#include "platform/image.h"
#include "records/records.h"
#include "shell/shell.h"
#include "support/frames.h"
#include "support/state.h"
#include "support/tree.h"

namespace {

using headless::DrawKind;
using headless::DrawRecord;

constexpr int W = 1280, H = 960, S = 320;  // panel fully in
constexpr int L = W - S;                   // its left edge

class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    support::FreshState();
    ASSERT_TRUE(Graphics(1280, 960));
    SetVirtualResolution(1280, 960);
    MyScrw = 1280;
    MyScrh = 960;
    VScrw = W;
    VScrh = H;
    GameBadges = 16;
    AutoMidHandle(true);
    CommonIconsF = LoadAnimImage(TEST_FILES_DIR "/Common/icons.png", 16, 16, 0, 64, MASKEDIMAGE | FILTEREDIMAGE);
    BadgeIcons =
        LoadAnimImage(TEST_FILES_DIR "/" GAME_SERIAL_DIR "/badges.png", 64, 64, 0, 16, MASKEDIMAGE | FILTEREDIMAGE);
    ASSERT_NE(CommonIconsF, 0);
    ASSERT_NE(BadgeIcons, 0);
    SetPanelTitles("Vorrel", "Skorp");
    Away();
  }

  // Records in list order, newest first: stamps fall by 10 from 100000.
  static void AddNewestFirst(const std::vector<std::int64_t>& scores, int mode = 1) {
    for (std::int64_t sc : scores) {
      auto s = std::make_shared<Scores>();
      s->Score = sc;
      s->GameMode = mode;
      s->Timestamp = 100000 - 10 * Highscores.Count();
      s->Name = "n" + std::to_string(Highscores.Count() + 1);
      Highscores.AddLast(s);
    }
  }
  static std::shared_ptr<Scores> Nth(int k) { return Highscores.ToVector().at(k - 1); }

  // One call with a fresh frame; the draws it made.
  static std::vector<DrawRecord> Call(int slide = S, int mode = 1, int* result = nullptr) {
    Flip(0);
    const int r = Graph(slide, mode, 0, 0);
    if (result) *result = r;
    return headless::CurrentDraws();
  }
  static void Point(int x, int y) {
    mx = x;
    my = y;
  }
  static void Away() { Point(5, 5); }

  static std::vector<DrawRecord> Points(const std::vector<DrawRecord>& draws) {
    std::vector<DrawRecord> out;
    for (const auto& d : draws)
      if (d.kind == DrawKind::Image && d.image == CommonIconsF && d.frame == 7) out.push_back(d);
    return out;
  }
  static std::vector<DrawRecord> GraphLines(const std::vector<DrawRecord>& draws) {
    std::vector<DrawRecord> out;
    for (const auto& d : draws)  // the point-to-point lines: neither the top line nor a column border
      if (d.kind == DrawKind::Line && d.x != d.x2) out.push_back(d);
    if (!out.empty()) out.erase(out.begin());  // the graph's top line comes first
    return out;
  }
  static const DrawRecord* TextAt(const std::vector<DrawRecord>& draws, const std::string& text) {
    return support::FindText(draws, text);
  }
  // The graph columns drawn with the highlight of the picked game, by record
  // number (column k stands at L + 306 - 18 (k - 1)).
  static std::vector<int> LitColumns(const std::vector<DrawRecord>& draws) {
    std::vector<int> out;
    for (const auto& d : draws)
      if (d.kind == DrawKind::Rect && d.y == H - 160 && d.x2 == 19 && d.y2 == 150 && d.red == 255 && d.green == 255 &&
          d.blue == 255 && std::fabs(d.alpha - 0.3f) < 1e-6f)
        out.push_back(static_cast<int>(L + 306 - 9 - d.x) / 18 + 1);
    return out;
  }
  // The name the detail box shows: the text at the box's name position.
  static std::string DetailName(const std::vector<DrawRecord>& draws) {
    for (const auto& d : draws)
      if (d.kind == DrawKind::Text && d.x == L - 6 && d.y == H - 572) return d.text;
    return "";
  }
};

TEST_F(Panel, TopTableRanksByScoreNewerFirstAmongEqualsAndHoldsTwentyFive) {
  struct Case {
    const char* label;
    std::vector<std::int64_t> scores;  // newest first
    std::vector<int> wantRecords;      // record numbers in table slots 1..
  };
  std::vector<int> first25;
  for (int k = 1; k <= 25; ++k) first25.push_back(k);
  const Case cases[] = {
      {"two equal: the newer first", {5, 5}, {1, 2}},
      {"descending, ties newer first", {3, 9, 3, 7, 9}, {2, 5, 4, 1, 3}},
      {"a 26th equal to the 25th stays out", std::vector<std::int64_t>(26, 100), first25},
      {"negative scores rank below 0", {-5, 0, -1}, {2, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ResetRecords();
    AddNewestFirst(c.scores);
    Call();
    auto list = Highscores.ToVector();
    for (size_t p = 0; p < c.wantRecords.size(); ++p)
      EXPECT_EQ(HighTable[p + 1], list[c.wantRecords[p] - 1]) << "slot " << p + 1;
    for (size_t p = c.wantRecords.size() + 1; p < HighTable.size(); ++p) EXPECT_EQ(HighTable[p], nullptr) << p;
    EXPECT_EQ(HighTable[0], nullptr);
  }
}

TEST_F(Panel, PointHeightsAndColoursFollowTheBestScore) {
  struct Case {
    const char* label;
    std::vector<std::int64_t> scores;
    std::vector<float> wantY;  // point centres, newest first
  };
  const std::int64_t big = std::int64_t{1} << 40;
  const Case cases[] = {
      {"all 0: every point on the base line", {0, 0, 0}, {H - 10, H - 10, H - 10}},
      {"best on the top line, half way", {50, 100, 0}, {H - 85, H - 160, H - 10}},
      {"heights truncate", {1, 3}, {H - 10 - 50, H - 160}},
      {"scores past 32 bits keep their scale", {big / 2, big, 0}, {H - 85, H - 160, H - 10}},
      {"negative scores lie on the base line", {-7, 10, INT64_MIN}, {H - 10, H - 160, H - 10}},
      {"the largest score", {INT64_MAX, INT64_MAX / 2, -1}, {H - 160, H - 84, H - 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ResetRecords();
    AddNewestFirst(c.scores);
    const auto draws = Call();
    const auto pts = Points(draws);
    ASSERT_EQ(pts.size(), c.wantY.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_FLOAT_EQ(pts[i].x, static_cast<float>(L + 306 - 18 * static_cast<int>(i))) << i;
      EXPECT_FLOAT_EQ(pts[i].y, c.wantY[i]) << i;
      const int h = static_cast<int>(H - 10 - c.wantY[i]);
      EXPECT_EQ(pts[i].red, 255 - h) << i;
      EXPECT_EQ(pts[i].green, 255) << i;
      EXPECT_EQ(pts[i].blue, 80) << i;
    }
    // every older point joins the newer one before it, in the older one's colour
    const auto lines = GraphLines(draws);
    ASSERT_EQ(lines.size(), pts.size() - 1);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_FLOAT_EQ(lines[i].x, pts[i + 1].x);
      EXPECT_FLOAT_EQ(lines[i].y, pts[i + 1].y);
      EXPECT_FLOAT_EQ(lines[i].x2, pts[i].x);
      EXPECT_FLOAT_EQ(lines[i].y2, pts[i].y);
      EXPECT_EQ(lines[i].green, 80 + static_cast<int>(H - 10 - pts[i + 1].y)) << i;
    }
  }
}

TEST_F(Panel, BestPointIsGreenAndItsLineYellow) {
  AddNewestFirst({20, 40, 10});
  const auto draws = Call();
  const auto pts = Points(draws);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[1].red, 105);
  EXPECT_FLOAT_EQ(pts[1].y, H - 160);
  const auto lines = GraphLines(draws);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].red, 255);
  EXPECT_EQ(lines[0].green, 230);
  EXPECT_EQ(lines[0].blue, 80);
}

TEST_F(Panel, ColumnsShownByTheScrollOffset) {
  struct Case {
    int records, scroll;
    float newestX, oldestX;  // of the points drawn
    size_t drawn;
  };
  const Case cases[] = {
      {18, 0, L + 306, L, 18},
      {19, 0, L + 306, L, 18},
      {19, 8, L + 314, L - 10, 19},
      {100, 1000, L + 1306, L - 8, 74},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " at " + std::to_string(c.scroll));
    ResetRecords();
    AddNewestFirst(std::vector<std::int64_t>(c.records, 1));
    fscroll = c.scroll;
    const auto pts = Points(Call());
    ASSERT_EQ(pts.size(), c.drawn);
    EXPECT_FLOAT_EQ(pts.front().x, c.newestX);
    EXPECT_FLOAT_EQ(pts.back().x, c.oldestX);
  }
}

TEST_F(Panel, EdgeScrollingRunsFromZeroToAThousandAndBack) {
  AddNewestFirst({1, 2, 3});
  Point(L, H - 100);  // left edge zone
  std::vector<int> seen;
  for (int i = 0; i < 130; ++i) {
    Call();
    seen.push_back(fscroll);
  }
  EXPECT_EQ(seen[0], 8);
  EXPECT_EQ(seen[124], 1000);
  EXPECT_EQ(seen[129], 1000);
  Point(L + 300, H - 100);  // right edge zone
  for (int i = 0; i < 124; ++i) Call();
  EXPECT_EQ(fscroll, 8);
  Call();
  Call();
  EXPECT_EQ(fscroll, 0);
  // the zones are inside the graph's height only
  Point(L, H - 200);
  Call();
  EXPECT_EQ(fscroll, 0);
}

TEST_F(Panel, PruningKeepsTheFiftyNewestAndTheTwentyFiveBest) {
  struct Case {
    const char* label;
    std::vector<std::int64_t> scores;  // newest first
    std::vector<int> removed;          // record numbers
  };
  std::vector<std::int64_t> oldestLow(51, 100), oldestBest(51, 100), mixed;
  oldestLow[50] = 1;
  oldestBest[50] = 1000;
  for (int k = 1; k <= 50; ++k) mixed.push_back(500 + k);
  for (int k = 51; k <= 70; ++k) mixed.push_back(k - 50);     // the 20 lowest
  for (int k = 71; k <= 80; ++k) mixed.push_back(10000 + k);  // the 10 best
  std::vector<int> middle;
  for (int k = 51; k <= 70; ++k) middle.push_back(k);
  const Case cases[] = {
      {"51, the oldest low", oldestLow, {51}},
      {"51, the oldest best", oldestBest, {}},
      {"80, the oldest ten best", mixed, middle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ResetRecords();
    AddNewestFirst(c.scores);
    // another filter's records are left alone
    AddNewestFirst(std::vector<std::int64_t>(60, 5), 2);
    auto before = Highscores.ToVector();
    fscroll = 1000;  // column 51 and beyond get drawn
    const auto pts = Points(Call());
    EXPECT_EQ(pts.size(), std::min<size_t>(74, c.scores.size()));
    auto after = Highscores.ToVector();
    EXPECT_EQ(after.size(), before.size() - c.removed.size());
    for (int k : c.removed) {
      bool gone = true;
      for (const auto& s : after) gone = gone && s != before[k - 1];
      EXPECT_TRUE(gone) << "record " << k;
    }
    // the next call has nothing to remove
    Call();
    EXPECT_EQ(Highscores.Count(), static_cast<int>(after.size()));
  }
}

TEST_F(Panel, AHugeHistoryIsCutToSeventyFiveInOneCall) {
  // a damaged or foreign file may bring any number of records of one filter;
  // the best 25 of them are spread over the whole history
  constexpr int kRecords = 20000;
  for (int i = 0; i < kRecords; ++i) {
    auto s = std::make_shared<Scores>();
    s->Score = (i * 7919) % 100000;
    s->GameMode = 1;
    s->Timestamp = kRecords - i;
    Highscores.AddLast(s);
  }
  auto other = std::make_shared<Scores>();
  other->GameMode = 2;
  other->Timestamp = -1;
  Highscores.AddLast(other);
  auto before = Highscores.ToVector();
  Call();
  const auto table = HighTable;
  auto after = Highscores.ToVector();
  ASSERT_EQ(after.size(), 75u + 1);
  EXPECT_EQ(after.back(), other);
  // the 50 newest, then the best 25 that are older, in their order
  for (int k = 0; k < 50; ++k) EXPECT_EQ(after[k], before[k]) << k;
  for (size_t k = 50; k < 75; ++k) {
    bool inTable = false;
    for (int p = 1; p <= 25; ++p) inTable |= table[p] == after[k];
    EXPECT_TRUE(inTable) << k;
    EXPECT_GT(after[k]->Timestamp, after[k + 1]->Timestamp);
  }
}

// Records of the shown filter between those of others: each pruned record is
// taken out where the walk stands. A search from the list's head for each
// would take about 60,000^2 / 2 steps here, seconds of processor time; the
// bound is a hundred times what the walk itself takes.
TEST_F(Panel, PruningAmongOtherFiltersTakesOneWalk) {
  constexpr int kShown = 60000;
  for (int i = 0; i < 2 * kShown; ++i) {
    auto s = std::make_shared<Scores>();
    s->GameMode = i % 2 == 0 ? 0 : 1;
    s->Score = (i * 7919) % 100000;
    s->Timestamp = 2 * kShown - i;
    Highscores.AddLast(s);
  }
  timespec t0{}, t1{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
  Call();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
  const double seconds = static_cast<double>(t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9;
  EXPECT_EQ(Highscores.Count(), kShown + 75);
  EXPECT_LT(seconds, 1.0) << "pruning searched the list";
}

TEST_F(Panel, PrunedRecordStaysShownAndAliveThroughTheCall) {
  std::vector<std::int64_t> scores(51, 100);
  scores[50] = 1;
  AddNewestFirst(scores);
  std::weak_ptr<Scores> oldest = Nth(51);
  HoldMe = 51;
  const auto draws = Call();
  EXPECT_EQ(Highscores.Count(), 50);
  EXPECT_EQ(DetailName(draws), "n51");
  ASSERT_FALSE(oldest.expired());
  EXPECT_EQ(drawscore, oldest.lock());
  // the next call drops it: nothing holds it any more
  Call();
  EXPECT_EQ(DetailName(headless::CurrentDraws()), "");
  EXPECT_TRUE(oldest.expired());
}

TEST_F(Panel, DetailBoxShowsTheHoveredOrTheHeldGame) {
  AddNewestFirst({10, 30, 20, 40});
  AddNewestFirst({7, 9, 8}, 2);

  // nothing hovered or held: no box
  auto draws = Call();
  EXPECT_EQ(DetailName(draws), "");
  EXPECT_EQ(drawscore, nullptr);

  // hovering the second column shows record 2, and holding the button holds it
  Point(L + 306 - 18, H - 100);
  draws = Call();
  EXPECT_EQ(DetailName(draws), "n2");
  EXPECT_EQ(HoldMe, 0);
  headless::PressMouse(1);
  Call();
  headless::ReleaseMouse(1);
  EXPECT_EQ(HoldMe, 2);

  // a held table row: 1003 is the third best of whichever filter is shown
  HoldMe = 1003;
  Away();
  draws = Call();
  EXPECT_EQ(DetailName(draws), "n3");  // 40, 30, then 20
  draws = Call(S, 2);
  EXPECT_EQ(DetailName(draws), "n5");  // 9, 8, then 7
  EXPECT_EQ(HoldMe, 1003);

  // hovering a row wins over the held one; holding the button takes that row
  Point(L + 100, H - 453 + 17 * 1 + 5);
  draws = Call();
  EXPECT_EQ(DetailName(draws), "n4");
  headless::PressMouse(1);
  Call();
  headless::ReleaseMouse(1);
  EXPECT_EQ(HoldMe, 1001);

  // a held number that no record has selects nothing
  HoldMe = 99;
  Away();
  EXPECT_EQ(DetailName(Call()), "");

  // GetTheLastOne holds the newest and is cleared
  GetTheLastOne = 1;
  draws = Call();
  EXPECT_EQ(HoldMe, 1);
  EXPECT_EQ(GetTheLastOne, 0);
  EXPECT_EQ(DetailName(draws), "n1");
}

TEST_F(Panel, PickedColumnIsLitWhenItIsDrawn) {
  AddNewestFirst({10, 30, 20, 40});
  const int row1Y = H - 453 + 17 + 5;
  auto column = [](int k) { return L + 306 - 18 * (k - 1); };
  struct Case {
    const char* label;
    int hold;
    int px, py;  // pointer
    std::vector<int> lit;
  };
  const Case cases[] = {
      {"nothing picked", 0, 5, 5, {}},
      {"a hovered column", 0, column(2), H - 100, {2}},
      {"a held column", 3, 5, 5, {3}},
      {"held, drawn before the hovered one: both lit", 1, column(3), H - 100, {1, 3}},
      {"held, drawn after the hovered one: only that", 3, column(2), H - 100, {2}},
      {"a hovered table row lights no column", 0, L + 100, row1Y, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HoldMe = c.hold;
    Point(c.px, c.py);
    EXPECT_EQ(LitColumns(Call()), c.lit);
  }
}

TEST_F(Panel, DetailBoxShowsTheScoreWithoutLeadingZeros) {
  AddNewestFirst({10, 1234567890123456LL});
  struct Case {
    int hold;
    const char* score;
  };
  for (const Case c : {Case{1, "10"}, Case{2, "1234567890123456"}}) {
    SCOPED_TRACE(c.score);
    HoldMe = c.hold;
    const auto draws = Call();
    const DrawRecord* t = TextAt(draws, c.score);
    ASSERT_NE(t, nullptr);
    SetImageFont(t->font);
    EXPECT_NEAR(t->x + static_cast<float>(TextWidth(t->text)) * t->scaleX, L + 314, 1.0) << "right-aligned";
    EXPECT_FLOAT_EQ(t->y, H - 551);
    EXPECT_EQ(t->red, 0);
    EXPECT_EQ(t->green, 0);
    EXPECT_EQ(t->blue, 80);
  }
  HoldMe = 0;
  EXPECT_EQ(TextAt(Call(), "10"), nullptr);
}

TEST_F(Panel, CompleteGamesAndBadgesInTheDetailBox) {
  AddNewestFirst({10, 20});
  Nth(1)->Badges = 5;
  HoldMe = 1;
  int result = -1;
  auto draws = Call(S, 1, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(TextAt(draws, "Complete!"), nullptr);
  std::vector<DrawRecord> icons;
  for (const auto& d : draws)
    if (d.kind == DrawKind::Image && d.image == BadgeIcons) icons.push_back(d);
  ASSERT_EQ(icons.size(), 2u);
  const float half = 64 * 0.28f / 2;
  EXPECT_EQ(icons[0].frame, 0);
  EXPECT_NEAR(icons[0].x, L - 4 + half, 0.01);
  EXPECT_EQ(icons[1].frame, 2);
  EXPECT_NEAR(icons[1].x, L + 36 + half, 0.01);
  EXPECT_NEAR(icons[0].y, H - 486 + half, 0.01);
  EXPECT_FLOAT_EQ(icons[0].scaleX, 0.28f);

  Nth(2)->Best[30] = 1;  // complete, though not the shown one
  draws = Call(S, 1, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(TextAt(draws, "Complete!"), nullptr);
  HoldMe = 2;
  draws = Call(S, 1, &result);
  EXPECT_EQ(result, 1);
  const DrawRecord* done = TextAt(draws, "Complete!");
  ASSERT_NE(done, nullptr);
  EXPECT_FLOAT_EQ(done->x, L - 6);
  // another filter has no complete game
  EXPECT_EQ(Graph(S, 0, 0, 0), 0);
}

TEST_F(Panel, CompleteGameCountsEvenWhenPrunedInThatCall) {
  std::vector<std::int64_t> scores(51, 100);
  scores[50] = 1;
  AddNewestFirst(scores);
  Nth(51)->Best[30] = 1;
  int result = -1;
  Call(S, 1, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Highscores.Count(), 50);
  Call(S, 1, &result);
  EXPECT_EQ(result, 0);
}

TEST_F(Panel, DamagedStampsStillGiveADateAndATime) {
  for (std::int64_t ts : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-86400 * 400}, INT64_MIN, INT64_MAX}) {
    SCOPED_TRACE(ts);
    ResetRecords();
    AddNewestFirst({5});
    Nth(1)->Timestamp = ts;
    HoldMe = 1;
    const auto draws = Call();
    const std::string want = StampDate(ts) + ", " + StampTime(ts);
    const DrawRecord* t = TextAt(draws, want);
    ASSERT_NE(t, nullptr) << want;
    EXPECT_FLOAT_EQ(t->x, L - 6);
  }
}

TEST_F(Panel, ThankYouBoxFromTheEleventhGameWithItsClock) {
  struct Case {
    int records, clock;
    bool shown;
    int blue;
    float alpha;
  };
  const Case cases[] = {
      {10, 7000, false, 0, 0}, {11, 7000, true, 110, 0.7f}, {11, 5000, true, 80, 0.6f},  {11, 5001, true, 110, 0.7f},
      {16, 0, true, 80, 0.6f}, {11, -3000, true, 80, 0.6f}, {11, -7000, true, 80, 0.6f}, {30, 19999, true, 110, 0.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, clock " + std::to_string(c.clock));
    ResetRecords();
    SetPanelTitles("Vorrel", "Skorp");
    AddNewestFirst(std::vector<std::int64_t>(c.records, 3));
    headless::SetClock(c.clock);
    const auto draws = Call();
    const DrawRecord* first = TextAt(draws, "You've been enjoying");
    ASSERT_EQ(first != nullptr, c.shown);
    if (!c.shown) continue;
    const DrawRecord* box = nullptr;
    for (const auto& d : draws)
      if (d.kind == DrawKind::Rect && d.x == L - 12 && d.y == 0 && d.x2 == 330 && d.y2 == 200) box = &d;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->blue, c.blue);
    EXPECT_NEAR(box->alpha, c.alpha, 1e-6);
    // centred on W - 171 with the panel fully in
    SetImageFont(first->font);
    EXPECT_NEAR(first->x + TextWidth(first->text) * first->scaleX / 2, W - 171, 1.0);
    for (const char* t :
         {"Vorrel", "Skorp", "Why not thank Morvath", "for making yet another", "free downloadable game!"})
      EXPECT_NE(TextAt(draws, t), nullptr) << t;
  }
}

// The titles are the records' state: their reset empties them, and the
// program's reset wires the game's own again.
TEST_F(Panel, ThankYouBoxNamesTheTitlesLastSet) {
  auto Shown = [](const std::string& first, const std::string& second) {
    AddNewestFirst(std::vector<std::int64_t>(11, 3));
    const auto draws = Call();
    return TextAt(draws, first) != nullptr && TextAt(draws, second) != nullptr;
  };
  SetPanelTitles("Alpha", "Beta");
  EXPECT_TRUE(Shown("Alpha", "Beta"));
  ResetRecords();
  EXPECT_FALSE(Shown("Alpha", "Beta"));
  ResetProgram();
  EXPECT_TRUE(Shown(GameName1, GameName2));
  EXPECT_FALSE(Shown("Alpha", "Beta"));
}

// The shell loads bigger fonts for windows under 900 and under 600 pixels
// wide, so that text stays legible on the shrunk virtual screen. The table
// rows stand 17 apart and the thank-you lines 18: the panel draws them at the
// size the fonts give a wide window, where they fit those steps.
TEST_F(Panel, NarrowWindowsDrawTheRowsAndThanksAtTheWideWindowsSize) {
  support::TempTree tree;
  tree.UseAsFolders();
  FirstRun = 1;  // no splash
  const char* const names[] = {
      "Rita", "Alexander the Great",  "Bo", "Maximilian Oberhauser", "Kim", "Jo", "Wilhelmina Wonderful", "Sam", "Ann",
      "Lee",  "Christopher Columbus", "Zed"};
  for (const char* name : names) {
    AddNewestFirst({static_cast<std::int64_t>(std::string(name).size()) * 1000});
    Highscores.ToVector().back()->Name = name;
  }
  struct Drawn {
    float w, h;
  };
  // Drawn size of each row and thank-you text (a short text may differ by a
  // few units: glyph advances round to whole pixels); checks where they stand.
  auto Layout = [&](int width) {
    MyScrw = width;
    LoadCommon();
    const auto draws = Call();
    std::vector<std::pair<std::string, Drawn>> out;
    for (const auto& d : draws) {
      if (d.kind != DrawKind::Text) continue;
      SetImageFont(d.font);
      const Drawn size{static_cast<float>(TextWidth(d.text)) * d.scaleX,
                       static_cast<float>(TextHeight(d.text)) * d.scaleY};
      if (d.font == Font[3] && d.x == L - 6) {
        out.emplace_back(d.text, size);  // a name
      } else if (d.font == Font[3] && d.text.size() == 12) {
        EXPECT_NEAR(d.x + size.w, L + 314, 1.0) << d.text << " on the panel's right edge";
        out.emplace_back(d.text, size);
      } else if (d.font == Font[1] && d.y < 200) {
        EXPECT_NEAR(d.x + size.w / 2, W - 171, 1.0) << d.text << " centred";
        out.emplace_back(d.text, size);
      }
    }
    return out;
  };
  const auto wide = Layout(1280);
  ASSERT_EQ(wide.size(), 2 * std::size(names) + 7);
  for (int width : {899, 800, 600, 599, 400}) {
    SCOPED_TRACE(width);
    const auto narrow = Layout(width);
    ASSERT_EQ(narrow.size(), wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
      EXPECT_EQ(narrow[i].first, wide[i].first);
      EXPECT_NEAR(narrow[i].second.w, wide[i].second.w, 0.15 * wide[i].second.w) << wide[i].first;
      EXPECT_NEAR(narrow[i].second.h, wide[i].second.h, 0.15 * wide[i].second.h) << wide[i].first;
    }
  }
}

TEST_F(Panel, NothingToShowDrawsTheBackgroundOnly) {
  AddNewestFirst({5, 6}, 2);
  HoldMe = 7;
  Point(L, H - 100);
  int result = -1;
  const auto draws = Call(S, 1, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(HoldMe, 7);
  EXPECT_EQ(fscroll, 8);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].kind, DrawKind::Rect);
  EXPECT_FLOAT_EQ(draws[0].x, L - 8);
  EXPECT_FLOAT_EQ(draws[0].y, H - 432);
  EXPECT_EQ(draws[1].kind, DrawKind::Line);
  EXPECT_FLOAT_EQ(draws[1].y, H - 160);
  EXPECT_EQ(Highscores.Count(), 2);
}

TEST_F(Panel, TableRowsShowTheNameStartAndTwelveScoreDigits) {
  AddNewestFirst({42, 1234567890123456LL});
  Nth(1)->Name = std::string(30, 'a') + "END";
  const auto draws = Call();
  EXPECT_NE(TextAt(draws, std::string(24, 'a')), nullptr);
  EXPECT_NE(TextAt(draws, "000000000042"), nullptr);
  EXPECT_NE(TextAt(draws, "567890123456"), nullptr);
  // the rows, best first, from H - 436 down by 17
  const DrawRecord* best = TextAt(draws, "n2");
  ASSERT_NE(best, nullptr);
  EXPECT_FLOAT_EQ(best->y, H - 436);
  EXPECT_FLOAT_EQ(TextAt(draws, std::string(24, 'a'))->y, H - 419);
}

// Every draw of the panel in each of its states, held to the recording in
// panel_draws.txt (made before the panel's code was split into steps; see
// support::CompareWithRecording for how to record it again). The fonts are
// the built-in one, so the recording does not depend on the installed fonts.
TEST_F(Panel, EachStateDrawsAsRecorded) {
  std::string text;
  auto Take = [&](const std::string& label, int slide = S, int mode = 1) {
    int result = -1;
    const auto draws = Call(slide, mode, &result);
    text += "== " + label + "\n";
    text += "result " + std::to_string(result) + " HoldMe " + std::to_string(HoldMe) + " fscroll " +
            std::to_string(fscroll) + " GetTheLastOne " + std::to_string(GetTheLastOne) + " records " +
            std::to_string(Highscores.Count()) + " shown " + (drawscore ? drawscore->Name : "-") + " wx,wy " +
            std::to_string(wx) + "," + std::to_string(wy) + "\n";
    text += support::DrawLines(draws);
  };
  // nothing of the shown filter, sliding in
  AddNewestFirst({5, 6}, 2);
  for (int slide : {10, 165, S}) Take("empty at " + std::to_string(slide), slide);

  // a history of 40 games with scores up and down, seen from both ends
  ResetRecords();
  SetPanelTitles("Vorrel", "Skorp");
  std::vector<std::int64_t> scores;
  for (int k = 0; k < 40; ++k) scores.push_back((k * 3721) % 9000 - 500);
  AddNewestFirst(scores);
  AddNewestFirst({70, 80}, 0);
  Nth(3)->Name = std::string(30, 'w') + "END";
  Nth(7)->Badges = 0x8005;
  Nth(7)->Best[30] = 1;
  Nth(7)->Timestamp = 123456789;
  Take("history at rest");
  Take("history sliding", 170);
  fscroll = 400;
  Take("history scrolled");
  // hovered, held with the button, then held with the pointer away
  auto Pick = [&](const std::string& what, int x, int y) {
    Point(x, y);
    Take(what + " hovered");
    headless::PressMouse(1);
    Take(what + " held");
    headless::ReleaseMouse(1);
    Away();
    Take(what + " held, pointer away");
  };
  Pick("history, column", L + 306 - 18 * 4 + 3, H - 100);  // a column of the scrolled graph
  Point(L - 4, H - 50);                                    // left edge zone
  Take("history, scrolling back in time");
  Point(L + 300, H - 50);  // right edge zone
  Take("history, scrolling forward");

  // the top table: hovered rows, a held row, then the other filter by the same number
  Away();
  fscroll = 0;
  Pick("table row", L + 50, H - 453 + 17 * 3 + 4);
  Take("table row held, other filter", S, 0);

  // the thank-you box in both halves of its clock, and at narrow windows
  for (int clock : {2000, 7000}) {
    headless::SetClock(clock);
    Take("thank-you box at " + std::to_string(clock));
  }
  for (int width : {800, 500}) {
    MyScrw = width;
    Take("narrow window " + std::to_string(width));
  }
  MyScrw = 1280;

  // the detail box of a complete game with badges, picked as the newest
  HoldMe = 0;
  GetTheLastOne = 1;
  Take("newest picked");
  HoldMe = 7;
  Take("detail of a complete game");

  // pruning: the 80 newest of which the oldest ten are the best, scrolled to the end
  ResetRecords();
  SetPanelTitles("Vorrel", "Skorp");
  scores.clear();
  for (int k = 1; k <= 50; ++k) scores.push_back(500 + k);
  for (int k = 51; k <= 70; ++k) scores.push_back(k - 50);
  for (int k = 71; k <= 80; ++k) scores.push_back(10000 + k);
  AddNewestFirst(scores);
  AddNewestFirst(std::vector<std::int64_t>(60, 5), 2);
  fscroll = 1000;
  HoldMe = 60;  // a record this call prunes
  Take("pruning");
  Take("after pruning");

  EXPECT_EQ(support::CompareWithRecording(support::BesideSource(__FILE__, "panel_draws.txt"), text), "");
}

}  // namespace

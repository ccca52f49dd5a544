// The level generator against an independent model of the generator formula
// and the layout arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "framework/progress.h"
#include "framework/settings.h"
#include "parkmiller.h"
#include "platform/random.h"
#include "play/play.h"
#include "support/state.h"

namespace {

struct Hole {
  int show;
  float x, y, gx, gy, vorr, size, pull;
  int c;
};

bool IsPlayColour(int c) { return c == 1 || c == 4 || c == 5 || c == 7; }

// The layout worked out from the rules, draw by draw.
std::vector<Hole> ModelLayout(int mode, int round, int seed, int vw, int vh, std::int32_t& stateAfter) {
  ParkMiller pm;
  const std::int64_t wide = static_cast<std::int64_t>(seed) + 91LL * round * round;
  pm.Seed(static_cast<std::int32_t>(static_cast<std::uint32_t>(wide & 0xFFFFFFFF)));
  int k = mode == 1 ? 5 : mode == 2 ? 8 : 3;
  switch (round % 4) {
    case 2: k += 2; break;
    case 3: k -= 1; break;
    case 0: k -= 1; break;
    default: break;
  }
  const bool bonus = round % 4 == 0;
  int c1 = 0, c2 = 0;
  if (bonus) {
    do c1 = pm.Int(1, 7);
    while (!IsPlayColour(c1));
    do c2 = pm.Int(1, 7);
    while (!IsPlayColour(c2) || c2 == c1);
  }
  std::vector<Hole> out;
  for (int n = 1; n <= 4 * k; ++n) {
    Hole h{};
    h.x = static_cast<float>(pm.Int(100, vw - 100));
    h.y = static_cast<float>(pm.Int(100, vh - 100));
    h.vorr = static_cast<float>(pm.Range(2, 2.5));
    h.pull = h.vorr * 64;
    h.size = h.vorr * 16;
    h.show = -(7 * pm.Int(1, 20) + 30);
    if (round > 4 && pm.Int(0, 13) == 1) {
      h.gx = static_cast<float>(pm.Range(-3, 3));
      h.gy = static_cast<float>(pm.Range(-3, 3));
    }
    h.c = n > 3 * k ? 7 : n > 2 * k ? 5 : n > k ? 4 : 1;
    if (bonus) h.c = pm.Int(0, 1) == 1 ? c2 : c1;
    out.push_back(h);
  }
  stateAfter = pm.state;
  return out;
}

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override { support::FreshState(); }
};

TEST_F(LevelTest, ModelMatchesSharedGenerator) {
  // guards the model itself: same states and reals as the platform generator
  for (int seed : {1, 4660, 123456789, -5}) {
    ParkMiller pm;
    pm.Seed(seed);
    SeedRnd(seed);
    for (int i = 0; i < 5; ++i) {
      EXPECT_DOUBLE_EQ(pm.Real(), Rnd(0, 1));
      EXPECT_EQ(pm.state, RndSeed());
    }
  }
}

TEST_F(LevelTest, LayoutsMatchTheModel) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1280, 960}, {1600, 900}, {1440, 900}};
  const int rounds[] = {1, 2, 3, 4, 6, 8};
  const int seeds[] = {12345, 987654321, 2147483647, -91, 7};
  int drifting = 0;
  for (int mode : {0, 1, 2})
    for (int round : rounds)
      for (const Size& sz : sizes)
        for (int seed : seeds) {
          SCOPED_TRACE(testing::Message()
                       << "mode " << mode << " round " << round << " size " << sz.w << "x" << sz.h << " seed " << seed);
          GameMode = mode;
          VScrw = sz.w;
          VScrh = sz.h;
          didbonus = 1;
          std::int32_t stateAfter = 0;
          const auto want = ModelLayout(mode, round, seed, sz.w, sz.h, stateAfter);
          EXPECT_EQ(NewGroup(round, seed), 0);
          EXPECT_EQ(didbonus, 0);
          EXPECT_EQ(RndSeed(), stateAfter);
          const auto got = holes.ToVector();
          ASSERT_EQ(got.size(), want.size());
          for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "hole " << i + 1);
            const le& h = *got[i];
            EXPECT_EQ(h.show, want[i].show);
            EXPECT_EQ(h.x, want[i].x);
            EXPECT_EQ(h.y, want[i].y);
            EXPECT_EQ(h.gx, want[i].gx);
            EXPECT_EQ(h.gy, want[i].gy);
            EXPECT_EQ(h.vorr, want[i].vorr);
            EXPECT_EQ(h.size, want[i].size);
            EXPECT_EQ(h.pull, want[i].pull);
            EXPECT_EQ(h.c, want[i].c);
            EXPECT_EQ(h.t, 1);
            EXPECT_EQ(h.dead, 0);
            EXPECT_GE(h.x, 100);
            EXPECT_LE(h.x, sz.w - 100);
            EXPECT_GE(h.y, 100);
            EXPECT_LE(h.y, sz.h - 100);
            EXPECT_GE(h.vorr, 2.0f);
            EXPECT_LT(h.vorr, 2.5f);
            EXPECT_EQ((-h.show - 30) % 7, 0);
            EXPECT_GE(h.show, -170);
            EXPECT_LE(h.show, -37);
            if (h.gx != 0 || h.gy != 0) {
              ++drifting;
              EXPECT_GT(round, 4);
            }
          }
        }
  EXPECT_GT(drifting, 0) << "the table should exercise drifting holes";
}

TEST_F(LevelTest, HoleCountsAndColourBlocks) {
  struct Case {
    int mode, round, holes;
  };
  const Case cases[] = {
      {0, 1, 12}, {0, 2, 20}, {0, 3, 8},  {0, 4, 8},  {0, 5, 12}, {1, 1, 20}, {1, 2, 28}, {1, 3, 16},
      {1, 4, 16}, {1, 6, 28}, {2, 1, 32}, {2, 2, 40}, {2, 3, 28}, {2, 8, 28}, {7, 1, 12},
  };
  VScrw = 1280;
  VScrh = 960;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " round " << c.round);
    GameMode = c.mode;
    NewGroup(c.round, 4242);
    const auto got = holes.ToVector();
    ASSERT_EQ(static_cast<int>(got.size()), c.holes);
    const int k = c.holes / 4;
    if (c.round % 4 != 0) {
      const int block[4] = {1, 4, 5, 7};
      for (int i = 0; i < c.holes; ++i) EXPECT_EQ(got[i]->c, block[i / k]) << "hole " << i + 1;
    } else {
      std::set<int> colours;
      for (const auto& h : got) colours.insert(h->c);
      EXPECT_LE(colours.size(), 2u);
      for (int cc : colours) EXPECT_TRUE(IsPlayColour(cc));
    }
  }
}

TEST_F(LevelTest, RoundOneNormalTakesEightyReals) {
  GameMode = 1;
  VScrw = 1280;
  VScrh = 960;
  const int seed = 55555;
  NewGroup(1, seed);
  ParkMiller pm;
  pm.Seed(seed + 91);
  for (int i = 0; i < 160; ++i) pm.Step();
  EXPECT_EQ(RndSeed(), pm.state);
  for (const auto& h : holes.ToVector()) {
    EXPECT_EQ(h->gx, 0);
    EXPECT_EQ(h->gy, 0);
  }
}

TEST_F(LevelTest, BonusColoursDifferOnLess) {
  GameMode = 0;
  VScrw = 1280;
  VScrh = 960;
  for (int seed = 1; seed < 40; ++seed) {
    NewGroup(4, seed * 7919);
    // the two colours are drawn before any hole: model them directly
    ParkMiller pm;
    pm.Seed(seed * 7919 + 91 * 16);
    int c1, c2;
    do c1 = pm.Int(1, 7);
    while (!IsPlayColour(c1));
    do c2 = pm.Int(1, 7);
    while (!IsPlayColour(c2) || c2 == c1);
    ASSERT_NE(c1, c2);
    ASSERT_EQ(CountList(holes), 8);
    for (const auto& h : holes.ToVector()) EXPECT_TRUE(h->c == c1 || h->c == c2);
  }
}

TEST_F(LevelTest, SeedArithmeticWraps) {
  GameMode = 1;
  VScrw = 1280;
  VScrh = 960;
  // 2^31 - 1 + 91 wraps to the state 90; -91 + 91 is 0, replaced by 4660
  struct Case {
    int seed;
    std::int32_t start;
  };
  for (const Case& c : {Case{2147483647, 90}, Case{-91, 4660}}) {
    NewGroup(1, c.seed);
    ParkMiller pm;
    pm.state = c.start;
    const double rx = pm.Real();
    EXPECT_EQ(holes.First()->x, static_cast<float>(100 + static_cast<int>(rx * 1081)));
  }
  // a large round squared overflows 32 bits too
  EXPECT_EQ(NewGroup(100000, 2000000000), 0);
  EXPECT_GT(CountList(holes), 0);
}

TEST_F(LevelTest, RebuildIsIdenticalAndOtherSizeMovesHoles) {
  GameMode = 2;
  VScrw = 1280;
  VScrh = 960;
  Rnd();  // the generator's state before the call must not matter
  NewGroup(7, 31337);
  const auto first = holes.ToVector();
  for (int i = 0; i < 17; ++i) Rnd();
  NewGroup(7, 31337);
  const auto again = holes.ToVector();
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i]->x, again[i]->x);
    EXPECT_EQ(first[i]->y, again[i]->y);
    EXPECT_EQ(first[i]->vorr, again[i]->vorr);
    EXPECT_EQ(first[i]->show, again[i]->show);
    EXPECT_EQ(first[i]->gx, again[i]->gx);
    EXPECT_EQ(first[i]->c, again[i]->c);
  }
  VScrw = 1600;
  VScrh = 900;
  NewGroup(7, 31337);
  const auto wide = holes.ToVector();
  ASSERT_EQ(wide.size(), first.size());
  int moved = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    EXPECT_EQ(wide[i]->vorr, first[i]->vorr);  // same draws, other positions
    EXPECT_EQ(wide[i]->show, first[i]->show);
    if (wide[i]->x != first[i]->x) ++moved;
  }
  EXPECT_GT(moved, 0);
}

}  // namespace

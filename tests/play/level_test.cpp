// The level generator: holes worked out by hand from the rules, the rules
// over many seeds and sizes, and the generator stepped as the rules draw.
#include <gtest/gtest.h>

#include <cmath>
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

bool IsPlayColour(int c) { return c == 1 || c == 4 || c == 5 || c == 7; }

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

// Holes worked out by hand from the rules: the seed is seed + 91 * round^2;
// per hole x = Rand(100, w - 100), y = Rand(100, h - 100), vorr = Rnd(2, 2.5),
// show = -(7 * Rand(1, 20) + 30), then after round 4 a 1-in-14 drift of
// Rnd(-3, 3) twice, then on bonus rounds the colour pick.
TEST_F(LevelTest, WorkedHoles) {
  struct Case {
    int mode, round, seed, w, h, hole;
    int x, y;
    float vorr;
    int show;
    float gx, gy;
    int c;
  } cases[] = {
      // Normal, round 1: five holes of each colour
      {1, 1, 12345, 1280, 960, 1, 227, 620, 2.4942193031311035f, -170, 0, 0, 1},
      {1, 1, 12345, 1280, 960, 2, 104, 453, 2.2169530391693115f, -93, 0, 0, 1},
      {1, 1, 12345, 1280, 960, 7, 267, 758, 2.486884593963623f, -79, 0, 0, 4},
      {1, 1, 12345, 1280, 960, 20, 938, 637, 2.384230136871338f, -93, 0, 0, 7},
      // Less, round 4: bonus colours 1 then 4 drawn first, each hole picks one
      {0, 4, 7, 1280, 960, 1, 790, 500, 2.0167741775512695f, -65, 0, 0, 4},
      {0, 4, 7, 1280, 960, 3, 1072, 750, 2.448763132095337f, -44, 0, 0, 1},
      // More, round 6 on 16:9: holes 5, 20 and 28 drift, their neighbours do not
      {2, 6, 987654321, 1600, 900, 1, 123, 429, 2.219374656677246f, -37, 0, 0, 1},
      {2, 6, 987654321, 1600, 900, 5, 800, 299, 2.050980806350708f, -37, 0.8300114870071411f, 0.19135737419128418f, 1},
      {2, 6, 987654321, 1600, 900, 7, 279, 675, 2.4575202465057373f, -135, 0, 0, 1},
      {2, 6, 987654321, 1600, 900, 20, 1496, 432, 2.174201726913452f, -149, 2.4344894886016846f, -0.4254993796348572f,
       4},
      {2, 6, 987654321, 1600, 900, 28, 244, 570, 2.447023391723633f, -107, -2.9946258068084717f, 1.1081665754318237f,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " round " << c.round << " hole " << c.hole);
    GameMode = c.mode;
    VScrw = c.w;
    VScrh = c.h;
    NewGroup(c.round, c.seed);
    const auto got = holes.ToVector();
    ASSERT_GE(static_cast<int>(got.size()), c.hole);
    const le& h = *got[c.hole - 1];
    EXPECT_EQ(h.x, c.x);
    EXPECT_EQ(h.y, c.y);
    EXPECT_EQ(h.vorr, c.vorr);
    EXPECT_EQ(h.size, c.vorr * 16);
    EXPECT_EQ(h.pull, c.vorr * 64);
    EXPECT_EQ(h.show, c.show);
    EXPECT_EQ(h.gx, c.gx);
    EXPECT_EQ(h.gy, c.gy);
    EXPECT_EQ(h.c, c.c);
  }
}

// Over many seeds and sizes: every hole within its bounds, and the generator
// stepped exactly as often as the rules draw (a real is two steps).
TEST_F(LevelTest, LayoutRulesHoldAcrossSeedsAndSizes) {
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
          EXPECT_EQ(NewGroup(round, seed), 0);
          EXPECT_EQ(didbonus, 0);
          const auto got = holes.ToVector();
          int reals = 0;
          for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "hole " << i + 1);
            const le& h = *got[i];
            EXPECT_EQ(h.t, 1);
            EXPECT_EQ(h.dead, 0);
            EXPECT_GE(h.x, 100);
            EXPECT_LE(h.x, sz.w - 100);
            EXPECT_GE(h.y, 100);
            EXPECT_LE(h.y, sz.h - 100);
            EXPECT_GE(h.vorr, 2.0f);
            EXPECT_LT(h.vorr, 2.5f);
            EXPECT_EQ(h.size, h.vorr * 16);
            EXPECT_EQ(h.pull, h.vorr * 64);
            EXPECT_EQ((-h.show - 30) % 7, 0);
            EXPECT_GE(h.show, -170);
            EXPECT_LE(h.show, -37);
            EXPECT_TRUE(IsPlayColour(h.c));
            reals += 4;
            if (round > 4) ++reals;
            if (h.gx != 0 || h.gy != 0) {
              ++drifting;
              reals += 2;
              EXPECT_GT(round, 4);
              EXPECT_LE(std::abs(h.gx), 3.0f);
              EXPECT_LE(std::abs(h.gy), 3.0f);
            }
          }
          if (round % 4 == 0) continue;  // the bonus colours take a varying number of draws
          ParkMiller pm;
          pm.Seed(static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + 91u * round * round));
          for (int i = 0; i < 2 * reals; ++i) pm.Step();
          EXPECT_EQ(RndSeed(), pm.state);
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

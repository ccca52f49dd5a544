// Capture, scoring, combos and bursts with hand-placed holes and balls.
#include <cmath>

#include "parkmiller.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/text.h"
#include "playfield.h"

namespace {

using CaptureTest = Playfield;

TEST_F(CaptureTest, FiredBallInHoleOfOtherColourScoresEveryFrame) {
  auto h = AddHole(500, 500, 4, 32);
  auto bl = AddBall(510, 500, 1, 1);
  HolesPass(gs);
  EXPECT_EQ(bl->combo, 2);
  EXPECT_EQ(score, 4);
  EXPECT_FLOAT_EQ(h->size, 32 - 0.95f);
  EXPECT_FLOAT_EQ(h->vorr, 2.0f - 0.035f);
  EXPECT_EQ(CountList(balls), 1);
  ASSERT_EQ(CountList(scoreget), 1);
  EXPECT_EQ(scoreget.First()->n, 4);
  EXPECT_EQ(scoreget.First()->x, 510);
  EXPECT_EQ(scoreget.First()->r, 255);  // the ball's red, not the hole's green
  EXPECT_EQ(scoreget.First()->g, 80);
  bl->x = 510.9f;  // a second frame pays with the raised combo
  bl->gx = bl->gy = 0;
  HolesPass(gs);
  EXPECT_EQ(bl->combo, 3);
  EXPECT_EQ(score, 4 + 6);
  EXPECT_EQ(scoreget.Last()->x, 510);
  EXPECT_EQ(h->dead, 0);
}

TEST_F(CaptureTest, BurstBallInHoleOfOtherColourOnlyShrinksIt) {
  auto h = AddHole(500, 500, 4, 32);
  auto bl = AddBall(505, 500, 1, 0, 11);
  HolesPass(gs);
  EXPECT_EQ(bl->combo, 11);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(CountList(scoreget), 0);
  EXPECT_FLOAT_EQ(h->size, 32 - 0.03f);
  EXPECT_FLOAT_EQ(h->vorr, 2.0f - 0.007f);
}

TEST_F(CaptureTest, PullNeverDropsBelowTheFloor) {
  auto h = AddHole(500, 500, 4, 32);
  h->vorr = 0.11f;
  AddBall(505, 500, 1, 1);
  HolesPass(gs);
  EXPECT_FLOAT_EQ(h->vorr, 0.1f);
}

TEST_F(CaptureTest, OwnColourCapturesAndBurstsIntoTwenty) {
  auto h = AddHole(400, 300, 1, 32);
  AddBall(410, 300, 1, 1);
  SeedRnd(777);
  HolesPass(gs);
  EXPECT_EQ(score, 55);  // combo 11 x 5
  EXPECT_EQ(h->dead, 1);
  EXPECT_EQ(CountList(holes), 1);  // size 32 stays, dead, until it has shrunk
  const auto ring = balls.ToVector();
  ASSERT_EQ(ring.size(), 20u);
  for (size_t i = 0; i < ring.size(); ++i) {
    const ll& r = *ring[i];
    const int k = 20 - static_cast<int>(i);  // the last made stands first
    const double a = k * 18.0;
    EXPECT_EQ(r.c, 1);
    EXPECT_EQ(r.th, 0);
    EXPECT_EQ(r.combo, 11);
    EXPECT_FLOAT_EQ(r.alp, 0.5f);
    EXPECT_FLOAT_EQ(r.maxspeed, 6.0f);
    EXPECT_NEAR(r.x, 400 + std::sin(a * M_PI / 180) * 32, 1e-3);
    EXPECT_NEAR(r.y, 300 - std::cos(a * M_PI / 180) * 32, 1e-3);
    EXPECT_NEAR(r.gx, std::sin(a * M_PI / 180) * 2.5, 1e-5);
    EXPECT_NEAR(r.gy, -std::cos(a * M_PI / 180) * 2.5, 1e-5);
  }
  EXPECT_NEAR(ring[0]->x, 400, 1e-3);  // straight above the centre
  EXPECT_NEAR(ring[0]->y, 268, 1e-3);
  // the burst draws pan, rate, sound number and a second rate: four reals
  ParkMiller pm;
  pm.Seed(777);
  for (int i = 0; i < 8; ++i) pm.Step();
  EXPECT_EQ(RndSeed(), pm.state);
}

TEST_F(CaptureTest, ChainLinkPaysWithTheCarriedCombo) {
  AddHole(300, 300, 1, 32);
  // a small red hole just beyond the top of the first ring
  auto second = AddHole(300, 258, 1, 8.6f);
  AddBall(305, 300, 1, 1);
  HolesPass(gs);
  EXPECT_EQ(score, 55 + 105);
  EXPECT_EQ(second->dead, 1);
  // the second ring goes in front of the first and carries 21
  const auto all = balls.ToVector();
  ASSERT_EQ(all.size(), 20u + 19u);
  EXPECT_EQ(all.front()->combo, 21);
  EXPECT_EQ(all.back()->combo, 11);
}

TEST_F(CaptureTest, LaterHoleInListCatchesRingInTheSameFrameEarlierOneNot) {
  auto early = AddHole(300, 258, 1, 8.6f);  // before the bursting hole in the list
  AddHole(300, 300, 1, 32);
  AddBall(305, 300, 1, 1);
  HolesPass(gs);
  EXPECT_EQ(score, 55);
  EXPECT_EQ(early->dead, 0);
  EXPECT_EQ(CountList(balls), 20);
}

TEST_F(CaptureTest, AppearingHoleCapturesDeadHoleIsInert) {
  auto appearing = AddHole(300, 300, 5, 32, -100);
  AddBall(300, 300, 5, 1);
  HolesPass(gs);
  EXPECT_EQ(score, 55);
  EXPECT_EQ(appearing->dead, 1);

  ClearList(holes);
  ClearList(balls);
  score = 0;
  auto dead = AddHole(600, 600, 7, 32);
  dead->dead = 1;
  auto bl = AddBall(600, 600, 7, 1);
  auto other = AddBall(603, 600, 1, 1);
  HolesPass(gs);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(CountList(balls), 2);  // neither is taken
  EXPECT_EQ(bl->combo, 1);
  EXPECT_EQ(other->combo, 1);
  EXPECT_FLOAT_EQ(dead->size, 30);  // only the dying shrink
  EXPECT_FLOAT_EQ(dead->vorr, 2.0f - 0.2f);
}

TEST_F(CaptureTest, CaptureRadiusNeverBelowTwelve) {
  auto h = AddHole(300, 300, 1, 8.2f);  // 1.4 x 8.2 = 11.48, raised to 12
  AddBall(311.9f, 300, 1, 1);
  HolesPass(gs);
  EXPECT_EQ(score, 55);
  EXPECT_EQ(h->dead, 1);
}

TEST_F(CaptureTest, ShrunkBelowEightBurstsIntoTenAndGoes) {
  AddHole(300, 300, 4, 8.5f);
  AddBall(302, 300, 1, 1, 6);
  HolesPass(gs);
  EXPECT_EQ(score, 14);  // combo 7 x 2
  EXPECT_EQ(CountList(holes), 0);
  const auto all = balls.ToVector();
  ASSERT_EQ(all.size(), 11u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(all[i]->combo, 7);
    EXPECT_EQ(all[i]->c, 4);
  }
  EXPECT_EQ(all[10]->th, 1);  // the fired ball stays behind the ring
}

TEST_F(CaptureTest, OnlyBurstBallsInsideGiveARingWithComboOne) {
  AddHole(300, 300, 4, 8.01f);
  AddBall(301, 300, 1, 0, 40);
  HolesPass(gs);
  EXPECT_EQ(CountList(holes), 0);
  ASSERT_EQ(CountList(balls), 11);
  EXPECT_EQ(balls.First()->combo, 1);
}

TEST_F(CaptureTest, TwoOwnColourBallsOneBurstWithTheLatersCombo) {
  AddHole(300, 300, 5, 32);
  AddBall(301, 300, 5, 1, 4);
  AddBall(299, 301, 5, 0, 21);
  HolesPass(gs);
  EXPECT_EQ(score, 5 * 14 + 5 * 31);
  const auto all = balls.ToVector();
  ASSERT_EQ(all.size(), 20u);
  for (const auto& bl : all) EXPECT_EQ(bl->combo, 31);
}

TEST_F(CaptureTest, CarryIsTheLastScorerInBallOrder) {
  AddHole(300, 300, 1, 32);
  AddBall(301, 300, 1, 1);      // own colour: 11
  AddBall(302, 300, 4, 1, 30);  // other colour after it: 31
  HolesPass(gs);
  EXPECT_EQ(score, 55 + 62);
  EXPECT_EQ(balls.First()->combo, 31);
  EXPECT_EQ(CountList(balls), 20 + 1);
}

TEST_F(CaptureTest, DeadHoleLeavesAfterItsShrinkFrames) {
  struct Case {
    float size;
    int frames;
  };
  for (const Case c : {Case{32, 13}, Case{38, 16}}) {
    ClearList(holes);
    ClearList(balls);
    auto h = AddHole(600, 500, 5, c.size);
    AddBall(600, 500, 5, 1);
    HolesPass(gs);
    ASSERT_EQ(h->dead, 1);
    int frames = 0;
    while (CountList(holes) > 0 && frames < 100) {
      HolesPass(gs);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << "size " << c.size;
  }
}

TEST_F(CaptureTest, PullTowardsCentreAndCapPerAxis) {
  auto h = AddHole(500, 500, 4, 32);
  // on the centre: ATan2(0, 0) is 0, so pulled towards negative x at full strength
  auto centre = AddBall(500, 500, 1, 0);
  // beyond the reach: not pulled, but capped
  auto far = AddBall(900, 900, 1, 0);
  far->gx = 10;
  far->gy = -7;
  HolesPass(gs);
  EXPECT_NEAR(centre->gx, -2.0, 1e-6);
  EXPECT_NEAR(centre->gy, 0.0, 1e-6);
  EXPECT_FLOAT_EQ(far->gx, 6.0f);
  EXPECT_FLOAT_EQ(far->gy, -6.6f);
  EXPECT_FLOAT_EQ(far->maxspeed, 6.0f + 0.6f + 0.6f);
  (void)h;
}

TEST_F(CaptureTest, SameColourPullsNineEighths) {
  AddHole(500, 500, 4, 32);
  auto same = AddBall(564, 500, 4, 0);  // halfway out of the reach of 128
  HolesPass(gs);
  EXPECT_NEAR(same->gx, -2.0 * 0.5 * 9 / 8, 1e-5);
}

TEST_F(CaptureTest, DriftingHoleTurnsBackAtTheMargin) {
  auto h = AddHole(52, 500, 4, 32);
  h->gx = -3;
  h->gy = 1;
  HolesPass(gs);
  EXPECT_FLOAT_EQ(h->x, 49);
  EXPECT_FLOAT_EQ(h->gx, 3);
  EXPECT_FLOAT_EQ(h->gy, 1);
  HolesPass(gs);
  EXPECT_FLOAT_EQ(h->x, 52);
}

TEST_F(CaptureTest, AppearingHoleClearsReadyAndGrowsIn) {
  auto h = AddHole(500, 500, 4, 32, -24);
  gs.ready = 1;
  HolesPass(gs);  // show -23: scale floored, not drawn
  EXPECT_EQ(h->show, -23);
  EXPECT_EQ(gs.ready, 0);
  EXPECT_EQ(CountImageDraws(hole), 0);
  HolesPass(gs);  // show -22: drawn at 0.06
  EXPECT_EQ(CountImageDraws(hole), 1);
  bool found = false;
  for (const auto& d : headless::CurrentDraws())
    if (d.kind == headless::DrawKind::Image && d.image == hole) {
      EXPECT_NEAR(d.scaleX, 0.06, 1e-6);
      found = true;
    }
  EXPECT_TRUE(found);
  GlowPass();
  EXPECT_EQ(CountImageDraws(holeglow), 1);
  float sx = 0, sy = 0;
  GetScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);  // the glow pass leaves scale 1
}

}  // namespace

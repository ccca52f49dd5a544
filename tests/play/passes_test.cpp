// Star field, balls and trails: lifetimes, particles and the budget spill.
#include <vector>

#include "parkmiller.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "playfield.h"

namespace {

using PassesTest = Playfield;

// Four reals for each of 100 stars, drawn in the order x, y, r, rg. The model makes the same calls
// in step, so a reordered or extra draw breaks the values or the final state. Positions run 50
// beyond each screen edge, and depth uses no random number: it climbs by 0.015 from 0.315 to about
// 1.8.
TEST_F(PassesTest, StarFieldTakesFourHundredRealsInDepthOrder) {
  SeedRnd(2024);
  MakeStars();
  ParkMiller pm;
  pm.Seed(2024);
  const auto all = stars.ToVector();
  ASSERT_EQ(all.size(), 100u);
  for (const auto& s : all) {
    EXPECT_EQ(s->x, static_cast<float>(pm.Range(-50, 1330)));
    EXPECT_EQ(s->y, static_cast<float>(pm.Range(-50, 1010)));
    EXPECT_EQ(s->r, static_cast<float>(pm.Range(0, 360)));
    EXPECT_EQ(s->rg, static_cast<float>(pm.Range(-3, 3)));
  }
  EXPECT_EQ(RndSeed(), pm.state);
  EXPECT_FLOAT_EQ(all.front()->s, 0.315f);
  EXPECT_NEAR(all.back()->s, 1.7999986, 2e-6);
  for (size_t i = 1; i < all.size(); ++i) EXPECT_GT(all[i]->s, all[i - 1]->s);
}

TEST_F(PassesTest, StarWrapsOnlyBelowMinusFiftyAndKeepsItsTurnInRange) {
  struct Case {
    float x, r, rg;
    bool wraps;
    float rAfter;
  };
  // A star moves left by an eighth of its depth, here 0.0625. The first case lands on -50 exactly
  // and stays; the second reaches -50.0525 and returns at 1330. Turns stay within 360 either way:
  // 359 + 2 = 361 comes back as -359, and -361 as 359.
  const Case cases[] = {
      {-49.9375f, 359, 2, false, -359},  // lands exactly on -50
      {-49.99f, -359, -2, true, 359},
      {10, 100, 1, false, 101},
  };
  for (const Case& c : cases) {
    ClearList(stars);
    auto s = std::make_shared<ar>();
    s->x = c.x;
    s->y = 123;
    s->s = 0.5f;
    s->r = c.r;
    s->rg = c.rg;
    ListAddLast(stars, s);
    StarPass();
    EXPECT_EQ(s->x == 1330.0f, c.wraps) << c.x;
    EXPECT_FLOAT_EQ(s->r, c.rAfter);
    EXPECT_EQ(s->s, 0.5f);
  }
}

TEST_F(PassesTest, StarDrawnAtTruncatedCornerWithDepthAlphaAndScale) {
  auto s = std::make_shared<ar>();
  // The extra eighth cancels the move StarPass makes at depth 1, leaving x at 10.9, which
  // truncates to 10. The y of -0.7 truncates towards zero, giving 0 and not -1.
  s->x = 10.9f + 1.0f / 8;
  s->y = -0.7f;
  s->s = 1.0f;
  ListAddLast(stars, s);
  StarPass();
  // drawimg puts the scaled corner at (10, 0): the centre is half the scaled image on
  bool seen = false;
  for (const auto& d : headless::CurrentDraws())
    if (d.kind == headless::DrawKind::Image && d.image == star) {
      EXPECT_NEAR(d.x, 10 + 64 * 0.1 / 2, 1e-4);
      EXPECT_NEAR(d.y, 0 + 64 * 0.1 / 2, 1e-4);
      EXPECT_NEAR(d.alpha, 0.25, 1e-6);
      EXPECT_NEAR(d.scaleX, 0.1, 1e-6);
      EXPECT_EQ(d.blend, LIGHTBLEND);
      seen = true;
    }
  // Without this flag the test would pass even if no star had been drawn.
  EXPECT_TRUE(seen);
}

TEST_F(PassesTest, StarScaleIsWorkedOutInThirtyTwoBitFloats) {
  // depth x 0.1 with a 32-bit 0.1; a double 0.1 puts every fifth star one step off
  MakeStars();
  StarPass();
  std::vector<headless::DrawRecord> drawn;
  for (const auto& d : headless::CurrentDraws())
    if (d.kind == headless::DrawKind::Image && d.image == star) drawn.push_back(d);
  // The cases below index into this list, so a wrong count has to stop the test here.
  ASSERT_EQ(drawn.size(), 100u);
  struct Case {
    int index;
    float scale;
  };
  const Case cases[] = {
      {0, 0.0315000005f}, {2, 0.0344999991f}, {7, 0.041999992f}, {12, 0.0494999848f}, {99, 0.179999873f},
  };
  // Exact equality is intended, as a tolerance would hide the one-step float differences being
  // tested.
  for (const Case& c : cases) {
    EXPECT_EQ(drawn[c.index].scaleX, c.scale) << "star " << c.index + 1;
    EXPECT_EQ(drawn[c.index].scaleY, c.scale) << "star " << c.index + 1;
  }
}

TEST_F(PassesTest, BallLifetimesAndParticleCounts) {
  struct Case {
    int th;
    int passes;
    int particles;
    float firstParticleAlpha;
  };
  // A ball loses 0.003 alpha a pass: 1 / 0.003 gives 334 passes and 0.5 / 0.003 gives 167. It
  // leaves a particle every second pass starting with the first, so 167 passes make 84. The first
  // particle's alpha is the ball's starting alpha plus 0.2.
  for (const Case c : {Case{1, 334, 167, 1.2f}, Case{0, 167, 84, 0.7f}}) {
    ClearList(balls);
    ClearList(tails);
    auto bl = AddBall(640, 480, 5, c.th);
    int passes = 0;
    int made = 0;
    // The cap of 1000 turns a ball that never expires into a failed count instead of an endless
    // loop. TrailsPass is not called, so no particle fades away and the growth of the list counts
    // those made.
    while (CountList(balls) > 0 && passes < 1000) {
      const int before = CountList(tails);
      BallsPass();
      made += CountList(tails) - before;
      ++passes;
      if (passes == 1) {
        ASSERT_EQ(CountList(tails), 1);
        EXPECT_FLOAT_EQ(tails.First()->alp, c.firstParticleAlpha);
        EXPECT_EQ(tails.First()->x, 644.0f);
      }
    }
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(made, c.particles);
  }
}

TEST_F(PassesTest, NoParticleOnOrOutsideTheMargin) {
  struct Case {
    float x, y;
    bool particle;
  };
  // The margin is 40 beyond the screen, so x must lie strictly between -40 and 1320 and y below
  // 1000. A ball outside it stays in the list; it just leaves no particle.
  const Case cases[] = {
      {-40, 100, false}, {-39.5f, 100, true}, {1320, 100, false}, {100, 1000, false}, {100, 999, true},
  };
  for (const Case& c : cases) {
    ClearList(balls);
    ClearList(tails);
    AddBall(c.x, c.y, 1, 1);
    BallsPass();
    EXPECT_EQ(CountList(tails), c.particle ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(CountList(balls), 1);
  }
}

TEST_F(PassesTest, ParticleHeadingAndStep) {
  auto bl = AddBall(300, 300, 1, 1);
  bl->gx = 3;
  bl->gy = 0;  // moving right: heading 90
  BallsPass();
  ASSERT_EQ(CountList(tails), 1);
  auto p = tails.First();
  EXPECT_NEAR(p->ang, 90, 1e-5);
  EXPECT_NEAR(p->gx, 0.5, 1e-6);
  EXPECT_NEAR(p->gy, 0, 1e-6);
  // The ball moves from 300 to 303 before the particle is placed, hence 307.
  EXPECT_FLOAT_EQ(p->x, 307);  // the moved ball + 4
  EXPECT_FLOAT_EQ(p->y, 304);
  TrailsPass();  // one unit along the heading
  // The particle travels 1 although its gx is 0.5, so a pass does not simply add gx to x.
  EXPECT_FLOAT_EQ(p->x, 308);
  EXPECT_NEAR(p->y, 304, 1e-4);
}

TEST_F(PassesTest, ParticleLifetimes) {
  struct Case {
    float alp;
    int passes;
  };
  // Particles lose 0.0025 alpha a pass: 1.2 / 0.0025 is 480. For 0.7 the quotient is 280 but 281
  // passes are expected, so the count is sensitive to float rounding, and reordering the fade
  // arithmetic can shift it by one.
  for (const Case c : {Case{1.2f, 480}, Case{0.7f, 281}}) {
    ClearList(tails);
    auto p = std::make_shared<il>();
    p->x = p->y = 500;
    p->c = 4;
    p->alp = c.alp;
    ListAddLast(tails, p);
    int passes = 0;
    while (CountList(tails) > 0 && passes < 1000) {
      TrailsPass();
      ++passes;
    }
    EXPECT_EQ(passes, c.passes) << c.alp;
  }
}

TEST_F(PassesTest, ParticleBudgetSpill) {
  struct Case {
    int count1, count2, count3;
    int kind;  // 0 not drawn
  };
  // Each kind stops 75 short of its DrawMax: 925 of 1000, 425 of 500 and 175 of 250 are the last
  // counts with room. A full kind 2 sends the particle to kind 3 even when kind 1 is empty, and a
  // full kind 3 suppresses it altogether.
  const Case cases[] = {
      {0, 0, 0, 1},     {925, 0, 0, 1}, {926, 0, 0, 2}, {926, 425, 0, 2},
      {926, 426, 0, 3}, {0, 426, 0, 3}, {0, 0, 176, 0}, {999, 499, 175, 3},
  };
  for (const Case& c : cases) {
    ClearList(tails);
    auto p = std::make_shared<il>();
    p->x = p->y = 500;
    p->c = 4;
    p->alp = 0.5f;
    ListAddLast(tails, p);
    DrawCount[1] = c.count1;
    DrawCount[2] = c.count2;
    DrawCount[3] = c.count3;
    TrailsPass();
    // The counters were preset, so only their growth tells which kind was used; slot 0 is padding
    // that lets the index equal the kind.
    const int grown[4] = {0, DrawCount[1] - c.count1, DrawCount[2] - c.count2, DrawCount[3] - c.count3};
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(grown[k], k == c.kind ? 1 : 0)
          << "counts " << c.count1 << "/" << c.count2 << "/" << c.count3 << " kind " << k;
  }
}

TEST_F(PassesTest, BallLayersDrawnUnderLastShooterRotation) {
  // BallsPass sets no rotation of its own, so 33 must still be in force for both layers.
  SetRotation(33);
  auto bl = AddBall(300, 300, 7, 1);
  BallsPass();
  int layers = 0;
  for (const auto& d : headless::CurrentDraws()) {
    if (d.kind != headless::DrawKind::Image) continue;
    EXPECT_TRUE(d.image == ball2 || d.image == ball);
    if (layers == 0) {
      EXPECT_EQ(d.image, ball2);
    }
    // The fade comes before the drawing, so the first frame already shows 1 - 0.003.
    EXPECT_NEAR(d.alpha, 0.997, 1e-6);
    EXPECT_NEAR(d.rotation, 33, 1e-6);
    ++layers;
  }
  EXPECT_EQ(layers, 2);
  (void)bl;
}

}  // namespace

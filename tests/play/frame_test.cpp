// Game set-up and the order of the passes within one frame.
#include <string>

#include "framework/frame.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "playfield.h"
#include "shell/shell.h"

namespace {

using FrameTest = Playfield;

// Old entries and counters are planted first, so the test fails if GameSetup adds to the lists
// instead of emptying them. Three shooters left in place, for example, would make the final count
// seven rather than four.
TEST_F(FrameTest, SetUpEmptiesTheListsAndMakesShootersAndRoundOne) {
  for (int i = 0; i < 3; ++i) {
    AddBall(10, 10, 1, 1);
    ListAddLast(tails, std::make_shared<il>());
    ListAddLast(shooters, std::make_shared<ter>());
  }
  score = 999;
  Mybadges = 5;
  MyBest[7] = 3;
  // The layout seed comes from the clock, so a fixed clock makes the round repeatable.
  headless::SetClock(8080);
  GameSetup(gs);
  EXPECT_EQ(CountList(balls), 0);
  EXPECT_EQ(CountList(tails), 0);
  EXPECT_EQ(CountList(stars), 100);
  EXPECT_EQ(CountList(holes), 20);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(Mybadges, 0);
  EXPECT_EQ(MyBest[7], 0);
  EXPECT_EQ(gs.shots, 10);
  EXPECT_EQ(gs.lives, 3);
  EXPECT_EQ(gs.round, 1);
  EXPECT_EQ(gs.roundshots, 10);
  EXPECT_EQ(gs.endcode, 0);
  const auto s = shooters.ToVector();
  ASSERT_EQ(s.size(), 4u);
  // Each row is colour, x, y. The shooters sit 40 in from the edges of the 1280 x 960 screen,
  // hence 1240 and 920, in the order top left, top right, bottom left, bottom right.
  const float want[4][3] = {{1, 40, 40}, {4, 1240, 40}, {5, 40, 920}, {7, 1240, 920}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[i]->n, i + 1);
    EXPECT_EQ(s[i]->c, static_cast<int>(want[i][0]));
    EXPECT_EQ(s[i]->x, want[i][1]);
    EXPECT_EQ(s[i]->y, want[i][2]);
    EXPECT_EQ(s[i]->ang, 0);
    EXPECT_EQ(s[i]->hold, 3);
  }
  // round 1 is the layout of the clock seed alone
  const auto first = holes.ToVector();
  NewGroup(1, gs.seed);
  const auto again = holes.ToVector();
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->x, again[i]->x);
}

TEST_F(FrameTest, PassesDrawInFrameOrder) {
  headless::SetClock(8080);
  GameSetup(gs);
  // Generated holes start with a negative show, between -170 and -37. Zero is the value AddHole
  // uses by default, so the hole and glow passes have something to draw in this single frame.
  holes.Each([](const std::shared_ptr<le>& h) { h->show = 0; });
  AddBall(600, 600, 4, 1);
  auto p = std::make_shared<il>();
  p->x = p->y = 700;
  p->c = 5;
  p->alp = 1;
  ListAddLast(tails, p);
  gs.capstep = 0.6f;
  ResetFrameworkTables();  // the tables as at load, the lists as placed
  // These follow ResetFrameworkTables so that the reset cannot replace them.
  VScrw = 1280;
  VScrh = 960;
  UseFPS = 60;
  MouseInput = 1;
  InGame = 1;
  GameFrame(gs);
  const auto& draws = headless::LastFrameDraws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.front().kind, headless::DrawKind::Cls);
  // Gives the index of the first matching draw, or -1 when there is none; the loop over the
  // expected order reports that -1 as a pass that drew nothing.
  auto firstOf = [&](auto pred) {
    for (size_t i = 0; i < draws.size(); ++i)
      if (pred(draws[i])) return static_cast<int>(i);
    return -1;
  };
  auto image = [&](int img) {
    return firstOf(
        [img](const headless::DrawRecord& d) { return d.kind == headless::DrawKind::Image && d.image == img; });
  };
  const int order[] = {
      image(star),
      firstOf([](const headless::DrawRecord& d) { return d.kind == headless::DrawKind::Rect; }),
      image(shooter),
      image(hole),
      image(holeglow),
      image(ball2),
      image(ball),
      image(spike),
      firstOf([](const headless::DrawRecord& d) { return d.text == "10 (3) 0000000000"; }),
  };
  // Only the first draw of each kind is compared with the next, so this proves the order in which
  // the passes begin.
  for (size_t i = 0; i < std::size(order); ++i) {
    EXPECT_GE(order[i], 0) << "pass " << i << " drew nothing";
    if (i > 0) {
      EXPECT_LT(order[i - 1], order[i]) << "pass " << i;
    }
  }
  // the glow is additive, the hole sprite alpha-blended
  EXPECT_EQ(draws[image(hole)].blend, ALPHABLEND);
  EXPECT_EQ(draws[image(holeglow)].blend, LIGHTBLEND);
  EXPECT_EQ(draws[image(spike)].blend, LIGHTBLEND);
  EXPECT_EQ(gs.endcode, 0);
}

}  // namespace

// Par, refill, the advance with its cap, the shot bonus, the heads-up line,
// restarts and the messages of an empty quiver.
#include <algorithm>
#include <string>

#include "platform/input.h"
#include "playfield.h"

namespace {

using RoundsTest = Playfield;

// Looks for an exact match among all texts recorded so far, not just those of the last frame, so
// an EXPECT_FALSE on it means something only if the text was not drawn earlier in the test.
bool DrawnText(const std::string& t) {
  const auto& all = headless::AllTexts();
  return std::find(all.begin(), all.end(), t) != all.end();
}

// One half-faded entry on tails is enough for RoundStep and RestartStep to hold back. Neither step
// removes it, so it stays until the test clears the list.
void AddTrail() {
  auto p = std::make_shared<il>();
  p->x = p->y = 300;
  p->c = 1;
  p->alp = 0.5f;
  ListAddLast(tails, p);
}

TEST_F(RoundsTest, ParByDifficultyAndBonusRound) {
  struct Case {
    int mode, round, par;
  };
  // Every fourth round is a bonus round with par 2; otherwise par is 4 plus the mode. Mode 5,
  // outside the range 0 to 2, gets 5 like mode 1.
  const Case cases[] = {{0, 1, 4},  {1, 1, 5}, {2, 1, 6}, {0, 4, 2}, {1, 8, 2},
                        {2, 12, 2}, {2, 7, 6}, {1, 5, 5}, {5, 2, 5}};
  for (const Case& c : cases) {
    GameMode = c.mode;
    EXPECT_EQ(RoundPar(c.round), c.par) << c.mode << "/" << c.round;
  }
}

TEST_F(RoundsTest, RefillTable) {
  struct Case {
    int par, used, refill;
  };
  // The refill is par plus two for each shot saved: par 5 with 2 used gives 5 + 2 * 3 = 11. Going
  // over par costs nothing, so 8 used still gives 5.
  const Case cases[] = {{5, 2, 11}, {5, 5, 5}, {5, 8, 5},  {5, 4, 7}, {2, 1, 4},
                        {2, 2, 2},  {2, 0, 6}, {4, 0, 12}, {6, 10, 6}};
  for (const Case& c : cases) EXPECT_EQ(RoundRefill(c.par, c.used), c.refill) << c.par << "/" << c.used;
}

TEST_F(RoundsTest, AdvanceAddsRefillThenCapsAtFifty) {
  struct Case {
    int shots, roundshots, nextShots;
  };
  // par 5: 45 left of 47 (2 used) earns 11 -> capped; 7 of 10 earns 9 -> 16
  const Case cases[] = {{45, 47, 50}, {7, 10, 16}, {0, 8, 5}, {3, 8, 3 + 5}};
  for (const Case& c : cases) {
    gs.round = 1;
    gs.shots = c.shots;
    gs.roundshots = c.roundshots;
    gs.seed = 99;
    // The previous case left round 2 laid out, and a standing hole or trail would hold back the
    // advance.
    ClearList(holes);
    ClearList(tails);
    RoundStep(gs);
    EXPECT_EQ(gs.round, 2);
    EXPECT_EQ(gs.shots, c.nextShots);
    // Shots used are roundshots less shots, so both must start the new round equal.
    EXPECT_EQ(gs.roundshots, c.nextShots);
    EXPECT_EQ(CountList(holes), 28);  // round 2 on "Normal"
  }
}

// The trail keeps the round open while the level screen shows. Seven shots left pay 7 * 100 = 700,
// and didbonus stops the second step from paying again; the advance sets it back to 0 for the next
// round.
TEST_F(RoundsTest, NoAdvanceWhileTrailsRemainAndBonusPaidOnce) {
  gs.round = 3;
  gs.shots = 7;
  gs.roundshots = 10;
  didbonus = 0;
  AddTrail();
  RoundStep(gs);
  EXPECT_EQ(gs.round, 3);
  EXPECT_EQ(score, 700);
  EXPECT_EQ(didbonus, 1);
  RoundStep(gs);
  EXPECT_EQ(score, 700);
  EXPECT_TRUE(DrawnText("Level Complete"));
  EXPECT_TRUE(DrawnText("Shot Bonus"));
  EXPECT_TRUE(DrawnText("700"));
  EXPECT_TRUE(DrawnText("Level took 3 shots (Par : 5)"));
  EXPECT_TRUE(DrawnText("Next level : 9 extra shots"));
  EXPECT_TRUE(DrawnText("2 under par"));
  // the trail fades: the next round begins with 16 and no level screen
  ClearList(tails);
  // Forgets the texts of the first two steps, which would otherwise make the last check fail.
  headless::Reset();
  RoundStep(gs);
  EXPECT_EQ(gs.round, 4);
  EXPECT_EQ(gs.shots, 16);
  EXPECT_EQ(didbonus, 0);
  EXPECT_FALSE(DrawnText("Level Complete"));
}

// Two shots used at par 2 save nothing, so the refill is par alone and the under-par line is left
// out.
TEST_F(RoundsTest, ExactlyParHasNoUnderParLine) {
  gs.round = 4;  // bonus round: par 2
  gs.shots = 8;
  gs.roundshots = 10;
  AddTrail();
  RoundStep(gs);
  EXPECT_TRUE(DrawnText("Level took 2 shots (Par : 2)"));
  EXPECT_TRUE(DrawnText("Next level : 2 extra shots"));
  EXPECT_FALSE(DrawnText("0 under par"));
}

TEST_F(RoundsTest, HeadsUpLineAndRKey) {
  EXPECT_EQ(HudLine(7, 3, 1234), "07 (3) 0000001234");
  EXPECT_EQ(HudLine(0, 0, 0), "00 (0) 0000000000");
  // The largest int fills the ten score digits exactly.
  EXPECT_EQ(HudLine(53, 1, 2147483647), "53 (1) 2147483647");
  gs.shots = 7;
  score = 1234;
  headless::PressKey(KEY_R);
  HeadsUp(gs);
  EXPECT_TRUE(DrawnText("07 (3) 0000001234"));  // the old count, then emptied
  EXPECT_EQ(gs.shots, 0);
  headless::ReleaseKey(KEY_R);
}

TEST_F(RoundsTest, RestartWaitsForTrailsAndRThenAddsOneShot) {
  NewGroup(1, 5);
  gs.round = 1;
  gs.seed = 5;
  gs.shots = 0;
  gs.roundshots = 50;
  gs.lives = 2;
  AddTrail();
  RestartStep(gs);
  EXPECT_EQ(gs.lives, 2);
  EXPECT_TRUE(DrawnText("Too Bad"));
  EXPECT_TRUE(DrawnText("Restarting Round"));
  ClearList(tails);
  // With the trail gone, the held key alone must stop the restart. HeadsUp empties the quiver on
  // R, so fresh shots could be lost at once.
  headless::PressKey(KEY_R);
  RestartStep(gs);
  EXPECT_EQ(gs.lives, 2);
  headless::ReleaseKey(KEY_R);
  // NewGroup used the same round and seed as gs holds, so the rebuild must arrive at this x again.
  const float firstX = holes.First()->x;
  holes.First()->x = -1;  // the rebuild must lay it out again
  RestartStep(gs);
  EXPECT_EQ(gs.lives, 1);
  EXPECT_EQ(gs.shots, 51);  // no cap on a restart
  EXPECT_EQ(gs.roundshots, 51);
  EXPECT_EQ(holes.First()->x, firstX);
  EXPECT_EQ(gs.endcode, 0);
}

// With no lives left the step sets endcode instead of rebuilding, and the restart message is not
// drawn.
TEST_F(RoundsTest, LastFailureEndsTheGame) {
  NewGroup(1, 5);
  gs.shots = 0;
  gs.lives = 0;
  RestartStep(gs);
  EXPECT_EQ(gs.endcode, 1);
  EXPECT_TRUE(DrawnText("Too Bad"));
  EXPECT_FALSE(DrawnText("Restarting Round"));
}

// NewGroup is not called, so no hole is left standing and the empty quiver counts as a success.
TEST_F(RoundsTest, PhewWhenClearedWithTheLastShot) {
  gs.shots = 0;
  gs.lives = 3;
  AddTrail();
  RestartStep(gs);
  EXPECT_TRUE(DrawnText("*Phew*"));
  EXPECT_FALSE(DrawnText("Too Bad"));
  EXPECT_EQ(gs.lives, 3);
}

// Flips and texts are compared as differences, so whatever was recorded before the banner does not
// count. The yellow "Game Over" must be the last draw, which puts it on top of the other copies.
TEST_F(RoundsTest, BannerIsSeventyFiveTextsAndTwoPacedFlips) {
  const int flips = headless::FlipCount();
  const size_t texts = headless::AllTexts().size();
  GameOverBanner();
  EXPECT_EQ(headless::FlipCount() - flips, 2);
  EXPECT_EQ(headless::AllTexts().size() - texts, 75u);
  const auto syncs = headless::FlipSyncs();
  ASSERT_GE(syncs.size(), 2u);
  EXPECT_EQ(syncs[syncs.size() - 1], -1);
  EXPECT_EQ(syncs[syncs.size() - 2], -1);
  const auto& last = headless::LastFrameDraws();
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back().text, "Game Over");
  EXPECT_EQ(last.back().red, 255);
  EXPECT_EQ(last.back().green, 255);
  EXPECT_EQ(last.back().blue, 0);
}

}  // namespace

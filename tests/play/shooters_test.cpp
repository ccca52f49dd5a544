// Selecting, aiming and firing from the corner shooters; the cancel square.
#include <cmath>

#include "framework/frame.h"
#include "platform/input.h"
#include "platform/text.h"
#include "playfield.h"

namespace {

// Runs only the passes that deal with shooters and input, so each test can step the hold, aim and
// fire state frame by frame without the rest of the game loop.
class ShootersTest : public Playfield {
 protected:
  void SetUp() override {
    Playfield::SetUp();
    MakeShooters();
    AddHole(640, 300, 4, 32);  // a field with one hole that has appeared
    gs.ready = 1;
  }
  // Button state lives in the headless platform, outside the fixture, and some tests end with a
  // button still down. Without the releases the next test would start in the middle of a press.
  void TearDown() override {
    headless::ReleaseMouse(1);
    headless::ReleaseMouse(2);
  }
  // The shooter and bookkeeping part of a frame, then the end-of-frame resets.
  void Frame() {
    // The order matters: the cancel square is judged before the shooters act, and the bookkeeping
    // comes after them. The selection has to outlast the button, because the shot is fired on
    // release, so sel is dropped only once holdtick has reached 0.
    TitlePass(gs);
    ShootersPass(gs);
    InputBookkeeping(gs);
    if (!MouseDown(2)) gs.rlatch = 0;
    if (gs.holdtick == 0) gs.sel = 0;
  }
  // Shooters are numbered from 1, as in gs.sel and gs.lasthover; n must lie between 1 and the
  // length of the list.
  std::shared_ptr<ter> Shooter(int n) { return shooters.ToVector()[n - 1]; }
};

// The press point lies 50 right of and 70 below the shooter, about 86 away. At speed 6 that gives
// gx = 6 * 50 / 86.02, about 3.49, and gy about 4.88, so the ball flies down and to the right. An
// angle of 0 points up, hence the negated cosine and the swapped y difference.
TEST_F(ShootersTest, PressAndReleaseFireTowardsThePressPoint) {
  mx = 90;
  my = 110;  // within 92 of shooter 1 at (40, 40)
  headless::PressMouse(1);
  Frame();
  EXPECT_EQ(gs.sel, 1);
  EXPECT_EQ(gs.holdtick, 4);
  EXPECT_EQ(CountList(balls), 0);
  const double want = ATan2(90 - 40, 40 - 110);
  EXPECT_FLOAT_EQ(Shooter(1)->ang, static_cast<float>(want));
  headless::ReleaseMouse(1);
  mx = 1000;  // where the pointer is on release does not matter
  my = 900;
  Frame();
  ASSERT_EQ(CountList(balls), 1);
  const auto bl = balls.First();
  EXPECT_EQ(gs.shots, 9);
  EXPECT_EQ(bl->c, 1);
  EXPECT_EQ(bl->x, 38);
  EXPECT_EQ(bl->y, 38);
  EXPECT_FLOAT_EQ(bl->gx, static_cast<float>(Sin(static_cast<float>(want)) * 6));
  EXPECT_FLOAT_EQ(bl->gy, static_cast<float>(-Cos(static_cast<float>(want)) * 6));
  EXPECT_EQ(bl->th, 1);
  EXPECT_EQ(bl->combo, 1);
  EXPECT_FLOAT_EQ(bl->maxspeed, 8);
  EXPECT_EQ(gs.holdtick, 0);
  EXPECT_EQ(gs.sel, 0);
}

TEST_F(ShootersTest, DistanceOfNinetyTwoIsNotNear) {
  struct Case {
    int x, y;
    int sel;
  };
  // 40 + 92 is exactly 92 away; 40 + 91 is near; (40+65, 40+65) is 91.9 away
  const Case cases[] = {{132, 40, 0}, {131, 40, 1}, {105, 105, 1}, {106, 106, 0}};
  for (const Case& c : cases) {
    // A selection or hold left by the previous case would decide this one.
    gs.sel = 0;
    gs.holdtick = 0;
    mx = c.x;
    my = c.y;
    headless::PressMouse(1);
    Frame();
    EXPECT_EQ(gs.sel, c.sel) << c.x << "," << c.y;
    headless::ReleaseMouse(1);
    gs.holdtick = 0;
    gs.sel = 0;
  }
}

TEST_F(ShootersTest, NoShotWithoutReadyOrShotsButReleaseRetriedWhileTicking) {
  mx = 60;
  my = 60;
  headless::PressMouse(1);
  Frame();
  gs.ready = 0;  // as the holes pass leaves it while a hole still appears
  headless::ReleaseMouse(1);
  Frame();  // release frame: not ready, nothing fires
  EXPECT_EQ(CountList(balls), 0);
  EXPECT_EQ(gs.shots, 10);
  // A held button leaves holdtick at 4 and each frame after the release takes one off. While it is
  // above 0 the release still counts, and since a frame ends with ready set again, the next one
  // can fire.
  EXPECT_EQ(gs.holdtick, 3);
  Frame();  // ready again while holdtick is still above 0: the release fires now
  EXPECT_EQ(CountList(balls), 1);
  EXPECT_EQ(gs.shots, 9);
  gs.shots = 0;
  headless::PressMouse(1);
  Frame();
  headless::ReleaseMouse(1);
  // Five frames run holdtick from 4 down to 0, so a late retry would show up as well.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(CountList(balls), 1);
  EXPECT_EQ(gs.shots, 0);
}

// A right click fires the shooter last hovered, wherever the pointer is now, and does nothing
// while there is none. rlatch blocks further shots for as long as the button stays down.
TEST_F(ShootersTest, RightClickNeedsAHoverAndOnePerPress) {
  mx = 640;
  my = 700;  // far from every shooter
  headless::PressMouse(2);
  Frame();
  EXPECT_EQ(CountList(balls), 0);  // nobody hovered yet
  headless::ReleaseMouse(2);
  mx = 1260;
  my = 50;  // hover shooter 2
  Frame();
  EXPECT_EQ(gs.lasthover, 2);
  mx = 640;
  my = 700;
  headless::PressMouse(2);
  Frame();
  ASSERT_EQ(CountList(balls), 1);
  EXPECT_EQ(balls.First()->c, 4);
  EXPECT_FLOAT_EQ(balls.First()->gx, 0);  // never aimed: straight up
  EXPECT_FLOAT_EQ(balls.First()->gy, -6);
  Frame();
  Frame();
  EXPECT_EQ(CountList(balls), 1);  // still held: no second shot
  headless::ReleaseMouse(2);
  // This frame with the button up clears rlatch; without it the next press would look like the old
  // one still held.
  Frame();
  headless::PressMouse(2);
  Frame();
  EXPECT_EQ(CountList(balls), 2);
}

// The cancel takes ten frames on the square, and dwell then stops counting. Once set, cancel lasts
// until the hold has run out, so the release fires nothing and spends no shot, and the next hold
// starts afresh.
TEST_F(ShootersTest, RestingOnTheCancelSquareCallsOffTheHold) {
  mx = 60;
  my = 60;
  headless::PressMouse(1);
  Frame();
  ASSERT_EQ(gs.sel, 1);
  mx = 640 + 15;
  my = 480 - 15;
  for (int i = 1; i <= 9; ++i) Frame();
  EXPECT_EQ(gs.dwell, 9);
  EXPECT_EQ(gs.cancel, 0);
  Frame();
  EXPECT_EQ(gs.dwell, 10);
  EXPECT_EQ(gs.cancel, 1);
  Frame();
  EXPECT_EQ(gs.dwell, 10);
  mx = 900;  // leaving the square does not undo the cancel
  my = 900;
  headless::ReleaseMouse(1);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(CountList(balls), 0);
  EXPECT_EQ(gs.shots, 10);
  EXPECT_EQ(gs.cancel, 0);
}

TEST_F(ShootersTest, CancelSquareEdges) {
  struct Case {
    int x, y;
    int dwell;
  };
  // The square reaches 15 pixels to either side of its centre at x 640; 16 is already outside. No
  // button needs to be down for dwell to count.
  const Case cases[] = {{640 + 15, 480, 1}, {640 - 15, 480, 1}, {640 + 16, 480, 0}, {640 - 16, 480, 0}};
  for (const Case& c : cases) {
    gs.dwell = 0;
    mx = c.x;
    my = c.y;
    TitlePass(gs);
    EXPECT_EQ(gs.dwell, c.dwell) << c.x;
  }
}

TEST_F(ShootersTest, CancelSquareBrightensWithTheHold) {
  // 0.3 + holdtick / 10 summed in double: 0.7 is the float nearest 0.7
  struct Case {
    int holdtick;
    float alpha;
  };
  const Case cases[] = {{0, 0.3f}, {1, 0.4f}, {2, 0.5f}, {3, 0.6f}, {4, 0.7f}};
  for (const Case& c : cases) {
    gs.holdtick = c.holdtick;
    TitlePass(gs);
    const headless::DrawRecord* square = nullptr;
    // No flip comes between the cases, so squares of earlier cases are still in the list; the last
    // one found belongs to this pass.
    for (const auto& d : headless::CurrentDraws())
      if (d.kind == headless::DrawKind::Rect) square = &d;
    ASSERT_NE(square, nullptr);
    // Exact equality is intended: 0.3f + 0.4f added in float rounds to the next float above 0.7f
    // and would fail here.
    EXPECT_EQ(square->alpha, c.alpha) << "holdtick " << c.holdtick;
    // The corner is the centre (640, 480) less half of the 32 pixel side; for a rectangle x2 and
    // y2 hold width and height.
    EXPECT_EQ(square->x, 624);
    EXPECT_EQ(square->y, 464);
    EXPECT_EQ(square->x2, 32);
    EXPECT_EQ(square->y2, 32);
    EXPECT_EQ(square->red, 100);
    EXPECT_EQ(square->green, 255);
    EXPECT_EQ(square->blue, 100);
  }
}

TEST_F(ShootersTest, RoundTitleOnlyWhileFieldIsQuietAndNotReady) {
  // Round 8 is a multiple of four, so the bonus line follows the round title.
  gs.round = 8;
  gs.ready = 0;
  TitlePass(gs);
  const auto texts = headless::AllTexts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "Round 8");
  EXPECT_EQ(texts.back(), "Bonus Round");
  gs.ready = 1;
  const size_t before = headless::AllTexts().size();
  TitlePass(gs);
  EXPECT_EQ(headless::AllTexts().size(), before);
}

TEST_F(ShootersTest, HoldThatSelectedNothingFiresWhenThePointerComesNearInTime) {
  struct Case {
    int framesAfterRelease;  // frames after the release frame before the pointer comes near
    bool fires;
  };
  // Frames after the release start with holdtick at 4, 3, 2, 1 and 0. After three far frames the
  // near one starts at 1 and still fires; after four it starts at 0 and is too late.
  for (const Case c : {Case{0, true}, Case{3, true}, Case{4, false}}) {
    ClearList(balls);
    gs.shots = 10;
    gs.holdtick = gs.sel = gs.cancel = 0;
    mx = 640;
    my = 700;  // far from every shooter
    headless::PressMouse(1);
    Frame();
    EXPECT_EQ(gs.sel, 0);
    headless::ReleaseMouse(1);
    for (int i = 0; i < c.framesAfterRelease; ++i) Frame();
    mx = 1220;
    my = 900;  // near shooter 4
    Frame();
    EXPECT_EQ(CountList(balls), c.fires ? 1 : 0) << c.framesAfterRelease;
    if (c.fires) {
      EXPECT_EQ(balls.First()->c, 7);
    }
    for (int i = 0; i < 5; ++i) Frame();
  }
}

// The right click fires from the held shooter towards the pointer's present place, 260 right and
// 160 down, and ends the hold. Six more frames outlast holdtick, so the left release would have
// had time to fire a second ball.
TEST_F(ShootersTest, RightClickDuringAHoldFiresAtOnceAndTheReleaseNot) {
  mx = 60;
  my = 60;
  headless::PressMouse(1);
  Frame();
  mx = 300;
  my = 200;
  headless::PressMouse(2);
  Frame();
  ASSERT_EQ(CountList(balls), 1);
  const double want = ATan2(300 - 40, 40 - 200);
  EXPECT_FLOAT_EQ(balls.First()->gx, static_cast<float>(Sin(static_cast<float>(want)) * 6));
  headless::ReleaseMouse(2);
  headless::ReleaseMouse(1);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(CountList(balls), 1);
  EXPECT_EQ(gs.shots, 9);
}

TEST_F(ShootersTest, PointerOnCentreOfAimedShooterAimsUp) {
  mx = 40;
  my = 40;
  // Starting from 45 shows that the angle is really written: both differences are 0, and ATan2(0,
  // 0) gives 0, which is straight up.
  Shooter(1)->ang = 45;
  headless::PressMouse(1);
  Frame();
  EXPECT_EQ(Shooter(1)->ang, 0);
}

}  // namespace

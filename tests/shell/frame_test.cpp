// The per-frame service on the virtual clock.
#include "framework/framework.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/image.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshState();
    tree.UseAsFolders();
    DefaultControls();
    DefaultSettings();
    AuxDrivers = {"Null"};
    Graphics(800, 600, 0, 60, 0);
    SetVirtualResolution(1280, 960);
    AutoMidHandle(true);
    CommonIconsF = LoadAnimImage(tree.Files() + "Common/icons.png", 16, 16, 0, 64, 3);
    LastFrame = MilliSecs();
  }
  TempTree tree;
};

TEST_F(Frame, PacesAtLeast15msBetweenFrameEnds) {
  const int work[] = {0, 3, 10, 14, 15, 16, 30, 0, 1, 40, 0};
  for (int w : work) {
    const int before = LastFrame;
    headless::AdvanceClock(w);
    fps(60, 1, 1);
    const int gap = LastFrame - before;
    const int expected = std::max(15, w + 1);  // the 1 ms sleep happens even when late
    EXPECT_GE(gap, expected) << "work " << w;
    EXPECT_LE(gap, expected + 1) << "work " << w;
  }
}

TEST_F(Frame, FramesPerSecSmoothing) {
  // 16 ms frames: the caller's 15 ms of work plus the service's one sleep.
  const int rising[] = {20, 34, 43, 49, 53, 56, 58, 59, 60, 60, 60};
  for (int expected : rising) {
    headless::AdvanceClock(15);
    fps(60, 1, 1);
    EXPECT_EQ(Frametook, 16);
    EXPECT_EQ(FramesPerSec, expected);
  }
  frameavg = 100;
  const int falling[] = {87, 78, 72, 68, 66, 64, 63, 62, 62};
  for (int expected : falling) {
    headless::AdvanceClock(15);
    fps(60, 1, 1);
    EXPECT_EQ(FramesPerSec, expected);
  }
  frameavg = 0;
  headless::AdvanceClock(40);
  fps(60, 1, 1);
  EXPECT_EQ(Frametook, 41);
  EXPECT_EQ(FramesPerSec, 8);  // (1000 / 41) / 3
}

TEST_F(Frame, SurvivesTheClockJumpingBack) {
  headless::SetClock(2000000000);
  LastFrame = MilliSecs();
  fps(60, 1, 1);
  headless::SetClock(5);  // wrapped round
  fps(60, 1, 1);
  fps(60, 1, 1);
  EXPECT_GE(FramesPerSec, 0);
  EXPECT_LT(LastFrame, 1000);
}

TEST_F(Frame, FrameSkipFlipsEverySecondCall) {
  for (int skip : {0, 1}) {
    Options[7] = skip;
    SkipDraw = 0;
    const int flipsBefore = headless::FlipCount();
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
      seen.push_back(SkipDraw);
      fps(60, 1, 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(headless::FlipCount() - flipsBefore, skip ? 5 : 10);
    EXPECT_EQ(SkipDraw, 0);
  }
}

TEST_F(Frame, ScreenshotKeyWaitsForADrawnFrame) {
  headless::SetCalendar("05 Mar 2010", "21:07:45");
  Options[7] = 1;
  SkipDraw = 1;  // the next call is not drawn
  headless::PressKey(122);
  fps(60, 1, 1);
  EXPECT_EQ(comments.Count(), 0);
  fps(60, 1, 1);
  ASSERT_EQ(comments.Count(), 1);
  EXPECT_EQ(comments.First()->txt, "Saved Screenshot");
  EXPECT_TRUE(Exists(tree.Files() + "Vorrel Skorp (Screenshot_05 Mar 2010_210745).png"));
  fps(60, 1, 1);
  fps(60, 1, 1);
  EXPECT_EQ(comments.Count(), 1);  // one press, one picture
}

TEST_F(Frame, TabTogglesTheOverlayAndSavesEachTime) {
  for (int expected : {1, 0}) {
    std::filesystem::remove(tree.Files() + "Setup.ini");
    headless::PressKey(9);
    headless::ReleaseKey(9);
    fps(60, 1, 0);
    EXPECT_EQ(OptionScreen, expected);
    EXPECT_TRUE(Exists(tree.Files() + "Setup.ini"));
    EXPECT_FALSE(Exists(tree.Game() + "Setup.ini"));
  }
}

bool PointerDrawn() {
  for (const auto& d : headless::LastFrameDraws())
    if (d.kind == headless::DrawKind::Image && d.image == CommonIconsF && d.frame == 63) return true;
  return false;
}

TEST_F(Frame, PointerImageFollowsTheFlagOrTheOverlay) {
  headless::MovePointer(400, 300);
  fps(60, 1, 1);
  EXPECT_TRUE(PointerDrawn());
  fps(60, 0, 0);
  EXPECT_FALSE(PointerDrawn());
  OptionScreen = 1;
  fps(60, 0, 0);
  EXPECT_TRUE(PointerDrawn());
  EXPECT_EQ(mx, 640);
  EXPECT_EQ(my, 480);
}

TEST_F(Frame, DiagnosticsOverlayOnF12) {
  DebugMode = 1;
  fps(60, 1, 1);
  EXPECT_TRUE(LastFrameHasText("Hit F12 to remove this"));
  EXPECT_TRUE(LastFrameHasText("Drawn Images : 0/50000"));
  headless::PressKey(123);
  fps(60, 1, 1);
  EXPECT_EQ(DebugMode, 0);
  EXPECT_FALSE(LastFrameHasText("Hit F12 to remove this"));
}

TEST_F(Frame, EscOutsideAGameNeverPauses) {
  std::vector<int> states;
  headless::OnFlip([&](int) { states.push_back(InGame); });
  headless::PressKey(27);
  // were a pause menu open, this would let it go on and end
  headless::AtTime(MilliSecs() + 200, [] { headless::ReleaseKey(27); });
  headless::AtTime(MilliSecs() + 400, [] { headless::PressKey(27); });
  headless::AtTime(MilliSecs() + 600, [] { headless::ReleaseKey(27); });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fps(60, 1, 1), 0);
  for (int s : states) EXPECT_EQ(s, 0);
  EXPECT_EQ(InGame, 0);
}

TEST_F(Frame, EscInAGamePausesAndMovesTheGameClock) {
  InGame = 1;
  GameStart = 777;
  std::vector<int> states;
  headless::OnFlip([&](int) { states.push_back(InGame); });
  const int start = MilliSecs();
  headless::PressKey(27);
  headless::AtTime(start + 100, [] { headless::ReleaseKey(27); });
  headless::AtTime(start + 5000, [] { headless::PressKey(27); });
  headless::AtTime(start + 5100, [] { headless::ReleaseKey(27); });
  const int before = MilliSecs();
  const int result = fps(60, 0, 1);
  const int after = MilliSecs();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(InGame, 1);
  const int moved = GameStart - 777;
  EXPECT_GE(moved, 5000);
  EXPECT_LE(moved, after - before);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), 2);  // the pause menu's own frames
  // undrawn frames do not pause: Esc is only looked at on drawn ones
  Options[7] = 1;
  SkipDraw = 1;
  headless::PressKey(27);
  EXPECT_EQ(fps(60, 0, 1), 0);
  EXPECT_EQ(InGame, 1);
  headless::ReleaseKey(27);
}

struct EndCase {
  const char* name;
  std::vector<int> keys;
  bool close;
  bool ends;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class FrameEnd : public Frame, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FrameEnd, AltF4AndCloseRequest) {
  const auto& c = GetParam();
  for (int k : c.keys) headless::PressKey(k);
  if (c.close) headless::RequestClose();
  const int flipsBefore = headless::FlipCount();
  bool ended = false;
  headless::OnFlip([&](int frame) {
    if (LastFrameHasText("Thanks for Playing"))
      headless::AtFrame(frame, [] { headless::PressKey(65); });
  });
  try {
    fps(60, 1, 1);
  } catch (const headless::ProgramEnded& e) {
    ended = true;
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(ended, c.ends);
  if (c.ends) {
    // the frame was shown, then the exit screen
    const auto syncs = headless::FlipSyncs();
    ASSERT_EQ(headless::FlipCount() - flipsBefore, 2);
    EXPECT_EQ(syncs[syncs.size() - 2], 0);
    EXPECT_EQ(syncs.back(), -1);
    EXPECT_TRUE(Exists(tree.Files() + "Setup.ini"));
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, FrameEnd,
                         ::testing::Values(EndCase{"LeftAltF4", {164, 115}, false, true},
                                           EndCase{"RightAltF4", {165, 115}, false, true},
                                           EndCase{"CloseRequest", {}, true, true},
                                           EndCase{"F4Alone", {115}, false, false},
                                           EndCase{"AltAlone", {164}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The per-frame service on the virtual clock.
#include <functional>

#include "framework/frame.h"
#include "framework/framework.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/font.h"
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

// A clock that jumps back (a long uptime) or wraps past its largest value:
// the frame across the jump ends within a frame period, the frames after it
// are paced as before, and the rate shown stays a rate.
TEST_F(Frame, ClockJumpingBackEndsTheWaitWithinAFramePeriod) {
  struct Case {
    const char* name;
    int before;  // clock while the frames before run
    int jumpTo;  // clock after the jump; 0 lets it run on past 2^31 - 1
  } cases[] = {{"jump back", 2000000000, 5}, {"32-bit wrap", 2147483647 - 20, 0}};
  for (const auto& c : cases) {
    headless::SetClock(c.before);
    LastFrame = MilliSecs();
    frameavg = 0;
    for (int i = 0; i < 3; ++i) fps(60, 1, 1);
    const int rate = FramesPerSec;
    ASSERT_GT(rate, 0) << c.name;
    if (c.jumpTo) headless::SetClock(c.jumpTo);
    else headless::AdvanceClock(21);  // now past the largest value
    const int at = headless::ClockNow();
    fps(60, 1, 1);
    const int took = static_cast<int>(static_cast<unsigned>(headless::ClockNow()) - static_cast<unsigned>(at));
    EXPECT_GE(took, 1) << c.name << ": the service still sleeps once";
    EXPECT_LE(took, 17) << c.name << ": the wait across the jump";
    EXPECT_GE(FramesPerSec, 0) << c.name;
    EXPECT_LE(FramesPerSec, rate) << c.name;
    for (int i = 0; i < 3; ++i) {
      const int from = LastFrame;
      fps(60, 1, 1);
      const int gap = static_cast<int>(static_cast<unsigned>(LastFrame) - static_cast<unsigned>(from));
      EXPECT_GE(gap, 15) << c.name << ", frame " << i << " after the jump";
      EXPECT_LE(gap, 16) << c.name << ", frame " << i << " after the jump";
    }
    EXPECT_GE(FramesPerSec, 20) << c.name << ": the rate recovers";
  }
}

// The memory clean-up runs in every second call, those that follow an
// undrawn-frame mark, whether frame skip is on or off.
TEST_F(Frame, MemoryCleanUpRunsEverySecondCall) {
  for (int skip : {0, 1}) {
    Options[OPT_FRAME_SKIP] = skip;
    SkipDraw = 0;
    std::vector<int> ran;
    for (int i = 0; i < 8; ++i) {
      GCCount = -7;  // the clean-up's result replaces it; it never releases a negative count
      fps(60, 1, 1);
      ran.push_back(GCCount != -7);
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1})) << "frame skip " << skip;
  }
}

// What one frame shows, back to front: score popups, the options overlay, the
// diagnostics overlay, the pointer and, last, the comment lines; the music
// tick comes after the pacing wait and before the comment lines.
namespace layers {
std::size_t overlayAt, musicAt;
int musicClock;
int Overlay() {
  overlayAt = headless::CurrentDraws().size();
  Text(100, 100, "overlay marker", 0, 0);
  return 0;
}
int Music() {
  musicAt = headless::CurrentDraws().size();
  musicClock = headless::ClockNow();
  return 0;
}
}  // namespace layers

TEST_F(Frame, LayersOfAFrameInTheirOrder) {
  const FrameHooks saved = frameHooks;
  frameHooks.overlay = layers::Overlay;
  frameHooks.musicTick = layers::Music;
  layers::overlayAt = layers::musicAt = 0;
  Font[3] = LoadImageFont(tree.Files() + "Common/" + MainFont + ".ttf", 16);
  Gimme(50, 400, 300, 255, 0, 0);
  AddComment("comment marker", 0);
  DebugMode = 1;
  headless::MovePointer(400, 300);
  const int from = LastFrame;
  fps(60, 1, 1);
  frameHooks = saved;

  const auto& draws = headless::LastFrameDraws();
  auto IndexOf = [&](const std::function<bool(const headless::DrawRecord&)>& is) {
    for (std::size_t i = 0; i < draws.size(); ++i)
      if (is(draws[i])) return static_cast<long>(i);
    return -1L;
  };
  auto TextIs = [](const char* t) {
    return [t](const headless::DrawRecord& d) { return d.kind == headless::DrawKind::Text && d.text == t; };
  };
  const long popup = IndexOf(TextIs("50"));
  const long overlay = IndexOf(TextIs("overlay marker"));
  const long diagnostics = IndexOf(TextIs("Hit F12 to remove this"));
  const long pointer = IndexOf([](const headless::DrawRecord& d) {
    return d.kind == headless::DrawKind::Image && d.image == CommonIconsF && d.frame == 63;
  });
  const long comment = IndexOf(TextIs("comment marker"));
  ASSERT_GE(popup, 0);
  EXPECT_EQ(static_cast<long>(layers::overlayAt), overlay);
  EXPECT_LT(popup, overlay);
  EXPECT_LT(overlay, diagnostics);
  EXPECT_LT(diagnostics, pointer);
  EXPECT_LT(pointer, comment);
  // a comment line is its backing rectangle and its text, the last draws of the frame
  EXPECT_EQ(comment, static_cast<long>(draws.size()) - 1) << "the comment lines are drawn last";
  EXPECT_EQ(draws[static_cast<std::size_t>(comment) - 1].kind, headless::DrawKind::Rect);
  EXPECT_EQ(static_cast<long>(layers::musicAt), comment - 1) << "music ticks just before the comment lines";
  EXPECT_GE(layers::musicClock - from, 15) << "music ticks after the pacing wait";
}

TEST_F(Frame, FrameSkipFlipsEverySecondCall) {
  for (int skip : {0, 1}) {
    Options[OPT_FRAME_SKIP] = skip;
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
  Options[OPT_FRAME_SKIP] = 1;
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
  Options[OPT_FRAME_SKIP] = 1;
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
    if (LastFrameHasText("Thanks for Playing")) headless::AtFrame(frame, [] { headless::PressKey(65); });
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

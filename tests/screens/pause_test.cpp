// The pause menu driven frame by frame: keys and controls pick, Esc picks the
// highlighted item, the backdrop and the scatter.
#include <cmath>
#include <functional>
#include <map>

#include "platform/app.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

// Runs PauseMe() on the headless backend against a scripted keyboard and checks what it returns
// and what it drew. A test schedules key events by frame or clock time, then calls PauseMe(),
// which blocks until the menu is left; meanwhile each flip stores that frame's draws in `frames`,
// which the test reads by index afterwards. Every call is made with Esc down, so SetUp() presses
// it and a test that opens the menu again calls EscLetGoIn40ms() first.
class Pause : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    AppTitle = "#217 : Vorrel Skorp";
    InGame = 2;
    // what fps saw: Esc held, let go a moment after the menu opened
    EscLetGoIn40ms();
    headless::OnFlip([this](int) { Record(); });
  }

  // Keeps the frame; a menu that never leaves is ended (and fails its test)
  // before it fills the memory.
  void Record() {
    frames.push_back(headless::LastFrameDraws());
    if (frames.size() > 2000) headless::PressKey(KEY_ESCAPE);
  }

  // Menu frames shown so far, in order: frames[0] is the first.
  std::vector<std::vector<DrawRecord>> frames;

  // Esc pressed now and let go 40 ms later.
  static void EscLetGoIn40ms() {
    headless::PressKey(KEY_ESCAPE);
    // The release time comes from the clock at this call, so a test that sets the clock has to do
    // that first.
    headless::AtTime(MilliSecs() + 40, [] { headless::ReleaseKey(KEY_ESCAPE); });
  }
  // Holds key from the start of menu frame `from` until the start of frame `to`.
  static void Hold(int key, int from, int to) {
    // Frame numbers count from the moment of this call, so call it right before PauseMe().
    // Hold(key, 2, 3) keeps the key down for one frame, the menu's third.
    const int base = headless::FrameCount();
    headless::AtFrame(base + from, [key] { headless::PressKey(key); });
    headless::AtFrame(base + to, [key] { headless::ReleaseKey(key); });
  }
  // Esc tapped during menu frame n (held through that frame's end).
  static void TapEsc(int n) {
    const int base = headless::FrameCount();
    headless::AtFrame(base + n, [] {
      headless::PressKey(KEY_ESCAPE);
      // The clock is read when frame n begins, so the 30 ms run from the press and not from the
      // scheduling.
      headless::AtTime(MilliSecs() + 30, [] { headless::ReleaseKey(KEY_ESCAPE); });
    });
  }

  // "Continue", "Quit" or "" for the item drawn yellow in menu frame n.
  std::string Highlight(std::size_t n) const {
    // White has blue 255 and yellow has blue 0, so blue alone tells them apart. The string stays
    // empty when neither item is lit.
    std::string lit;
    for (const auto& d : frames.at(n))
      if (d.kind == DrawKind::Text && (d.text == "Continue" || d.text == "Quit") && d.blue == 0) lit = d.text;
    return lit;
  }
};

TEST_F(Pause, KeysAndControlsPick) {
  struct Case {
    const char* name;
    std::function<void()> script;
    int want;
  };
  // 1 stands for Continue and 99 for Quit. The rows about a held Space end with a second, valid
  // pick on the other item: if the Space held from the start counted, the result would be 1, but
  // Down at 8 and Space at 11 make it 99. The mouse row points at Quit, so a counted click would
  // give 99 instead of 1.
  const Case cases[] = {
      {"Esc on Continue", [] { TapEsc(3); }, 1},
      // clang-format off
      {"Down, then Esc on Quit", [] { Hold(KEY_DOWN, 2, 3); TapEsc(5); }, 99},
      {"Up wraps to Quit, Space", [] { Hold(KEY_UP, 2, 3); Hold(KEY_SPACE, 5, 6); }, 99},
      {"Space on Continue", [] { Hold(KEY_SPACE, 2, 3); }, 1},
      {"Z picks", [] { Hold(KEY_DOWN, 2, 3); Hold(KEY_Z, 5, 6); }, 99},
      {"X picks", [] { Hold(KEY_DOWN, 2, 3); Hold('X', 5, 6); }, 99},
      {"Down held moves once", [] { Hold(KEY_DOWN, 2, 12); Hold(KEY_SPACE, 14, 15); }, 99},
      {"Down twice comes back to Continue", [] { Hold(KEY_DOWN, 2, 3); Hold(KEY_DOWN, 5, 6); Hold(KEY_SPACE, 8, 9); }, 1},
      {"Space held from the start picks nothing", [] { headless::PressKey(KEY_SPACE); Hold(KEY_SPACE, 0, 6); Hold(KEY_DOWN, 8, 9); Hold(KEY_SPACE, 11, 12); }, 99},
      {"Space still held after a move picks nothing", [] { Hold(KEY_DOWN, 2, 4); Hold(KEY_SPACE, 3, 7); Hold(KEY_DOWN, 9, 10); Hold(KEY_SPACE, 12, 13); }, 1},
      {"a bound control of player 2", [] { KeyV[20 + 8] = 'S'; Hold('S', 2, 3); Hold(KEY_SPACE, 5, 6); }, 99},
      {"the mouse plays no part", [] { headless::MovePointer(150, 490); headless::PressMouse(1); Hold(KEY_SPACE, 8, 9); }, 1},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frames.clear();
    c.script();
    EXPECT_EQ(PauseMe(), c.want);
    EXPECT_FALSE(KeyDown(KEY_ESCAPE)) << "returns only once Esc is let go";
    // A pick closes the menu in the frame of its press, so the scheduled release may not have run
    // yet. Without this the next row could start with a key down.
    for (int k : {int(KEY_SPACE), int(KEY_DOWN), int(KEY_UP), int(KEY_Z), int('X'), int('S')}) headless::ReleaseKey(k);
    headless::ReleaseMouse(1);
    // 0 leaves the slot unbound, so S does nothing in later rows.
    KeyV[20 + 8] = 0;
    EscLetGoIn40ms();
  }
}

TEST_F(Pause, NothingIsDrawnWhileEscIsStillHeld) {
  int flipsAtRelease = -1;
  // Reads the flip count one millisecond before Esc goes up; it must still equal the count from
  // before the menu. The start value -1 makes the test fail if this never runs.
  headless::AtTime(MilliSecs() + 39, [&] { flipsAtRelease = headless::FlipCount(); });
  const int before = headless::FlipCount();
  TapEsc(3);
  EXPECT_EQ(PauseMe(), 1);
  EXPECT_EQ(flipsAtRelease, before);
}

TEST_F(Pause, HighlightFollowsTheSelectionAndWraps) {
  Hold(KEY_UP, 2, 3);    // frame 2: Up on Continue lights Quit at once
  Hold(KEY_DOWN, 4, 5);  // frame 4: Down on Quit lights nothing
  Hold(KEY_DOWN, 7, 8);  // frame 7: Continue -> Quit
  Hold(KEY_UP, 9, 10);   // frame 9: Up and Down together: only Up
  Hold(KEY_DOWN, 9, 10);
  Hold(KEY_SPACE, 12, 13);
  EXPECT_EQ(PauseMe(), 1);
  ASSERT_GE(frames.size(), 13u);
  // The two wraps differ: Up from Continue lights Quit in the same frame, while Down from Quit
  // leaves frame 4 dark and lights Continue from frame 5 on.
  const std::string want[] = {"Continue", "Continue", "Quit",     "Quit",     "",         "Continue", "Continue",
                              "Quit",     "Quit",     "Continue", "Continue", "Continue", "Continue"};
  for (std::size_t n = 0; n < 13; ++n) EXPECT_EQ(Highlight(n), want[n]) << "frame " << n;
}

TEST_F(Pause, ItemsAndPanelOnTheThreeVirtualScreens) {
  struct Case {
    int w, h;
    float panelX, panelY, panelW, panelH;
    int itemX, litX, continueY, quitY;
  };
  // The numbers fit a panel at w/10 and 3h/8, sized w/6 by h/4, with items 10 in and 60 and 120
  // down, the lit one 20 further right. Width and text rows drop fractions while the panel's y
  // keeps them: 1600/6 gives 266, and 337.5 + 60 gives 397.
  const Case cases[] = {
      {1280, 960, 128, 360, 213, 240, 138, 158, 420, 480},
      {1600, 900, 160, 337.5f, 266, 225, 170, 190, 397, 457},
      {1440, 900, 144, 337.5f, 240, 225, 154, 174, 397, 457},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    UseDisplay(c.w, c.h);
    frames.clear();
    Hold(KEY_SPACE, 2, 3);
    EXPECT_EQ(PauseMe(), 1);
    ASSERT_FALSE(frames.empty());
    const auto& f = frames[0];
    int rects = 0;
    for (const auto& d : f) {
      if (d.kind == DrawKind::Rect) {
        ++rects;
        EXPECT_FLOAT_EQ(d.x, c.panelX);
        EXPECT_FLOAT_EQ(d.y, c.panelY);
        EXPECT_FLOAT_EQ(d.x2, c.panelW);
        EXPECT_FLOAT_EQ(d.y2, c.panelH);
        EXPECT_EQ(d.red + d.green + d.blue, 0);
        EXPECT_FLOAT_EQ(d.alpha, 0.5f);
        EXPECT_EQ(d.rotation, 0);
      }
      if (d.kind == DrawKind::Text && d.text == "Continue") {
        EXPECT_EQ(d.x, c.litX);
        EXPECT_EQ(d.y, c.continueY);
        EXPECT_EQ(Rgb(d), (std::array<int, 3>{255, 255, 0}));
      }
      if (d.kind == DrawKind::Text && d.text == "Quit") {
        EXPECT_EQ(d.x, c.itemX);
        EXPECT_EQ(d.y, c.quitY);
        EXPECT_EQ(Rgb(d), (std::array<int, 3>{255, 255, 255}));
      }
    }
    EXPECT_EQ(rects, 1);
    EscLetGoIn40ms();
  }
}

TEST_F(Pause, ScatterStandsStillWhileSpinAndZoomMove) {
  Hold(KEY_SPACE, 6, 7);
  EXPECT_EQ(PauseMe(), 1);
  ASSERT_GE(frames.size(), 7u);
  struct Copy {
    float x, y;
    int r, g, b;
    float rotation;
    bool overPanel;
  };
  // Records come in drawing order, so a title copy that follows the panel's Rect lies on top of
  // it.
  auto copies = [](const std::vector<DrawRecord>& f) {
    std::vector<Copy> out;
    bool panel = false;
    for (const auto& d : f) {
      if (d.kind == DrawKind::Rect) panel = true;
      if (d.kind == DrawKind::Text && d.text == AppTitle)
        out.push_back({d.x, d.y, d.red, d.green, d.blue, d.rotation, panel});
    }
    return out;
  };
  const auto a = copies(frames[1]), b = copies(frames[5]);
  ASSERT_EQ(a.size(), 180u);
  ASSERT_EQ(b.size(), 180u);
  int over = 0;
  for (std::size_t i = 0; i < 180; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(std::vector<int>({a[i].r, a[i].g, a[i].b}), std::vector<int>({b[i].r, b[i].g, b[i].b}));
    for (int ch : {a[i].r, a[i].g, a[i].b}) EXPECT_TRUE(ch % 50 == 0 && ch >= 50 && ch <= 250) << ch;
    EXPECT_NEAR(b[i].rotation - a[i].rotation, 0.4f, 1e-3);  // four frames of 0.1
    // Copy i starts 2 degrees further round than the one before, and each frame adds 0.1. In frame
    // 1 copy 0 stands at 2.2 and copy 179 at 360.2, so angles are not wrapped at 360.
    EXPECT_NEAR(a[i].rotation, 0.2f + 2.0f * static_cast<float>(i + 1), 1e-3);
    over += a[i].overPanel ? 1 : 0;
  }
  EXPECT_EQ(over, 40);
  // the copies centre on points drawn from the fixed seed
  SeedRnd(37171650);
  // Replays the draws for copy 0 in the menu's order: three colour channels, then y, then x.
  // Swapping any two would give other coordinates.
  for (int k = 0; k < 3; ++k) Rand(1, 5);
  const int y = Rand(0, VScrh), x = Rand(0, VScrw);
  // Text is measured in the current font, so Font[7] has to be set before the sizes are taken.
  SetImageFont(Font[7]);
  EXPECT_EQ(a[0].x, x - TextWidth(AppTitle) / 2);
  EXPECT_EQ(a[0].y, y - TextHeight(AppTitle) / 2);
}

TEST_F(Pause, BackdropBreathesAndSpinsAroundTheCentre) {
  Hold(KEY_SPACE, 3, 4);
  EXPECT_EQ(PauseMe(), 1);
  ASSERT_GE(frames.size(), 3u);
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const DrawRecord* snap = nullptr;  // the first image; the pointer comes last
    for (const auto& d : frames[n])
      if (d.kind == DrawKind::Image && !snap) snap = &d;
    ASSERT_NE(snap, nullptr);
    // The phase is in degrees and has already moved one step in the first frame. At n = 0 it is
    // 0.4, so scaleX is 1.5 + 0.5 * sin(0.4 degrees), about 1.5035.
    const float phase = 0.4f * static_cast<float>(n + 1);
    EXPECT_FLOAT_EQ(snap->x, 640);
    EXPECT_FLOAT_EQ(snap->y, 480);
    EXPECT_NEAR(snap->scaleX, 1.5 + 0.5 * std::sin(phase * M_PI / 180), 1e-5);
    EXPECT_NEAR(snap->scaleY, 1.5 + 0.5 * std::sin(1.3 * phase * M_PI / 180), 1e-5);
    EXPECT_NEAR(snap->rotation, 0.1f * static_cast<float>(n + 1), 1e-5);
    EXPECT_EQ(Rgb(*snap), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(snap->alpha, 1);
  }
}

TEST_F(Pause, SnapshotIsTheDisplaysPixelsAndIsReleasedOnLeaving) {
  UseDisplay(800, 600);
  // The virtual screen is made larger than the display, so a snapshot taken in virtual units would
  // be 1280 x 960 and fail the size checks.
  SetVirtualResolution(1280, 960);
  VScrw = 1280;
  VScrh = 960;
  int image = 0;
  headless::OnFlip([&](int) {
    Record();
    for (const auto& d : headless::LastFrameDraws())
      if (d.kind == DrawKind::Image && image == 0) {
        image = d.image;
        // The size, flags and handle are checked inside the flip hook, because the image is gone
        // once PauseMe() returns.
        EXPECT_EQ(ImageWidth(image), 800);
        EXPECT_EQ(ImageHeight(image), 600);
        EXPECT_EQ(headless::ImageFlags(image), DYNAMICIMAGE);
        float hx, hy;
        headless::ImageHandle(image, hx, hy);
        EXPECT_EQ(hx, 400);
        EXPECT_EQ(hy, 300);
      }
  });
  Hold(KEY_SPACE, 2, 3);
  EXPECT_EQ(PauseMe(), 1);
  ASSERT_NE(image, 0);
  EXPECT_EQ(ImageWidth(image), 0) << "released";
}

TEST_F(Pause, LeavingReseedsFromTheClock) {
  Hold(KEY_SPACE, 2, 3);
  EXPECT_EQ(PauseMe(), 1);
  SeedRnd(37171650);
  // 180 copies with five draws each make 900, which leaves the generator where the scatter would.
  // The ranges differ from the menu's, so this relies on each Rand() call moving the generator one
  // step.
  for (int i = 0; i < 900; ++i) Rand(0, 1);
  const int scatterEnd = RndSeed();
  // Set before the keys are scheduled, since the Esc release is timed from the clock.
  headless::SetClock(123456);
  Hold(KEY_SPACE, 2, 3);
  EscLetGoIn40ms();
  EXPECT_EQ(PauseMe(), 1);
  const int after = RndSeed();
  EXPECT_NE(after, scatterEnd);
  // the seed is a clock reading taken as the menu left
  EXPECT_GT(after, 123456);
  EXPECT_LT(after, MilliSecs() + 1);
}

TEST_F(Pause, APickTakesEffectAtTheEndOfItsFrame) {
  Hold(KEY_SPACE, 2, 3);
  EXPECT_EQ(PauseMe(), 1);
  ASSERT_EQ(frames.size(), 3u) << "the pick's frame is the last one shown";
  int copies = 0;
  for (const auto& d : frames[2]) copies += d.kind == DrawKind::Text && d.text == AppTitle ? 1 : 0;
  EXPECT_EQ(copies, 180);
}

TEST_F(Pause, FpsMovesTheGameClockByThePause) {
  // Lets go of the Esc from SetUp(), so that fps() gets a new press with InGame at 1.
  headless::ReleaseKey(KEY_ESCAPE);
  InGame = 1;
  GameStart = 5000;
  EscLetGoIn40ms();
  Hold(KEY_SPACE, 30, 31);
  const int t0 = MilliSecs();
  EXPECT_EQ(fps(UseFPS, 1, 0), 1);
  const int took = MilliSecs() - t0;
  EXPECT_EQ(InGame, 1);
  EXPECT_GT(took, 400);  // thirty paced frames
  EXPECT_LE(GameStart - 5000, took);
  // If the pause took 560 ms, GameStart has to move by 520 to 560.
  EXPECT_GE(GameStart - 5000, took - 40);  // all but the calling frame's own wait
}

}  // namespace
}  // namespace screenstest

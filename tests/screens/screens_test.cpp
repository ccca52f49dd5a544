// The pause menu's loop and the options overlay's slide, on the test backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "support/frames.h"
#include "support/state.h"

namespace {

// Checks the results of PauseMe() and the sliding and click counting of Option() with scripted
// input. The menu test schedules pointer, button and Esc events and then lets PauseMe() run until
// it returns, while the panel tests call Option() once per step and read the globals it changes.
// Drawn() looks through the text seen since the last headless::Reset(), so a check that something
// was not drawn needs a Reset() first.
class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    support::FreshState();
    ASSERT_TRUE(Graphics(1280, 960, 0, 60));
    SetVirtualResolution(1280, 960);
    MyScrw = VScrw = 1280;
    MyScrh = VScrh = 960;
    InGame = 2;
    LastFrame = MilliSecs();
  }
  void TearDown() override {
    EndGraphics();
    support::FreshState();
  }
  static bool Drawn(const std::string& text) { return support::AnyTextSeen(text); }
};

// The items' boxes in a 1280 x 960 screen: Continue at y 450..510, Quit at 540..600.
constexpr int kItemX = 640, kContinueY = 480, kQuitY = 570;

// Esc is still held when the menu opens, as fps saw it; it is let go a moment later.
void EscHeldAtEntry() {
  headless::PressKey(KEY_ESCAPE);
  headless::AtTime(MilliSecs() + 40, [] { headless::ReleaseKey(KEY_ESCAPE); });
}

void ClickAt(int frame, int x, int y) {
  // `frame` goes to AtFrame() unchanged, so it is a number on the backend's own frame counter.
  // ClickAt(1, ...) moves the pointer in frame 1, presses in 3 and lets go in 5.
  headless::AtFrame(frame, [x, y] { headless::MovePointer(x, y); });
  headless::AtFrame(frame + 2, [] { headless::PressMouse(1); });
  headless::AtFrame(frame + 4, [] { headless::ReleaseMouse(1); });
}

TEST_F(Screens, PauseMenuItemsGiveTheirResults) {
  struct Case {
    const char* label;
    std::function<void()> script;
    int want;
  };
  const Case cases[] = {
      {"click on Quit", [] { ClickAt(1, kItemX, kQuitY); }, 99},
      {"click on Continue", [] { ClickAt(1, kItemX, kContinueY); }, 1},
      {"Esc continues",
       [] {
         headless::AtFrame(3, [] {
           headless::PressKey(KEY_ESCAPE);
           headless::AtTime(MilliSecs() + 40, [] { headless::ReleaseKey(KEY_ESCAPE); });
         });
       },
       1},
      {"a click beside the items does nothing",
       [] {
         ClickAt(1, 100, 100);
         ClickAt(8, kItemX, kQuitY);
       },
       99},
      {"a button held from the game counts only once let go",
       [] {
         // The held button rests on Quit, so counting it would give 99. The new press at frame 6
         // lands on Continue and gives 1.
         headless::MovePointer(kItemX, kQuitY);
         headless::PressMouse(1);
         headless::AtFrame(4, [] {
           headless::ReleaseMouse(1);
           headless::MovePointer(kItemX, kContinueY);
         });
         headless::AtFrame(6, [] { headless::PressMouse(1); });
         headless::AtFrame(8, [] { headless::ReleaseMouse(1); });
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row starts from a reset backend, so the display is opened again and LastFrame taken
    // anew before the row's events are scheduled.
    headless::Reset();
    ASSERT_TRUE(Graphics(1280, 960, 0, 60));
    SetVirtualResolution(1280, 960);
    LastFrame = MilliSecs();
    EscHeldAtEntry();
    c.script();
    int start = headless::FrameCount();
    EXPECT_EQ(PauseMe(), c.want);
    EXPECT_GT(headless::FrameCount(), start);
    EXPECT_FALSE(KeyDown(KEY_ESCAPE));
    EXPECT_TRUE(Drawn("Paused"));
    EXPECT_TRUE(Drawn("Continue"));
    EXPECT_TRUE(Drawn("Quit"));
    // The menu may have closed on the press, before the scheduled release ran.
    headless::ReleaseMouse(1);
  }
}

TEST_F(Screens, OptionsPanelSlidesInAndOutWithTheToggle) {
  OptionScreen = 1;
  std::vector<int> in;
  for (int i = 0; i < 12; ++i) {
    Option();
    in.push_back(optin);
  }
  // Each call moves the panel by 32 from -300 until it stops at 20: ten steps, and two more calls
  // that change nothing.
  EXPECT_EQ(in, (std::vector<int>{-268, -236, -204, -172, -140, -108, -76, -44, -12, 20, 20, 20}));
  EXPECT_TRUE(Drawn("Options"));

  OptionScreen = 0;
  for (int i = 0; i < 10; ++i) Option();
  EXPECT_EQ(optin, -300);
  // Clears the text seen while the panel was open; otherwise the last check would find the earlier
  // "Options".
  headless::Reset();
  ASSERT_TRUE(Graphics(1280, 960, 0, 60));
  Option();
  EXPECT_EQ(optin, -300);
  EXPECT_FALSE(Drawn("Options"));
}

TEST_F(Screens, OptionsPanelTakesTheClickCountsEveryFrame) {
  headless::PressMouse(1);
  headless::ReleaseMouse(1);
  headless::PressMouse(2);
  Option();
  EXPECT_EQ(mh1, 1);
  EXPECT_EQ(mh2, 1);
  // Button 2 is still down here, but its press was counted by the first call, so holding it adds
  // nothing.
  Option();
  EXPECT_EQ(mh1, 0);
  EXPECT_EQ(mh2, 0);
}

}  // namespace

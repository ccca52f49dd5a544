// The exit screen's wait: which inputs end it, and that inputs held from
// before the display change do not.
#include "framework/framework.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

// Plays whole runs up to the exit screen and checks which inputs end its wait. A title callback
// leaves the title, the exit callback gives the input under test, and a hook on every input query
// then counts how long the program goes on asking. If it still asks at the 400th query, the input
// didn't end the wait, and the hook presses a fresh key so that the run can finish. The last test
// uses the same hook with the virtual clock to measure the sleep between polls.
struct WaitCase {
  const char* name;
  std::function<void()> atTitle;  // how the title is left (default Esc)
  std::function<void()> onExit;   // input given on the exit screen
  bool ends;                      // that input alone ends the wait
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class ExitWait : public ::testing::TestWithParam<WaitCase> {
 protected:
  void SetUp() override { FreshState(); }
  TempTree tree;
};

TEST_P(ExitWait, Inputs) {
  const auto& c = GetParam();
  // Attached in every case, so the cases without a joystick button also show that an idle pad
  // doesn't end the wait.
  int joy = headless::AttachJoystick("Test Pad", 0x0F, true);
  (void)joy;
  bool stillWaiting = false;
  headless::DisplayState exitDisplay{};
  bool savedBeforeWindow = false;
  Script script;
  script.onTitle = [&](int frame) {
    // The exit screen opens while this input is still held, since nothing here releases it. That
    // is what the cases named "Held" rely on.
    headless::AtFrame(
        frame + 3, c.atTitle ? c.atTitle : [] { headless::PressKey(27); });
  };
  script.onExit = [&](int frame) {
    // Taken while the exit screen is up; after the run the values could no longer be tied to it.
    exitDisplay = headless::Display();
    // Checked at this moment rather than after the run, to prove that the settings were written
    // before the exit window opened.
    savedBeforeWindow = Exists(tree.Files() + "Setup.ini");
    headless::AtFrame(frame, [&] {
      if (c.onExit) c.onExit();
      // The hook outlives this callback, so it shares ownership of the counter. The flags captured
      // by reference belong to the test body, which waits for RunScripted() to return.
      auto polls = std::make_shared<int>(0);
      EveryQuery([&, polls] {
        // Returning true keeps the hook going: queries 1 to 399 pass, and the 400th counts as
        // still waiting. If the input ends the wait, the run is over before that and the flag
        // stays false.
        if (++*polls < 400) return true;
        stillWaiting = true;
        // A held F11 blocks other keys, so without these releases the key below would be ignored
        // and the run would not end.
        headless::ReleaseKey(122);
        headless::ReleaseKey(123);
        // None of the cases uses this key, so it always counts as newly pressed.
        headless::PressKey(65);
        return false;
      });
    });
  };
  EXPECT_EQ(RunScripted(tree, script), 0);
  // Without an exit screen the values below would still be the initial ones, and the comparisons
  // would say nothing.
  ASSERT_GE(script.exitFrame, 0);
  EXPECT_EQ(stillWaiting, !c.ends);
  EXPECT_EQ(exitDisplay.width, 640);
  EXPECT_EQ(exitDisplay.height, 480);
  EXPECT_EQ(exitDisplay.depth, 0);
  EXPECT_EQ(exitDisplay.virtualWidth, 640.0f);
  EXPECT_TRUE(savedBeforeWindow);
}

// Keys, Alt+F4 and a close request count only when they come on the exit screen, not when they are
// carried over from the title. The joystick is the exception: a button held since the title ends
// the wait, unless that stick is switched off.
INSTANTIATE_TEST_SUITE_P(Cases, ExitWait,
                         ::testing::Values(WaitCase{"EscHeldFromTheTitle", nullptr, nullptr, false},
                                           WaitCase{"NewKey", nullptr, [] { headless::PressKey(32); }, true},
                                           WaitCase{"LeftButton", nullptr, [] { headless::PressMouse(1); }, true},
                                           WaitCase{"RightButton", nullptr, [] { headless::PressMouse(2); }, true},
                                           WaitCase{"MiddleButton", nullptr, [] { headless::PressMouse(3); }, false},
                                           WaitCase{"F11HeldBlocksKeys", nullptr,
                                                    [] {
                                                      headless::PressKey(122);
                                                      // The same key ends the wait in "NewKey", so it is
                                                      // the held F11 that makes the difference.
                                                      headless::PressKey(32);
                                                    },
                                                    false},
                                           WaitCase{"F12Alone", nullptr, [] { headless::PressKey(123); }, false},
                                           WaitCase{"F11HeldButAButton", nullptr,
                                                    [] {
                                                      headless::PressKey(122);
                                                      // The block applies to keys only; a mouse button
                                                      // still ends the wait.
                                                      headless::PressMouse(2);
                                                    },
                                                    true},
                                           WaitCase{"AltF4", nullptr,
                                                    [] {
                                                      // The right Alt here and the left one in the case
                                                      // below, so both are covered between them.
                                                      headless::PressKey(165);
                                                      headless::PressKey(115);
                                                    },
                                                    true},
                                           WaitCase{"CloseRequest", nullptr, [] { headless::RequestClose(); }, true},
                                           WaitCase{"AltF4HeldFromTheTitle",
                                                    [] {
                                                      headless::PressKey(164);
                                                      headless::PressKey(115);
                                                    },
                                                    nullptr, false},
                                           WaitCase{"CloseRequestThatEndedTheTitle", [] { headless::RequestClose(); },
                                                    nullptr, false},
                                           WaitCase{"JoystickHeldFromTheTitle",
                                                    [] {
                                                      // Pressed before Esc, so the button is already down
                                                      // when the title is left.
                                                      headless::SetJoyButton(0, 1, true);
                                                      headless::PressKey(27);
                                                    },
                                                    nullptr, true},
                                           WaitCase{"SwitchedOffJoystick",
                                                    [] {
                                                      // Switches the stick off while its button is still
                                                      // reported as down; the wait must then ignore it.
                                                      StickOn[1] = 0;
                                                      headless::SetJoyButton(0, 1, true);
                                                      headless::PressKey(27);
                                                    },
                                                    nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wait sleeps between its polls (a screen left open must not spin a
// core) yet still answers a key within a couple of milliseconds.
TEST(ExitWaitPace, SleepsBetweenPollsAndStillAnswersAtOnce) {
  // A plain test without a fixture, so the state has to be reset by hand before the tree is made.
  FreshState();
  TempTree tree;
  // Stay at -1 if the exit screen or the key press isn't reached, which the asserts after the run
  // catch.
  int opened = -1, pressedAt = -1;
  long polls = 0;
  Script script;
  script.onExit = [&](int frame) {
    headless::AtFrame(frame, [&] {
      opened = headless::ClockNow();
      EveryQuery([&] {
        ++polls;
        // Only a sleep moves this clock: without one, give up after many queries.
        if (headless::ClockNow() - opened < 300 && polls < 2000000) return true;
        // Reached after 300 ms of virtual time, or after two million queries if the clock stands
        // still.
        pressedAt = headless::ClockNow();
        headless::PressKey(65);
        return false;
      });
    });
  };
  EXPECT_EQ(RunScripted(tree, script), 0);
  ASSERT_GE(opened, 0);
  ASSERT_GE(pressedAt, 0);
  int waited = pressedAt - opened;
  // If the wait spins without sleeping, the clock doesn't move, the hook gives up with 0 ms
  // waited, and this fails instead of hanging.
  EXPECT_GE(waited, 300) << "the wait never slept: " << polls << " queries in " << waited << " ms";
  // Bounds the length of one sleep from above: a key pressed at 5300 must have ended the program
  // by 5302.
  EXPECT_LE(headless::ClockNow() - pressedAt, 2) << "the key was answered late";
}

}  // namespace

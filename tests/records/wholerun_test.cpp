// A whole run on the test backend: the score file is read at start, a game
// left through the pause menu's "Quit" is recorded, and the exit screen
// writes every record back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "records/records.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "support/bytes.h"
#include "support/frames.h"
#include "support/state.h"
#include "support/tree.h"

namespace fs = std::filesystem;

namespace {

using support::LastFrameHasText;

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override { support::FreshState(); }
  void TearDown() override { ResetRecords(); }
  support::TempTree tree_;
  const std::string scores_ = tree_.ScoreFile();
};

TEST_F(WholeRun, QuitGameJoinsTheRecordsOfTheFile) {
  std::string zeros = "0";
  for (int k = 2; k <= 30; ++k) zeros += "|0";
  // stored oldest first and cut short at the end, as a crash might leave it
  std::ofstream(scores_, std::ios::binary) << "50|Ann|0|1000|0|1|0|0\r\n" << zeros << "\r\n"
                                           << "70| Bob |0|2000|0|2|0|0\r\n1|2\r\n"
                                           << "90|Cy|0|30";

  enum { Title, InGameWait, Paused, Naming, BackOnTitle, Leaving } state = Title;
  std::string nameAtTitle;
  int gameFrames = 0;
  bool gaveUp = false;
  headless::OnFlip([&](int frame) {
    // a script that stalls ends the run through the close request instead of hanging
    if (frame > 30000 && !gaveUp) {
      gaveUp = true;
      headless::RequestClose();
    }
    switch (state) {
      case Title:
        if (!LastFrameHasText("Click Here to Start")) return;
        nameAtTitle = MyName;
        headless::AtFrame(frame + 35, [] { headless::MovePointer(400, 300); });
        headless::AtFrame(frame + 37, [] { headless::PressMouse(1); });
        state = InGameWait;
        return;
      case InGameWait:
        if (InGame != 1) return;
        if (gameFrames++ == 0) headless::ReleaseMouse(1);
        if (gameFrames == 20) {
          headless::PressKey(KEY_ESCAPE);
          headless::AtTime(MilliSecs() + 30, [] { headless::ReleaseKey(KEY_ESCAPE); });
          state = Paused;
        }
        return;
      case Paused:
        if (!LastFrameHasText("Continue")) return;
        // Down to "Quit", Space takes it
        headless::AtFrame(frame + 2, [] { headless::PressKey(KEY_DOWN); });
        headless::AtFrame(frame + 3, [] { headless::ReleaseKey(KEY_DOWN); });
        headless::AtFrame(frame + 5, [] { headless::PressKey(KEY_SPACE); });
        headless::AtFrame(frame + 6, [] { headless::ReleaseKey(KEY_SPACE); });
        state = Naming;
        return;
      case Naming:
        if (!LastFrameHasText("Enter Your Name")) return;
        headless::PressKey(KEY_ENTER);
        headless::AtTime(MilliSecs() + 30, [] { headless::ReleaseKey(KEY_ENTER); });
        state = BackOnTitle;
        return;
      case BackOnTitle:
        if (InGame != 0 || !LastFrameHasText("Click Here to Start")) return;
        // the title wants Esc let go after a game before it counts again
        headless::AtFrame(frame + 3, [] { headless::PressKey(KEY_ESCAPE); });
        state = Leaving;
        return;
      case Leaving:
        if (LastFrameHasText("Thanks for Playing")) headless::PressKey(KEY_A);
        return;
    }
  });
  EXPECT_EQ(headless::RunProgram(tree_.Root(), GameMain), 0);
  EXPECT_EQ(state, Leaving);
  EXPECT_FALSE(gaveUp);
  EXPECT_EQ(nameAtTitle, "Ann");

  std::string file = support::ReadBytes(scores_);
  size_t firstEnd = file.find("\r\n");
  ASSERT_NE(firstEnd, std::string::npos);
  std::vector<std::string> f;
  std::string line = file.substr(0, firstEnd), cur;
  for (char c : line + "|") {
    if (c == '|') {
      f.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // the new game: its name from the file, no badges, a stamp of today, mode Normal, Quit 1
  ASSERT_EQ(f.size(), 8u) << line;
  EXPECT_EQ(f[1], "Ann");
  EXPECT_EQ(f[2], "0");
  EXPECT_GT(std::stoll(f[3]), Timestamp("01 Jan 2020"));
  EXPECT_EQ(f[4] + f[5] + f[6] + f[7], "0101");
  EXPECT_EQ(file.substr(firstEnd + 2), zeros + "\r\n" + "70|Bob|0|2000|0|2|0|0\r\n1|2|" + zeros.substr(4) + "\r\n" +
                                           "50|Ann|0|1000|0|1|0|0\r\n" + zeros + "\r\n" + "90|Cy|0|30|0|0|0|0\r\n" +
                                           zeros + "\r\n");
}

}  // namespace

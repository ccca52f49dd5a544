// A whole run on the test backend: the score file is read at start, a game
// left through the pause menu's "Quit" is recorded, and the exit screen
// writes every record back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
#include "support/walk.h"
#include "wholerun.h"

namespace fs = std::filesystem;

namespace {

using support::LastFrameHasText;

TEST_F(WholeRun, QuitGameJoinsTheRecordsOfTheFile) {
  std::string zeros = "0";
  for (int k = 2; k <= 30; ++k) zeros += "|0";
  // stored oldest first and cut short at the end, as a crash might leave it
  std::ofstream(scores_, std::ios::binary) << "50|Ann|0|1000|0|1|0|0\r\n"
                                           << zeros << "\r\n"
                                           << "70| Bob |0|2000|0|2|0|0\r\n1|2\r\n"
                                           << "90|Cy|0|30";

  std::string nameAtTitle;
  QuitOneGame({[&] { nameAtTitle = MyName; }, nullptr, nullptr});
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

TEST_F(WholeRun, GivenUpGameIsNamedSavedAtOnceAndShownOnTheNextTitle) {
  enum { Title, Playing, Naming, BackOnTitle } state = Title;
  int gameFrames = 0, entryFrames = 0;
  struct {
    std::string listName, fileBytes;
    bool row = false, point = false;
  } next;
  Run([&](int frame) {
    switch (state) {
      case Title:
        if (!LastFrameHasText("Click Here to Start")) return;
        support::ClickStart(frame);
        state = Playing;
        return;
      case Playing:
        if (LastFrameHasText("Enter Your Name")) {
          headless::ReleaseKey(KEY_R);
          state = Naming;
          break;  // this frame is the entry's first
        }
        if (InGame != 1) return;
        if (gameFrames++ == 0) headless::ReleaseMouse(1);
        // R held gives the round up; let go, the restart comes
        if (gameFrames % 6 == 0) headless::PressKey(KEY_R);
        if (gameFrames % 6 == 3) headless::ReleaseKey(KEY_R);
        return;
      default: break;
    }
    switch (state) {
      case Naming:
        // "Player" erased one character a frame, then the new name typed
        ++entryFrames;
        if (entryFrames <= 6) {
          headless::PressKey(KEY_BACKSPACE);
          headless::ReleaseKey(KEY_BACKSPACE);
        } else if (entryFrames == 8) {
          headless::TypeText("Zoe|x");
        } else if (MyName == "Zoex") {
          Tap(KEY_ENTER);
          state = BackOnTitle;
        }
        return;
      case BackOnTitle:
        // the game ran inside a title frame, whose rest came with the first
        // flip after it; the next title frame is the first drawn whole
        if (!LastFrameHasText("Click Here to Start") || !LastFrameHasText("Hit [Tab] for settings")) return;
        // the first title frame after the game: the list, the file and the panel
        if (auto first = Highscores.First()) next.listName = first->Name;
        next.fileBytes = support::ReadBytes(scores_);
        next.row = LastFrameHasText("Zoex");
        for (const auto& d : headless::LastFrameDraws())
          next.point |= d.kind == headless::DrawKind::Image && d.image == CommonIconsF && d.frame == 7;
        Leave(frame);
        return;
      default: return;
    }
  });
  EXPECT_EQ(next.listName, "Zoex");
  EXPECT_TRUE(next.row) << "no top-table row for the new game";
  EXPECT_TRUE(next.point) << "no graph point for the new game";
  // on disk before the exit screen: one record, Normal, not quit
  const std::vector<std::string> lines = support::ReadLines(scores_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(next.fileBytes, support::ReadBytes(scores_));
  const std::string& rec = lines[0];
  ASSERT_NE(rec.find("|Zoex|0|"), std::string::npos) << rec;
  EXPECT_EQ(rec.substr(rec.size() - 8), "|0|1|0|0") << rec;
  EXPECT_EQ(next.fileBytes.substr(next.fileBytes.size() - 2), "\r\n");
}

}  // namespace

// Whole runs of the game on the test backend, scripted frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/framework.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "records/records.h"
#include "shell/shell.h"
#include "support/frames.h"
#include "support/state.h"
#include "support/tree.h"
#include "support/walk.h"

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override { support::FreshState(); }
  void TearDown() override { ResetRecords(); }
  support::TempTree tree_;
  const std::string scores_ = tree_.ScoreFile();

  // A script that stalls ends the run through the close request instead of
  // hanging; true once it had to.
  bool Stalled(int frame) {
    if (frame > 30000 && !gaveUp_) {
      gaveUp_ = true;
      headless::RequestClose();
    }
    return gaveUp_;
  }
  // A key pressed now and let go 30 ms later.
  static void Tap(int key) {
    headless::PressKey(key);
    headless::AtTime(MilliSecs() + 30, [key] { headless::ReleaseKey(key); });
  }
  // The way out, from the title: Esc, then a key on the exit screen.
  void Leave(int frame) {
    headless::AtFrame(frame + 3, [] { headless::PressKey(KEY_ESCAPE); });
    leaving_ = true;
  }
  // Runs the game with the script's step on every flip until it calls Leave;
  // the run must end by the way out, not by the stall guard.
  void Run(std::function<void(int)> step) {
    headless::OnFlip([this, step](int frame) {
      Stalled(frame);
      if (!leaving_) {
        step(frame);
      } else if (support::LastFrameHasText("Thanks for Playing")) {
        headless::PressKey(KEY_A);
      }
    });
    EXPECT_EQ(headless::RunProgram(tree_.Root(), GameMain), 0);
    EXPECT_TRUE(leaving_) << "the script never reached the way out";
    EXPECT_FALSE(gaveUp_);
  }
  // One game from the title, left through the pause menu's "Quit", the name
  // taken as it stands, then the way out. Each hook runs at its step's frame.
  struct GameSteps {
    std::function<void()> firstTitle, naming, backOnTitle;
  };
  void QuitOneGame(const GameSteps& steps) {
    enum { Title, InGameWait, Paused, Naming, BackOnTitle } state = Title;
    int gameFrames = 0;
    Run([&](int frame) {
      switch (state) {
        case Title:
          if (!support::LastFrameHasText("Click Here to Start")) return;
          if (steps.firstTitle) steps.firstTitle();
          support::ClickStart(frame);
          state = InGameWait;
          return;
        case InGameWait:
          if (InGame != 1) return;
          if (gameFrames++ == 0) headless::ReleaseMouse(1);
          if (gameFrames == 20) {
            Tap(KEY_ESCAPE);
            state = Paused;
          }
          return;
        case Paused:
          if (!support::LastFrameHasText("Continue")) return;
          // Down to "Quit", Space takes it
          support::DownAndSpace(frame + 2);
          state = Naming;
          return;
        case Naming:
          if (!support::LastFrameHasText("Enter Your Name")) return;
          if (steps.naming) steps.naming();
          Tap(KEY_ENTER);
          state = BackOnTitle;
          return;
        case BackOnTitle:
          if (InGame != 0 || !support::LastFrameHasText("Click Here to Start")) return;
          if (steps.backOnTitle) steps.backOnTitle();
          // the title wants Esc let go after a game before it counts again
          Leave(frame);
          return;
      }
    });
  }
  bool gaveUp_ = false, leaving_ = false;
};

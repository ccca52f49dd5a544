// Whole games on the headless backend, from the title screen's start click to
// the record in Highscores and scores.dat: given up with R through three
// restarts, quit from the pause menu, and a round cleared by aimed shots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "play/play.h"
#include "records/records.h"
#include "shell/shell.h"
#include "support/frames.h"
#include "support/state.h"
#include "support/tree.h"

namespace fs = std::filesystem;

namespace {

using support::AnyTextSeen;
using support::FindText;

// The heads-up line of the last presented frame, or "".
std::string HudOfLastFrame() {
  static const std::regex hud(R"(\d\d \(\d\) \d{10})");
  for (const auto& d : headless::LastFrameDraws())
    if (d.kind == headless::DrawKind::Text && std::regex_match(d.text, hud)) return d.text;
  return "";
}

void PointAt(float vx, float vy) {
  const auto disp = headless::Display();
  headless::MovePointer(static_cast<int>(vx * disp.width / disp.virtualWidth),
                        static_cast<int>(vy * disp.height / disp.virtualHeight));
}

// Runs fn at every input or clock query until it returns true.
void UntilTrue(std::function<bool()> fn) {
  auto shared = std::make_shared<std::function<bool()>>(std::move(fn));
  headless::AtTime(0, [shared] {
    if (!(*shared)()) UntilTrue(*shared);
  });
}

// Drives a whole run: starts a game from the title, hands every game frame
// to inGame, names the player after the game and leaves through the exit screen.
struct GameRun {
  std::function<void(int frame)> inGame;
  std::function<void(int frame)> inPause;
  std::vector<std::string> huds;  // distinct consecutive heads-up lines
  bool started = false, named = false, gameOver = false, exiting = false;
  int mode = -1;  // difficulty to pick on the title, -1 keeps it
  int titleAfterGame = 0;
  int startClicks = 0;
  float lastTitleY = -1;

  void Flip(int frame) {
    if (frame > 150000) throw std::runtime_error("the run did not finish");
    const std::string hud = HudOfLastFrame();
    if (!hud.empty() && (huds.empty() || huds.back() != hud)) huds.push_back(hud);
    if (FindText("Game Over")) gameOver = true;
    if (FindText("Thanks for Playing")) {
      if (!exiting) headless::PressKey(KEY_A);
      exiting = true;
      return;
    }
    if (InGame == 2) {
      if (inPause) inPause(frame);
      return;
    }
    if (InGame == 1) {
      if (!started) {
        started = true;
        headless::ReleaseMouse(1);
      }
      if (inGame && !gameOver) inGame(frame);
      return;
    }
    if (started && !named && gameOver) {
      // the name entry: a name and Enter, hit and let go at once
      headless::TypeText("Ann");
      headless::PressKey(KEY_ENTER);
      headless::ReleaseKey(KEY_ENTER);
      named = true;
      return;
    }
    const auto* start = FindText("Click Here to Start");
    if (!start) return;
    if (!started) {
      if (mode >= 0) GameMode = mode;
      // wait until the text has slid into place, then hold the button on it
      if (start->y == lastTitleY && startClicks == 0) {
        PointAt(start->x + 20, start->y + 10);
        headless::PressMouse(1);
        startClicks = 1;
      }
      lastTitleY = start->y;
      return;
    }
    // back on the title after the game: Esc leaves through the exit screen
    if (++titleAfterGame % 4 == 0) headless::PressKey(KEY_ESCAPE);
    else if (titleAfterGame % 4 == 2) headless::ReleaseKey(KEY_ESCAPE);
  }
};

class WholeGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::FreshState();
    headless::SetCalendar("07 Jun 2026", "12:34:56");
    headless::SetClock(424242);  // the game seed comes from the clock
  }
  int Play(GameRun& run) {
    headless::OnFlip([&run](int frame) { run.Flip(frame); });
    return headless::RunProgram(files.Root(), GameMain);
  }
  std::shared_ptr<Scores> OnlyRecord() {
    EXPECT_EQ(CountList(Highscores), 1);
    return Highscores.First();
  }
  support::TempTree files;
};

// Give up each attempt with R: 10 shots, then restarts with 11, 12 and 13.
void ToggleR(int frame) {
  if (frame % 6 == 0) headless::PressKey(KEY_R);
  if (frame % 6 == 3) headless::ReleaseKey(KEY_R);
}

TEST_F(WholeGameTest, GivenUpWithRThroughThreeRestartsToGameOver) {
  GameRun run;
  run.inGame = ToggleR;
  Play(run);
  ASSERT_TRUE(run.gameOver);
  std::vector<std::string> prefixes;
  for (const auto& h : run.huds) prefixes.push_back(h.substr(0, 6));
  const std::vector<std::string> want = {"10 (3)", "00 (3)", "11 (2)", "00 (2)",
                                         "12 (1)", "00 (1)", "13 (0)", "00 (0)"};
  EXPECT_EQ(prefixes, want);
  EXPECT_TRUE(AnyTextSeen("Too Bad"));
  EXPECT_TRUE(AnyTextSeen("Restarting Round"));
  EXPECT_TRUE(AnyTextSeen("Round 1"));
  EXPECT_EQ(CountList(holes), 20);  // round 1 on "Normal" was still standing

  auto rec = OnlyRecord();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->Score, 0);
  EXPECT_EQ(rec->Quit, 0);
  EXPECT_EQ(rec->GameMode, 1);
  EXPECT_EQ(rec->Level, 0);
  EXPECT_EQ(rec->GameFlags, 0);
  EXPECT_EQ(rec->Badges, 0);
  EXPECT_EQ(rec->Name, MyName);
  EXPECT_FALSE(rec->Name.empty());
  EXPECT_EQ(rec->Timestamp, Timestamp("07 Jun 2026"));
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(rec->Best[i], 0);
  // the exit screen wrote it to the score file
  std::ifstream in(files.ScoreFile());
  std::string first;
  std::getline(in, first);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  const std::string wantLine =
      std::to_string(rec->Score) + "|" + rec->Name + "|0|" + std::to_string(rec->Timestamp) + "|0|1|0|0";
  EXPECT_EQ(first, wantLine);
  std::string best;
  std::getline(in, best);
  EXPECT_EQ(best, "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0\r");
}

TEST_F(WholeGameTest, QuitFromThePauseMenuIsRecordedWithTheQuitFlag) {
  GameRun run;
  int gameFrames = 0;
  run.inGame = [&](int) {
    if (++gameFrames == 30) {
      headless::PressKey(KEY_ESCAPE);
      // let it go as soon as the menu has opened and waits for the release
      UntilTrue([] {
        if (InGame != 2) return false;
        headless::ReleaseKey(KEY_ESCAPE);
        return true;
      });
    }
  };
  int pauseFrames = 0;
  run.inPause = [&](int) {
    // the menu: Up to "Quit", then Space; a click on "Quit" as well, for a
    // menu that takes the mouse
    switch (++pauseFrames) {
      case 2: headless::PressKey(KEY_UP); break;
      case 3: headless::ReleaseKey(KEY_UP); break;
      case 4: headless::PressKey(KEY_SPACE); break;
      case 5: headless::ReleaseKey(KEY_SPACE); break;
      case 6:
        if (const auto* q = FindText("Quit")) PointAt(q->x + 5, q->y + 5);
        break;
      case 7: headless::PressMouse(1); break;
      case 8: headless::ReleaseMouse(1); break;
      default: break;
    }
  };
  Play(run);
  ASSERT_TRUE(run.gameOver);
  EXPECT_GT(pauseFrames, 0);
  auto rec = OnlyRecord();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->Quit, 1);
  EXPECT_EQ(rec->Score, 0);
  ASSERT_FALSE(run.huds.empty());
  EXPECT_EQ(run.huds.back(), "10 (3) 0000000000");  // nothing given up before the quit
}

// Aims from the shooter of a hole's colour straight at it, one shot at a time.
struct Marksman {
  int step = -1;
  float tx = 0, ty = 0, sx = 0, sy = 0;
  int shots = 0;
  std::map<std::pair<int, int>, int> tries;  // a shot that failed is tried less

  static double Obstruction(const ter& s, const le& target) {
    double blocked = 0;
    const double dx = target.x - s.x, dy = target.y - s.y, len2 = dx * dx + dy * dy;
    for (const auto& h : holes.ToVector()) {
      if (h.get() == &target || h->dead) continue;
      double t = ((h->x - s.x) * dx + (h->y - s.y) * dy) / len2;
      t = std::fmax(0, std::fmin(1, t));
      const double px = s.x + t * dx - h->x, py = s.y + t * dy - h->y;
      const double d = std::sqrt(px * px + py * py);
      if (d < h->pull) blocked += 1 - d / h->pull;
    }
    return blocked + std::sqrt(len2) / 2000;
  }

  void Frame() {
    if (step < 0) {
      if (CountList(balls) > 0 || CountList(holes) == 0) return;
      for (const auto& h : holes.ToVector())
        if (h->show < 0) return;
      double best = 1e9;
      for (const auto& h : holes.ToVector()) {
        if (h->dead) continue;
        for (const auto& s : shooters.ToVector()) {
          if (s->c != h->c) continue;
          const double o = Obstruction(*s, *h) + 0.6 * tries[{static_cast<int>(h->x), static_cast<int>(h->y)}];
          if (o < best) {
            best = o;
            tx = h->x;
            ty = h->y;
            sx = s->x;
            sy = s->y;
          }
        }
      }
      if (best >= 1e9) return;
      ++tries[{static_cast<int>(tx), static_cast<int>(ty)}];
      step = 0;
    }
    switch (step++) {
      case 0: PointAt(sx, sy); break;
      case 1: headless::PressMouse(1); break;
      case 2: PointAt(tx, ty); break;
      case 3: break;  // the aim takes the pointer sampled after the move
      case 4:
        headless::ReleaseMouse(1);
        ++shots;
        break;
      default: step = -1; break;
    }
  }
};

TEST_F(WholeGameTest, RoundClearedByAimedShots) {
  GameRun run;
  Marksman m;
  bool cleared = false;
  run.inGame = [&](int frame) {
    if (!cleared && FindText("Level Complete")) cleared = true;
    if (!cleared) {
      m.Frame();
      return;
    }
    if (FindText("Round 2") || CountList(holes) > 0) ToggleR(frame);  // then give the game up
  };
  run.mode = 0;  // "Less": twelve holes in round 1
  Play(run);
  ASSERT_TRUE(run.gameOver);
  EXPECT_TRUE(cleared) << "shots fired: " << m.shots;
  EXPECT_TRUE(AnyTextSeen("Round 2"));
  EXPECT_TRUE(AnyTextSeen("Shot Bonus"));
  auto rec = OnlyRecord();
  ASSERT_TRUE(rec);
  EXPECT_GT(rec->Score, 0);
  EXPECT_EQ(rec->GameMode, 0);
  ASSERT_FALSE(run.huds.empty());
  EXPECT_EQ(std::to_string(rec->Score), std::to_string(std::stoll(run.huds.back().substr(7))));
}

}  // namespace

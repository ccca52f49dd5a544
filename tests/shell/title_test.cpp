// The title screen driven by scripted input on the headless backend.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "framework/framework.h"
#include "musicgen/musicgen.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "records/records.h"
#include "shell/shell.h"
#include "shell_fixture.h"
#include "support/walk.h"

using namespace shelltest;

namespace {

// 800 x 600 window, 1280 x 960 virtual: virtual = real x 1.6.
using support::ClickStart;
using support::DownAndSpace;
using support::kStartX;
using support::kStartY;
constexpr int kMoreX = 400, kMoreY = 500;  // inside the "More" box at rest

bool HasRect(float x, float y, float w, float h) {
  for (const auto& d : headless::LastFrameDraws())
    if (d.kind == headless::DrawKind::Rect && d.x == x && d.y == y && d.x2 == w && d.y2 == h) return true;
  return false;
}

class Title : public ::testing::Test {
 protected:
  void SetUp() override { FreshState(); }
  TempTree tree;
};

TEST_F(Title, FirstFrameAfterLoading) {
  struct {
    int gameMode = -1, inGame = -1, mouseInput = -1, players = -1, clock = -1;
    bool texts = false, panelSliding = false, panelAtRest = false;
  } seen;
  Script script;
  script.onTitle = [&](int frame) {
    seen.gameMode = GameMode;
    seen.inGame = InGame;
    seen.mouseInput = MouseInput;
    seen.players = AvailablePlayers;
    seen.clock = headless::Display().open ? MilliSecs() : -1;
    seen.texts = true;
    for (const char* t : {"Click Here to Start", "Less", "Normal", "More", "Vorrel", "Skorp", "Hit [Tab] for settings",
                          "A Game by Morvath", "Font : Roboto Condensed by Google", "Sound Effects by Morvath"})
      seen.texts = seen.texts && LastFrameHasText(t);
    // narrow window: 416 wide panel, 13 units a frame; first frame slidein 1
    seen.panelSliding = HasRect(10 - (416 - 13), 960 - 430, 416, 422);
    headless::AtFrame(frame + 40, [&] { headless::PressKey(27); });
  };
  script.everyFlip = [&](int frame) {
    if (script.titleFrame >= 0 && frame == script.titleFrame + 36) seen.panelAtRest = HasRect(10, 530, 416, 422);
  };
  RunScripted(tree, script);
  EXPECT_EQ(seen.gameMode, 1);
  EXPECT_EQ(seen.inGame, 0);
  EXPECT_EQ(seen.mouseInput, 1);
  EXPECT_EQ(seen.players, 1);
  EXPECT_GE(seen.clock, 2500);
  EXPECT_TRUE(seen.texts);
  EXPECT_TRUE(seen.panelSliding);
  EXPECT_TRUE(seen.panelAtRest);
  EXPECT_EQ(Credit[2], "skorp.example | morvath.example");
  EXPECT_EQ(credits, 21);
}

TEST_F(Title, ClickInTheStartBoxStartsAGame) {
  int started = -1, pressedAt = -1;
  Script script;
  script.onTitle = [&](int frame) {
    headless::AtFrame(frame + 35, [] { headless::MovePointer(kStartX, kStartY); });
    headless::AtFrame(frame + 37, [&] {
      pressedAt = headless::FrameCount();
      headless::PressMouse(1);
    });
  };
  script.everyFlip = [&](int frame) {
    if (started < 0 && InGame == 1) {
      started = frame;
      headless::RequestClose();  // leave from inside the game
    }
  };
  EXPECT_EQ(RunScripted(tree, script), 0);
  ASSERT_GE(pressedAt, 0);
  EXPECT_GT(started, pressedAt);
  EXPECT_LE(started, pressedAt + 3);
  EXPECT_GE(script.exitFrame, 0);
}

TEST_F(Title, NoStartWhileTheOptionsOverlayIsOut) {
  int started = -1, closedAt = -1;
  Script script;
  script.onTitle = [&](int frame) {
    headless::AtFrame(frame + 35, [] {
      headless::MovePointer(kStartX, kStartY);
      headless::PressKey(9);
      headless::ReleaseKey(9);
    });
    headless::AtFrame(frame + 50, [] { headless::PressMouse(1); });
    headless::AtFrame(frame + 60, [&] {
      closedAt = headless::FrameCount();
      headless::PressKey(9);
      headless::ReleaseKey(9);
    });
  };
  script.everyFlip = [&](int frame) {
    if (started < 0 && InGame == 1) {
      started = frame;
      headless::RequestClose();
    }
  };
  RunScripted(tree, script);
  ASSERT_GE(closedAt, 0);
  // the panel needs nine frames back to -268 before a held button starts
  EXPECT_GE(started, closedAt + 8);
  EXPECT_LE(started, closedAt + 12);
}

TEST_F(Title, DifficultyByKeysWrapsAndByPointer) {
  std::vector<int> modes;
  auto Note = [&] { modes.push_back(GameMode); };
  Script script;
  script.onTitle = [&](int f) {
    headless::AtFrame(f + 2, [] { headless::PressKey(38); });  // Up: Normal -> Less
    headless::AtFrame(f + 4, Note);
    headless::AtFrame(f + 8, Note);  // held: one step only
    headless::AtFrame(f + 9, [] { headless::ReleaseKey(38); });
    headless::AtFrame(f + 11, [] { headless::PressKey(38); });  // Less -> More
    headless::AtFrame(f + 13, Note);
    headless::AtFrame(f + 14, [] { headless::ReleaseKey(38); });
    headless::AtFrame(f + 16, [] { headless::PressKey(40); });  // Down: More -> Less
    headless::AtFrame(f + 18, Note);
    headless::AtFrame(f + 19, [] { headless::ReleaseKey(40); });
    headless::AtFrame(f + 40, [] { headless::MovePointer(kMoreX, kMoreY); });
    headless::AtFrame(f + 42, [] { headless::PressMouse(1); });
    headless::AtFrame(f + 45, Note);
    headless::AtFrame(f + 46, [] {
      headless::ReleaseMouse(1);
      headless::PressKey(27);
    });
  };
  script.everyFlip = [&](int) { EXPECT_NE(InGame, 1) << "no game may start from these inputs"; };
  RunScripted(tree, script);
  EXPECT_EQ(modes, (std::vector<int>{0, 0, 2, 0, 2}));
}

TEST_F(Title, EscHeldWhenTheTitleComesUpQuitsAtOnce) {
  headless::AtTime(1000, [] { headless::PressKey(27); });
  Script script;
  script.onTitle = [](int) {};
  EXPECT_EQ(RunScripted(tree, script), 0);
  EXPECT_EQ(script.titleFrames, 1);
  EXPECT_GE(script.exitFrame, 0);
}

TEST_F(Title, TheBodyRunsOncePerProcess) {
  Script script;
  ASSERT_EQ(RunScripted(tree, script), 0);
  const int flips = headless::FlipCount();
  const auto log = ReadBytes(tree.Files() + "Debug.txt");
  headless::SetClock(0);
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(credits, 21);
  EXPECT_EQ(Credit[21], "");
  EXPECT_EQ(headless::FlipCount(), flips);
  EXPECT_EQ(ReadBytes(tree.Files() + "Debug.txt"), log);
}

// The loading wait holds the last loading picture until 2.5 s after the
// clock reading taken before the display opened; near the end of the clock
// that deadline wraps negative and the wait ends at once.
TEST_F(Title, StartUpNearTheEndOfTheClock) {
  struct Case {
    int start;
    bool waits;
  } cases[] = {{0, true}, {1000000, true}, {2147483647 - 1000, false}};
  for (const auto& c : cases) {
    FreshState();
    TempTree fresh;  // the settings of one run must not reach the next
    headless::SetClock(c.start);
    // costly frames end the engine test early, so loading takes well under 2.5 s
    headless::SetFrameCost([](int) { return 30; });
    std::vector<unsigned> flips;  // clock at each flip, up to the title's first
    Script script;
    script.everyFlip = [&](int) {
      if (script.titleFrame < 0) flips.push_back(static_cast<unsigned>(headless::ClockNow()));
    };
    EXPECT_EQ(RunScripted(fresh, script), 0) << c.start;
    ASSERT_GE(script.titleFrame, 0) << c.start;
    ASSERT_GE(flips.size(), 2u) << c.start;
    // from the splash (just after the reading) to the title's first frame
    const unsigned held = flips.back() - flips.front();
    const unsigned loading = flips[flips.size() - 2] - flips.front();
    ASSERT_LT(loading, 2000u) << c.start;
    if (c.waits) {
      EXPECT_GE(held, 2500u) << c.start;
      EXPECT_LE(held, 2600u) << c.start;
    } else {
      EXPECT_LT(held, loading + 100) << c.start << ": the wait did not end at once";
    }
  }
}

// A clock that jumps back during the loading wait ends it, rather than
// holding the picture until the clock comes round again.
TEST_F(Title, LoadingWaitEndsWhenTheClockJumpsBack) {
  headless::SetClock(1000000);
  headless::SetFrameCost([](int) { return 30; });
  int titleClock = -1;
  Script script;
  script.everyFlip = [&](int frame) {
    if (frame == 1) headless::AtTime(headless::ClockNow() + 2000, [] { headless::SetClock(5); });
    if (titleClock < 0 && LastFrameHasText("Click Here to Start")) titleClock = headless::ClockNow();
  };
  EXPECT_EQ(RunScripted(tree, script), 0);
  ASSERT_GE(script.titleFrame, 0);
  EXPECT_GE(titleClock, 5);
  EXPECT_LT(titleClock, 100) << "the wait went on after the jump";
}

TEST_F(Title, SongKeysStartTheirOwnSongSeedAndTempo) {
  struct Key {
    int code;
    const char* song;
    int seed;
  };
  const Key keys[] = {{77, "QelPlat", 17}, {78, "Dorvo", 1}, {66, "Pipeline", 64}};
  // each song file names itself in its one drum line
  for (const Key& k : keys)
    WriteBytes(tree.Game() + "music/" + k.song + ".ini", std::string("[DRUMS]\r\n\"") + k.song + "\"\r\n");
  struct Seen {
    std::string line;
    int many = -1, seed = -1, tempo = -1, playing = -1, row = -9, dueIn = -1;
  };
  auto look = [] {
    return Seen{
        QelM_Set[1], QelM_Many[0], QelM_SongSeed, QelM_Tempo, QelM_Playing, QelM_RowAt, QelM_BeatAt - MilliSecs()};
  };
  Seen started[3], before, again;
  Script script;
  script.onTitle = [&](int f) {
    for (int i = 0; i < 3; ++i) {
      headless::AtFrame(f + 2 + 10 * i, [code = keys[i].code] { headless::PressKey(code); });
      headless::AtFrame(f + 3 + 10 * i, [&, i] { started[i] = look(); });
    }
    // the same key again, once the song has played a while, starts it over
    headless::AtFrame(f + 60, [&] { before = look(); });
    headless::AtFrame(f + 60, [] { headless::PressKey(66); });
    headless::AtFrame(f + 61, [&] { again = look(); });
    headless::AtFrame(f + 64, [] { headless::PressKey(27); });
  };
  EXPECT_EQ(RunScripted(tree, script), 0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(keys[i].song);
    EXPECT_EQ(started[i].line, keys[i].song);
    EXPECT_EQ(started[i].many, 1);
    EXPECT_EQ(started[i].seed, keys[i].seed);
    EXPECT_EQ(started[i].tempo, 62) << "tempo 125: 62 ms a row";
    EXPECT_EQ(started[i].playing, 1);
    EXPECT_EQ(started[i].row, -1);
    EXPECT_GT(started[i].dueIn, 200) << "the first row about a quarter of a second after the key";
    EXPECT_LE(started[i].dueIn, 250);
  }
  EXPECT_GT(before.row, 0);
  EXPECT_EQ(again.line, "Pipeline");
  EXPECT_EQ(again.row, -1);
  EXPECT_GT(again.dueIn, 200);
}

// Real pixels of a point just inside the text drawn last frame, or -1, -1.
std::pair<int, int> InsideText(const std::string& text) {
  for (const auto& d : headless::LastFrameDraws())
    if (d.kind == headless::DrawKind::Text && d.text == text)
      return {static_cast<int>((d.x + 3) * 800 / VScrw), static_cast<int>((d.y + 3) * 600 / VScrh)};
  return {-1, -1};
}

// Steps of a walk from the title through a game to its pause menu
// (ClickStart and DownAndSpace: support/walk.h).
// At the frame, the start click let go and Esc tapped for the pause menu.
void ReleaseAndTapEsc(int frame) {
  headless::AtFrame(frame, [] {
    headless::ReleaseMouse(1);
    headless::PressKey(27);
    headless::AtTime(MilliSecs() + 100, [] { headless::ReleaseKey(27); });
  });
}

// A walk from the title through a game, the pause menu's "Quit" and the name
// entry back to the title, each step some frames after the one before it.
struct WalkBack {
  enum Phase { kTitle, kGame, kPause, kNaming, kBack } phase = kTitle;
  int gap;
  // Takes the next step when its moment has come; true in the flip that
  // shows the title again.
  bool Step(int frame) {
    switch (phase) {
      case kTitle:
        if (InGame != 1) break;
        phase = kGame;
        ReleaseAndTapEsc(frame + gap);
        break;
      case kGame:
        if (InGame != 2) break;
        phase = kPause;
        DownAndSpace(frame + gap);
        break;
      case kPause:
        if (!LastFrameHasText("Enter Your Name")) break;
        phase = kNaming;
        headless::AtFrame(frame + gap, [] {
          headless::PressMouse(1);
          headless::AtTime(MilliSecs() + 100, [] { headless::ReleaseMouse(1); });
        });
        break;
      case kNaming:
        if (InGame != 0 || !LastFrameHasText("Click Here to Start")) break;
        phase = kBack;
        return true;
      case kBack: break;
    }
    return false;
  }
};

// A song started on the title plays on through a game, its pause menu and
// the name entry, since every one of their frames runs the music tick.
TEST_F(Title, ASongPlaysOnThroughTheGamePauseAndNameEntry) {
  WalkBack walk{.gap = 40};
  int rows[5] = {0, 0, 0, 0, 0};  // rows played in each phase
  int last = -1;
  Script script;
  script.onTitle = [](int f) {
    headless::AtFrame(f + 2, [] { headless::PressKey(77); });
    ClickStart(f);
  };
  script.everyFlip = [&](int frame) {
    const int at = QelM_SongAt * 64 + QelM_RowAt;
    if (QelM_Playing && last >= 0 && at != last) ++rows[walk.phase];
    last = QelM_Playing ? at : -1;
    if (walk.Step(frame)) headless::AtFrame(frame + 5, [] { headless::RequestClose(); });
  };
  EXPECT_EQ(RunScripted(tree, script), 0);
  ASSERT_EQ(walk.phase, WalkBack::kBack) << "the run did not come back to the title";
  const char* names[4] = {"title", "game", "pause menu", "name entry"};
  // about a row every 62 ms: 40 frames of 16.7 ms hold ten rows; the title
  // keeps the song for some 35 frames, the first 250 ms of them lead-in
  const int least[4] = {3, 8, 8, 8};
  for (int p = 0; p < 4; ++p) EXPECT_GE(rows[p], least[p]) << names[p];
}

TEST_F(Title, AfterAGameTheButtonAndEscMustBeSeenUpFirst) {
  enum Phase { kTitle, kGame, kPause, kNaming, kBack, kSecond } phase = kTitle;
  int backAt = -1, secondStart = -1, releasedAt = -1, entryAt = -1;
  bool onTitleWhileHeld = true, heldAtRelease = false;
  Script script;
  script.onTitle = [](int f) { ClickStart(f); };
  script.everyFlip = [&](int frame) {
    switch (phase) {
      case kTitle:
        if (InGame != 1) break;
        phase = kGame;
        ReleaseAndTapEsc(frame + 3);
        break;
      case kGame:
        if (InGame != 2) break;
        if (auto at = InsideText("Quit"); at.first >= 0) {
          phase = kPause;
          // a button pressed on "Quit" plays no part in the menu and is held
          // on into the title; Down and Space quit
          headless::MovePointer(at.first, at.second);
          headless::AtFrame(frame + 2, [] { headless::PressMouse(1); });
          DownAndSpace(frame + 3);
        }
        break;
      case kPause:
        if (LastFrameHasText("Game Over") && !KeyDown(27)) {
          // held on into the name entry, let go only by the clock: the entry
          // waits for both without drawing a frame
          headless::PressKey(27);
          releasedAt = MilliSecs() + 3000;
          headless::AtTime(releasedAt, [] {
            headless::ReleaseKey(27);
            headless::ReleaseMouse(1);
          });
        }
        if (LastFrameHasText("Enter Your Name")) {
          phase = kNaming;
          entryAt = MilliSecs();
          // a click ends the entry; held on, it must be let go before the title
          headless::PressMouse(1);
          headless::AtTime(MilliSecs() + 2000, [&] {
            heldAtRelease = LastFrameHasText("Enter Your Name");
            headless::ReleaseMouse(1);
          });
        }
        break;
      case kNaming:
        if (InGame == 0 && LastFrameHasText("Click Here to Start")) {
          phase = kBack;
          backAt = frame;
          onTitleWhileHeld = MouseDown(1);
          headless::AtFrame(frame + 48, [] { headless::MovePointer(kStartX, kStartY); });
          headless::AtFrame(frame + 50, [] { headless::PressMouse(1); });
        }
        break;
      case kBack:
        if (InGame != 1) break;
        phase = kSecond;
        secondStart = frame;
        headless::RequestClose();
        break;
      case kSecond: break;
    }
  };
  EXPECT_EQ(RunScripted(tree, script), 0);
  ASSERT_GE(backAt, 0) << "the game never came back to the title";
  EXPECT_GE(entryAt, releasedAt) << "the name entry drew while Esc and the button were held";
  EXPECT_TRUE(heldAtRelease) << "the held click did not keep the name entry up until let go";
  EXPECT_FALSE(onTitleWhileHeld) << "the title came back with the button still held";
  EXPECT_GT(secondStart, backAt + 50);
  EXPECT_LE(secondStart, backAt + 53);
}

// Every title frame of a run through the slide-in, a difficulty step by key
// and one by the pointer, a game and back, and the key and joystick prompt,
// held to the recording in title_draws.txt (made before the title's loop was
// split into steps; see support::CompareWithRecording for how to record it
// again): a line for each frame with its draws' count and checksum, and all
// the draws of some of them. Without the font files every text falls back to
// the built-in font, so the recording does not depend on the installed fonts.
TEST_F(Title, EachFrameDrawsAsRecorded) {
  for (const auto& f : std::filesystem::directory_iterator(tree.Files() + "Common"))
    if (f.path().extension() == ".ttf") std::filesystem::remove(f.path());
  WalkBack walk{.gap = 3};
  std::string text;
  int titleFrames = 0;
  const std::set<int> dumped = {1, 17, 33, 36, 39};  // and the first frames back from the game
  int backAt = -1;
  auto Record = [&] {
    const auto& draws = headless::LastFrameDraws();
    if (!support::FindText(draws, "Less")) return;
    ++titleFrames;
    const std::string lines = support::DrawLines(draws);
    std::uint64_t sum = 1469598103934665603ull;
    for (unsigned char c : lines) sum = (sum ^ c) * 1099511628211ull;
    text += "title frame " + std::to_string(titleFrames) + ": " + std::to_string(draws.size()) + " draws, sum " +
            std::to_string(sum) + ", mode " + std::to_string(GameMode) + ", HoldMe " + std::to_string(HoldMe) +
            ", fscroll " + std::to_string(fscroll) + "\n";
    if (dumped.count(titleFrames) || (backAt > 0 && titleFrames >= backAt && titleFrames <= backAt + 2)) text += lines;
  };
  Script script;
  script.onTitle = [](int f) {
    headless::AtFrame(f + 2, [] { headless::PressKey(KEY_UP); });
    headless::AtFrame(f + 9, [] { headless::ReleaseKey(KEY_UP); });
    headless::AtFrame(f + 33, [] { headless::MovePointer(kMoreX, kMoreY); });
    headless::AtFrame(f + 34, [] { headless::PressMouse(1); });
    headless::AtFrame(f + 35, [] {
      headless::ReleaseMouse(1);
      headless::MovePointer(kStartX, kStartY);
    });
    headless::AtFrame(f + 37, [] { headless::PressMouse(1); });
  };
  script.everyFlip = [&](int frame) {
    if (walk.Step(frame)) {
      backAt = titleFrames + 1;  // this frame, the rest of the one that ran the game
      // the key and joystick prompt, a difficulty step by Down, then Esc
      headless::AtFrame(frame + 10, [] { MouseInput = 0; });
      headless::AtFrame(frame + 14, [] { headless::PressKey(KEY_DOWN); });
      headless::AtFrame(frame + 16, [] { headless::ReleaseKey(KEY_DOWN); });
      headless::AtFrame(frame + 45, [] { headless::PressKey(KEY_ESCAPE); });
    }
    Record();
  };
  EXPECT_EQ(RunScripted(tree, script), 0);
  ASSERT_EQ(walk.phase, WalkBack::kBack) << "the run did not come back to the title";
  EXPECT_EQ(support::CompareWithRecording(support::BesideSource(__FILE__, "title_draws.txt"), text), "");
}

}  // namespace

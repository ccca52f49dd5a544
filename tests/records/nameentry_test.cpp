// The name entry with scripted input on the headless backend: what each frame
// takes from the keyboard, what ends the entry, the waits for held inputs and
// what the screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "records/records.h"
#include "support/state.h"

namespace {

using headless::DrawKind;

// The input that finishes the entry. An act with kNone only edits, and the entry keeps running
// after it.
enum End { kNone, kReturn, kEsc, kClick };

// Inputs given right after the entry's n-th frame was shown.
struct Act {
  // Counted from 1, so input given at frame 1 first shows its effect in frame 2.
  int frame;
  std::string typed;
  // Presses that all fall within the same frame, not spread over later ones.
  int backspaces = 0;
  End end = kNone;
};

class NameEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    support::FreshState();
    ASSERT_TRUE(Graphics(1280, 960));
    SetVirtualResolution(1280, 960);
    VScrw = 1280;
    VScrh = 960;
    // a script that never ends the entry fails instead of hanging
    headless::AtTime(600000, [] { throw headless::ProgramEnded{-1}; });
    // callbacks given to the backend stay for the whole test: one that hands
    // each flip to the script of the entry running now
    flipFn = nullptr;
    headless::OnFlip([](int frame) {
      if (flipFn) flipFn(frame);
    });
  }
  // The script is static and captures locals of the running test by reference. When ProgramEnded
  // is thrown out of an entry, the reset after GetPlayerName is skipped, so clearing it here keeps
  // a dangling script from reaching the next test.
  void TearDown() override { flipFn = nullptr; }
  static inline std::function<void(int)> flipFn;

  // The name the last frame showed, without the cursor; "?" when none.
  static std::string Shown() {
    // The name is found as the first non-empty text that isn't the heading. Its last character is
    // the cursor, "_" or a blank, so an empty name gives "" and stays distinct from "?".
    for (const auto& d : headless::LastFrameDraws())
      if (d.kind == DrawKind::Text && d.text != "Enter Your Name" && !d.text.empty())
        return d.text.substr(0, d.text.size() - 1);
    return "?";
  }

  struct Run {
    std::vector<std::string> shown;  // per frame of the entry
    // Stays -1 if no end input was ever released, which the tests check before comparing the two
    // clocks.
    int releasedAt = -1;             // clock when the end input was let go
    int returnedAt = -1;
  };
  static Run Enter(const std::vector<Act>& acts) {
    Run run;
    // Taken before the entry starts, so that its first flip gives n = 1.
    const int first = headless::FrameCount();
    flipFn = [&](int frame) {
      const int n = frame - first;
      // Recorded before the acts are applied: each element is the name as it stood before that
      // frame's input.
      run.shown.push_back(Shown());
      // A second limit beside the one on the clock, with its own code: it stops an entry that
      // keeps drawing but misses its end input.
      if (n > 200) throw headless::ProgramEnded{-2};
      for (const Act& a : acts) {
        if (a.frame != n) continue;
        // Typed text goes in ahead of the Backspace presses of the same act, and both wait for the
        // next frame.
        headless::TypeText(a.typed);
        for (int i = 0; i < a.backspaces; ++i) headless::PressKey(KEY_BACKSPACE);
        // Lets a later act press the key anew instead of finding it still down.
        headless::ReleaseKey(KEY_BACKSPACE);
        if (a.end == kNone) continue;
        if (a.end == kClick) headless::PressMouse(1);
        else headless::PressKey(a.end == kReturn ? KEY_ENTER : KEY_ESCAPE);
        // The end input stays down for 40 ms, so that returning on the press can be told from
        // returning on the release. The time is captured by value because this local is gone when
        // the callback runs.
        const int at = MilliSecs() + 40;
        headless::AtTime(at, [&run, at] {
          headless::ReleaseKey(KEY_ENTER);
          headless::ReleaseKey(KEY_ESCAPE);
          headless::ReleaseMouse(1);
          run.releasedAt = at;
        });
      }
    };
    // The whole entry runs inside this call, and the script above is driven from its flips.
    EXPECT_EQ(GetPlayerName(), 0);
    run.returnedAt = MilliSecs();
    flipFn = nullptr;
    return run;
  }
};

TEST_F(NameEntry, EditsTheNameFrameByFrame) {
  struct Case {
    const char* label;
    std::string before;
    std::vector<Act> acts;
    std::string after;
    // Left empty where only the final name and the number of frames matter.
    std::vector<std::string> frames;  // names the frames showed, when given
  };
  // Example: "abc" typed after frame 1 onto "P" shows "Pa", "Pab" and "Pabc" in frames 2 to 4, and
  // Return after frame 6 leaves frame 7 as the last, seven names in all.
  const Case cases[] = {
      {"Return at once keeps the name", "Zed", {{1, "", 0, kReturn}}, "Zed", {"Zed", "Zed"}},
      {"erasing all gives an empty name",
       "Ab",
       {{1, "", 1}, {2, "", 1}, {3, "", 1}, {4, "", 0, kReturn}},
       "",
       {"Ab", "A", "", "", ""}},
      {"Esc ends as Return does", "", {{1, "Jo"}, {4, "", 0, kEsc}}, "Jo", {}},
      {"a click ends as Return does", "", {{1, "Mo"}, {4, "", 0, kClick}}, "Mo", {}},
      {"typed faster than a frame: one a frame, in order",
       "P",
       {{1, "abc"}, {6, "", 0, kReturn}},
       "Pabc",
       {"P", "Pa", "Pab", "Pabc", "Pabc", "Pabc", "Pabc"}},
      {"a character and Backspace in one frame",
       "Al",
       {{1, "x", 1}, {3, "", 0, kReturn}},
       "Al",
       {"Al", "Al", "Al", "Al"}},
      {"many Backspace presses in one frame take one character", "abc", {{1, "", 3}, {3, "", 0, kReturn}}, "ab", {}},
      {"Backspace on an empty name", "", {{1, "", 1}, {3, "", 0, kReturn}}, "", {}},
      {"a character typed with Return still counts", "", {{1, "z", 0, kReturn}}, "z", {"", "z"}},
      {"\"|\" and control codes are refused, Latin-1 letters taken",
       "",
       {{1,
         "a|\t\x7F\x1B\r\x01"
         "b\xE9"},
        {12, "", 0, kReturn}},
       "ab\xE9",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MyName = c.before;
    const Run run = Enter(c.acts);
    EXPECT_EQ(MyName, c.after);
    // the frame of the end input is the last one drawn
    int endFrame = 0;
    for (const Act& a : c.acts)
      if (a.end != kNone) endFrame = a.frame;
    EXPECT_EQ(static_cast<int>(run.shown.size()), endFrame + 1);
    if (!c.frames.empty()) {
      EXPECT_EQ(run.shown, c.frames);
    }
    // it returns only once the end input is up again
    ASSERT_GE(run.releasedAt, 0);
    EXPECT_GE(run.returnedAt, run.releasedAt);
  }
}

TEST_F(NameEntry, TheNextEntryStartsFromTheNameLeft) {
  MyName = "Kim";
  Enter({{1, "", 1}, {2, "", 1}, {3, "", 1}, {4, "", 0, kReturn}});
  EXPECT_EQ(MyName, "");
  // Ends at once without typing, so a name restored from before the first entry would show up
  // here.
  const Run again = Enter({{1, "", 0, kReturn}});
  EXPECT_EQ(again.shown.front(), "");
  EXPECT_EQ(MyName, "");
}

TEST_F(NameEntry, InputsHeldFromTheGameDoNotEndIt) {
  MyName = "Lu";
  headless::TypeText("q");  // typed during the game: flushed
  // Neither key is released before the entry starts; only the mouse button is let go, half a
  // second later.
  headless::PressKey(KEY_ESCAPE);
  headless::PressKey(KEY_ENTER);
  headless::PressMouse(1);
  const int letGo = MilliSecs() + 500;
  headless::AtTime(letGo, [] { headless::ReleaseMouse(1); });
  int firstFrameAt = -1;
  // Uses its own script rather than Enter, because it also needs the clock at the first flip.
  const Run run = [&] {
    Run r;
    const int first = headless::FrameCount();
    flipFn = [&](int frame) {
      if (firstFrameAt < 0) firstFrameAt = MilliSecs();
      r.shown.push_back(Shown());
      // Return after frame 8 allows one more frame, hence the nine expected below.
      if (frame - first == 8) {
        headless::PressKey(KEY_ENTER);
        headless::AtTime(MilliSecs() + 20, [] { headless::ReleaseKey(KEY_ENTER); });
      }
    };
    GetPlayerName();
    flipFn = nullptr;
    return r;
  }();
  EXPECT_GE(firstFrameAt, letGo) << "a frame was drawn while the button was held";
  EXPECT_EQ(run.shown.size(), 9u) << "ended before the new Return";
  EXPECT_EQ(MyName, "Lu");
}

TEST_F(NameEntry, StripesHeadingAndBlinkingCursor) {
  struct Case {
    int vw, vh;
    size_t bands;
    int lastRed, lastBlue;
  };
  // The expected values fit vh / 10 + 1 bands, with red falling and blue rising by one every two
  // bands: at height 960 the last band is number 96, so red is 49 - 48 = 1 and blue 50 + 48 = 98.
  const Case cases[] = {{1280, 960, 97, 1, 98}, {1600, 900, 91, 4, 95}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vh);
    SetVirtualResolution(static_cast<float>(c.vw), static_cast<float>(c.vh));
    VScrw = c.vw;
    VScrh = c.vh;
    MyName = "Ivy";
    std::vector<std::vector<headless::DrawRecord>> frames;
    std::vector<int> clocks;
    flipFn = [&](int) {
      frames.push_back(headless::LastFrameDraws());
      clocks.push_back(MilliSecs());
      // Tested for equality so that Return is pressed once; 40 frames give the cursor time to
      // change.
      if (frames.size() == 40) {
        headless::PressKey(KEY_ENTER);
        headless::AtTime(MilliSecs() + 20, [] { headless::ReleaseKey(KEY_ENTER); });
      }
    };
    GetPlayerName();
    flipFn = nullptr;
    ASSERT_GE(frames.size(), 40u);

    const auto& draws = frames[0];
    std::vector<headless::DrawRecord> bands;
    for (const auto& d : draws)
      if (d.kind == DrawKind::Rect) bands.push_back(d);
    ASSERT_EQ(bands.size(), c.bands);
    EXPECT_EQ(draws.front().kind, DrawKind::Cls);
    EXPECT_EQ(bands[0].red, 49);
    EXPECT_EQ(bands[0].blue, 50);
    EXPECT_EQ(bands.back().red, c.lastRed);
    EXPECT_EQ(bands.back().green, 0);
    EXPECT_EQ(bands.back().blue, c.lastBlue);
    for (size_t j = 0; j < bands.size(); ++j) {
      EXPECT_FLOAT_EQ(bands[j].x, -100);
      EXPECT_FLOAT_EQ(bands[j].y, 30.0f * j);
      EXPECT_FLOAT_EQ(bands[j].x2, c.vw + 1800.0f);
      EXPECT_FLOAT_EQ(bands[j].rotation, -45);
    }

    bool sawCursor = false, sawBlank = false;
    for (size_t f = 0; f < frames.size(); ++f) {
      // These point into the stored frame, which stays unchanged while they are used.
      const headless::DrawRecord *heading = nullptr, *name = nullptr;
      for (const auto& d : frames[f]) {
        if (d.kind != DrawKind::Text) continue;
        if (d.text == "Enter Your Name") heading = &d;
        else if (d.text.rfind("Ivy", 0) == 0) name = &d;
      }
      ASSERT_NE(heading, nullptr);
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(heading->green, 255);
      EXPECT_EQ(heading->red + heading->blue, 0);
      EXPECT_FLOAT_EQ(heading->rotation, 0);
      // Text is measured in the current font, so the font of the recorded draw has to be selected
      // first.
      SetImageFont(heading->font);
      EXPECT_NEAR(heading->x + TextWidth(heading->text) / 2.0, c.vw / 2, 1.0);
      EXPECT_NEAR(heading->y + TextHeight(heading->text) / 2.0, c.vh / 2 - 100, 1.0);
      SetImageFont(name->font);
      // Centred on the name without its cursor, so the name doesn't shift sideways as the cursor
      // blinks.
      EXPECT_FLOAT_EQ(name->x, static_cast<float>(c.vw / 2 - TextWidth("Ivy") / 2));
      // the cursor was chosen from the clock shortly before the flip
      ASSERT_EQ(name->text.size(), 4u);
      if (name->text[3] == '_') sawCursor = true;
      else if (name->text[3] == ' ') sawBlank = true;
      else ADD_FAILURE() << name->text;
    }
    EXPECT_TRUE(sawCursor && sawBlank) << "the cursor never blinked over 40 frames";
  }
}

}  // namespace

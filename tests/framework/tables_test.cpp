// The framework's tables: one reset puts every one back, and the changes other
// layers make through the named functions touch only what they name.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "framework/assets.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "support/state.h"

namespace {

// Checks the framework's global tables from two sides: one reset restores them, and a named change
// moves no slot beyond its own. The first test spoils the tables one after another through lambdas
// and resets once at the end. The second gives each row a fresh, partly filled state, copies the
// tables, makes the call and counts the slots that differ. Both work on live globals, so they
// start from support::FreshState.
struct TableCase {
  const char* table;
  std::function<void()> dirty;
  std::function<bool()> atStart;
};

TEST(FrameworkTables, OneResetPutsBackEveryTable) {
  const TableCase cases[] = {
      {"settings",
       [] {
         Options[OPT_WIDTH] = 1024;
         AuxDrivers = {"Null"};
       },
       [] { return Options[OPT_WIDTH] == 0 && AuxDrivers.empty(); }},
      // clang-format off
      {"screen sizes", [] { VScrw = 640; MostResses = 3; }, [] { return VScrw == 1280 && MostResses == 0; }},
      {"folders", [] { GameDir = "/x/"; DebugFile = 9; }, [] { return GameDir.empty() && DebugFile == 0; }},
      {"frame clock", [] { DebugMode = 0; UseFPS = 30; }, [] { return DebugMode == 1 && UseFPS == 0; }},
      {"pointer", [] { wx = 5; mh1 = 1; }, [] { return wx == 0 && mh1 == 0; }},
      {"joysticks", [] { StickCount = 2; StickOn[1] = 1; }, [] { return StickCount == 0 && StickOn[1] == 0; }},
      {"fonts", [] { MainFont = "Other"; Font[3] = 7; },
       [] { return MainFont == "RobotoCondensed-Bold" && Font[3] == 0; }},
      {"shared images", [] { CommonIconsF = 4; BadgeGet = 2; }, [] { return CommonIconsF == 0 && BadgeGet == 0; }},
      {"game session", [] { AvailablePlayers = 1; GameMode = 2; },
       // clang-format on
       [] { return AvailablePlayers == 4 && GameMode == 0; }},
      {"game progress",
       [] {
         InGame = 1;
         score = 500;
         MyBest[3] = 4;
       },
       [] { return InGame == 0 && score == 0 && MyBest[3] == 0; }},
      {"player record",
       [] {
         MyName = "Ada";
         Mybadges = 3;
       },
       [] { return MyName == "Player" && Mybadges == 0; }},
  };
  support::FreshState();
  // Rows are spoiled in turn with no reset between them, so the check before each dirty call also
  // fails if an earlier row touched the values this one reads. ASSERT_FALSE shows that the
  // spoiling took effect; without it the last loop could pass on a reset that does nothing.
  for (const TableCase& c : cases) {
    ASSERT_TRUE(c.atStart()) << c.table;
    c.dirty();
    ASSERT_FALSE(c.atStart()) << c.table;
  }
  ResetFrameworkState();
  // EXPECT rather than ASSERT, so one run names every listed table that the reset missed.
  for (const TableCase& c : cases) EXPECT_TRUE(c.atStart()) << c.table;
}

// A nullptr for changed makes an empty std::function, which the loop tests before calling. The
// count in moves is exact: a row that writes the value already in its slot would count 0.
struct ChangeCase {
  const char* change;
  std::function<void()> call;
  std::function<bool()> changed;  // what the call should have done, if it names a change
  int moves;                      // slots of Options, KeyV and StickOn it changes
};

TEST(FrameworkTables, NamedChangesTouchOnlyWhatTheyName) {
  const ChangeCase cases[] = {
      {"a volume", [] { SetVolume(OPT_MUSIC_VOLUME, 70); }, [] { return Options[OPT_MUSIC_VOLUME] == 70; }, 1},
      {"a volume of another slot", [] { SetVolume(OPT_WIDTH, 70); }, nullptr, 0},
      {"an option", [] { SetOption(OPT_FULLSCREEN, 1); }, [] { return Options[OPT_FULLSCREEN] == 1; }, 1},
      {"an option past the table",
       [] {
         SetOption(100, 1);
         SetOption(-1, 1);
       },
       nullptr, 0},
      {"a listed size", [] { ChooseDisplayMode(2); },
       [] { return Options[OPT_MODE_INDEX] == 2 && Options[OPT_WIDTH] == 1280 && Options[OPT_HEIGHT] == 720; }, 3},
      {"a size past the list",
       [] {
         ChooseDisplayMode(3);
         ChooseDisplayMode(0);
       },
       [] { return Options[OPT_MODE_INDEX] == 1 && Options[OPT_WIDTH] == 800; }, 0},
      {"a control", [] { BindControl(CONTROL_BUTTON1, 44); }, [] { return KeyV[CONTROL_BUTTON1] == 44; }, 1},
      {"a control past the table",
       [] {
         BindControl(101, 44);
         BindControl(-1, 44);
       },
       nullptr, 0},
      {"a stick", [] { ToggleStick(2); }, [] { return StickOn[2] == 0; }, 1},
      {"a stick past the slots",
       [] {
         ToggleStick(0);
         ToggleStick(5);
       },
       nullptr, 0},
  };
  for (const ChangeCase& c : cases) {
    support::FreshState();
    // Mode 1 at width 800 is the current choice and slots 1 and 2 are the listed sizes.
    // ChooseDisplayMode(2) therefore moves three slots (index 1 to 2, width 800 to 1280, and the
    // height), while 0 and 3 fall outside the list and move none.
    Options[OPT_MODE_INDEX] = 1;
    Options[OPT_WIDTH] = 800;
    ResolutionW[1] = 800, ResolutionH[1] = 600;
    ResolutionW[2] = 1280, ResolutionH[2] = 720;
    MostResses = 2;
    // Both sticks start on, so ToggleStick(2) must bring its own slot to 0 and leave its neighbour
    // at 1.
    StickOn[1] = StickOn[2] = 1;
    // Copied after the seeding and before the call, so that only the call's own writes count as
    // differences.
    const Settings settingsBefore = settingsState;
    const Joysticks sticksBefore = joysticks;
    c.call();
    if (c.changed) {
      EXPECT_TRUE(c.changed()) << c.change;
    }
    // Apart from what the call names, nothing moved.
    int differ = 0;
    // Each comparison adds 0 or 1. A call that sets its own slot and one other gives 2 and fails
    // where moves is 1, even though changed() is true.
    for (std::size_t i = 0; i < Options.size(); ++i) differ += Options[i] != settingsBefore.Options[i];
    for (std::size_t i = 0; i < KeyV.size(); ++i) differ += KeyV[i] != settingsBefore.KeyV[i];
    for (std::size_t i = 0; i < StickOn.size(); ++i) differ += StickOn[i] != sticksBefore.StickOn[i];
    EXPECT_EQ(differ, c.moves) << c.change;
  }
}

}  // namespace

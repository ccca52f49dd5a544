// ResetProgram puts every subsystem back as a fresh process has it: a second
// run in the same process shows, logs and writes what the first one did.
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

struct RunTrace {
  int code = 0;
  int flips = 0;
  std::vector<std::string> texts, debugLog, settings;
};

// A whole run from a fresh state: title, Esc, the exit screen, a key.
RunTrace RunOnce() {
  FreshState();
  TempTree tree;
  headless::SetCalendar("05 Mar 2010", "21:07:45");
  Script script;
  RunTrace t;
  t.code = RunScripted(tree, script);
  t.flips = headless::FlipCount();
  t.texts = headless::AllTexts();
  t.debugLog = ReadLines(tree.Files() + "Debug.txt");
  t.settings = ReadLines(tree.Files() + "Setup.ini");
  return t;
}

TEST(ResetProgram, ASecondRunInOneProcessMatchesTheFirst) {
  const RunTrace first = RunOnce();
  ASSERT_EQ(first.code, 0);
  ASSERT_FALSE(first.debugLog.empty());
  ASSERT_FALSE(first.settings.empty());
  // the first run leaves its marks: a used table, a title, a drawn splash
  ASSERT_NE(GameName, "");
  ASSERT_NE(FirstRun, 0);

  const RunTrace second = RunOnce();
  EXPECT_EQ(second.code, first.code);
  EXPECT_EQ(second.flips, first.flips);
  EXPECT_EQ(second.texts, first.texts);
  EXPECT_EQ(second.debugLog, first.debugLog);
  EXPECT_EQ(second.settings, first.settings);
}

}  // namespace

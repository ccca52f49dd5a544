// ResetProgram puts every subsystem back as a fresh process has it: a second
// run in the same process shows, logs and writes what the first one did.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "platform/headless/headless.h"
#include "play/play.h"
#include "records/records.h"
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

// Every list belongs to a subsystem's state: that subsystem's reset, and so
// ResetProgram, empties it and lets go of its records.
TEST(ResetProgram, EachResetEmptiesItsListsAndReleasesTheRecords) {
  struct Case {
    const char* list;
    void (*reset)();
    std::function<std::weak_ptr<Object>()> add;  // one record, held by the list alone
    std::function<int()> count;
  };
  auto entry = []<class T>(const char* name, void (*reset)(), List<T>& list) {
    return Case{name, reset,
                [&list] {
                  auto p = std::make_shared<T>();
                  list.AddLast(p);
                  return std::weak_ptr<Object>(p);
                },
                [&list] { return list.Count(); }};
  };
  const Case cases[] = {
      entry("comments", ResetFrameworkState, comments),
      entry("scoreget", ResetFrameworkState, scoreget),
      entry("Highscores", ResetRecords, Highscores),
      entry("stars", ResetPlayState, stars),
      entry("tails", ResetPlayState, tails),
      entry("balls", ResetPlayState, balls),
      entry("holes", ResetPlayState, holes),
      entry("shooters", ResetPlayState, shooters),
  };
  FreshState();
  for (const auto& c : cases) {
    const std::weak_ptr<Object> first = c.add(), second = c.add();
    ASSERT_EQ(c.count(), 2) << c.list;
    c.reset();
    EXPECT_EQ(c.count(), 0) << c.list;
    EXPECT_TRUE(first.expired() && second.expired()) << c.list;
    // and takes records again
    c.add();
    EXPECT_EQ(c.count(), 1) << c.list;
  }
  std::vector<std::weak_ptr<Object>> held;
  for (const auto& c : cases) held.push_back(c.add());
  ResetProgram();
  for (size_t i = 0; i < held.size(); ++i) {
    EXPECT_EQ(cases[i].count(), 0) << cases[i].list;
    EXPECT_TRUE(held[i].expired()) << cases[i].list;
  }
}

}  // namespace

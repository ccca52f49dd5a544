// "Debug.txt" of whole runs on the headless backend.
#include <algorithm>

#include "platform/headless/headless.h"
#include "records/records.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

// Plays whole scripted runs in a temporary folder tree, then reads the log back as lines and
// compares them with expected blocks by position. The blocks follow one another without gaps, so
// each start index is the sum of the lengths before it, and a block that gains or loses a line
// moves all later indexes. The sound lines depend on the files in the tree, so that block is built
// for each tree. Lines whose position isn't fixed are searched for or counted, and the ending is
// measured from the back.
const std::string kSep = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";

std::vector<std::string> Header() {
  // Parentheses matter here: with braces the string would hold two characters, code 28 and a dash,
  // instead of 28 dashes.
  const std::string rule(28, '-');
  return {"Morvath's Quillory Engine", rule, "Serial #217", rule, "#217 : Vorrel Skorp", rule, "", "Loading"};
}

// Eight lines, as in Header(), so without a setup file this block starts at index 8 and the
// display block at 16.
std::vector<std::string> SettingsTail(const std::string& size) {
  // clang-format off
  return {"Setting Audio Driver", "Set Audio Driver", "", "\tRequested Resolution : " + size,
          "\tSetup Loaded", "", "Grabbing Previous Scores", ""};
  // clang-format on
}

std::vector<std::string> CommonBlock(const TempTree& tree) {
  // clang-format off
  std::vector<std::string> b = {"", "Loading : Common Objects", "", "Switching to Default Folder", "",
                                "\tDefault Fonts", "\tDefault Icons", "\tLogos", "\tBadgeGet", "",
                                "Switching to Game Folder", "", "Loading Sound effects"};
  // clang-format on
  for (int n = 1; n <= 200; ++n) {
    char name[16];
    // The file name is padded to three digits but the log line isn't: 007.wav gives "SFX(7)". A
    // number without a file leaves no line.
    std::snprintf(name, sizeof name, "%03d.wav", n);
    if (Exists(tree.Game() + name)) b.push_back("\tSFX(" + std::to_string(n) + ")");
  }
  b.push_back("Sounds loaded");
  b.push_back("");
  return b;
}

void ExpectAt(const std::vector<std::string>& log, size_t at, const std::vector<std::string>& part) {
  // Guards the indexing below. A fatal failure leaves only this helper, so the calling test goes
  // on with its next check.
  ASSERT_LE(at + part.size(), log.size());
  for (size_t i = 0; i < part.size(); ++i) EXPECT_EQ(log[at + i], part[i]) << "line " << at + i + 1;
}

size_t Count(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

size_t Find(const std::vector<std::string>& log, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < log.size(); ++i)
    if (log[i] == line) return i;
  // A missing line gives log.size(), so callers must assert that the result is below it before
  // they index with it.
  return log.size();
}

// The display block of the first application, up to the engine test.
void ExpectFirstDisplayBlock(const std::vector<std::string>& log, size_t at, const std::string& res,
                             const TempTree& tree) {
  // These are five lines, hence the + 5 for the common block that follows.
  ExpectAt(log, at, {"", kSep, "Applying Graphical Settings", "\tUsing OpenGL Driver", "\tResolution : " + res});
  const auto common = CommonBlock(tree);
  ExpectAt(log, at + 5, common);
  ExpectAt(log, at + 5 + common.size(), {"Starting Engine Test"});
}

void ExpectEnding(const std::vector<std::string>& log) {
  // Needed before the unsigned subtraction: with 3 lines, 3 - 5 wraps around, adding the part's 5
  // lines wraps back to 3, and the bounds check in ExpectAt would pass.
  ASSERT_GE(log.size(), 5u);
  ExpectAt(log, log.size() - 5, {"Closing Up", "", "Bye!", "", "Play again, soon!!"});
}

class DebugLog : public ::testing::Test {
 protected:
  void SetUp() override { FreshState(); }
  TempTree tree;
};

TEST_F(DebugLog, WithoutSetupFile) {
  // Leftover text from an earlier run, which must be gone afterwards: the log is started anew, not
  // appended to.
  WriteBytes(tree.Files() + "Debug.txt", "old run\r\n");
  Script script;
  RunScripted(tree, script);
  const auto log = ReadLines(tree.Files() + "Debug.txt");
  ExpectAt(log, 0, Header());
  ExpectAt(log, 8, SettingsTail("800x600"));
  ExpectFirstDisplayBlock(log, 16, "800x600,0", tree);
  const size_t finished = Find(log, "Finished Loading");
  ASSERT_LT(finished, log.size());
  EXPECT_EQ(log[finished - 1], kSep);
  EXPECT_EQ(log[finished + 1], "Closing Up");
  EXPECT_EQ(Count(log, "old run"), 0u);
  EXPECT_EQ(Count(log, "\tChanged Graphics Mode ingame."), 0u);
  ExpectEnding(log);
}

TEST_F(DebugLog, LinesReachTheFileWhileTheGameRuns) {
  // A crash must not take the last lines with it: by the title screen the
  // loading log is already on disk.
  std::vector<std::string> seen;
  Script script;
  script.onTitle = [&](int frame) {
    // Read from inside the title callback, while the program is still running, so only lines
    // already written to disk can be seen.
    seen = ReadLines(tree.Files() + "Debug.txt");
    headless::AtFrame(frame + 3, [] { headless::PressKey(27); });
  };
  RunScripted(tree, script);
  EXPECT_EQ(Count(seen, "Finished Loading"), 1u);
  EXPECT_EQ(Count(seen, "Closing Up"), 0u);
}

TEST_F(DebugLog, WithSetupFileLinesInFileOrder) {
  WriteBytes(tree.Files() + "Setup.ini",
             "[Graphics]\r\nFullscreen = ON\r\nGfxEngine=dx9\r\nfullscreen = true\r\nESS=0\r\n"
             "Width=1024\r\nHeight=768\r\n");
  Script script;
  RunScripted(tree, script);
  const auto log = ReadLines(tree.Files() + "Debug.txt");
  ExpectAt(log, 0, Header());
  // One line per entry in file order: the repeated full-screen key, in other case and with another
  // value, is logged twice, and ESS=0 still gets its line. Width and Height show only in the
  // requested resolution. Five lines after the header's 8 put the next block at 13 and the display
  // block at 21.
  ExpectAt(log, 8,
           {"\tReading Setup File", "\tSetting to Fullscreen", "\tDirectX 9 Mode", "\tSetting to Fullscreen",
            "\tAssuming Emergency Slow System values."});
  ExpectAt(log, 13, SettingsTail("1024x768"));
  ExpectFirstDisplayBlock(log, 21, "1024x768,32", tree);
  ExpectEnding(log);
  // the engine is always OpenGL once a display was applied
  EXPECT_EQ(Count(ReadLines(tree.Files() + "Setup.ini"), "GFX Engine = OpenGL"), 1u);
}

TEST_F(DebugLog, ApplyWritesAnotherDisplayBlockAndKeepsTheSession) {
  // One older record on disk; the session adds one before applying a mode.
  std::string best = "0";
  // Makes 30 fields: the first "0" and 29 more.
  for (int i = 2; i <= 30; ++i) best += "|0";
  WriteBytes(tree.Game() + "scores.dat", "10|Alice|0|1000|0|1|0|0\r\n" + best + "\r\n");

  std::string nameAtTitle;
  int namesAfterApply = -1;
  std::string nameAfterApply;
  Script script;
  script.onTitle = [&](int frame) {
    nameAtTitle = MyName;
    headless::AtFrame(frame + 2, [&] {
      auto fresh = std::make_shared<Scores>();
      fresh->Name = "Bob";
      fresh->Score = 20;
      fresh->Timestamp = 2000;
      // This record exists only in memory when the mode changes. A count of 2 and the name "Bob"
      // afterwards show that ChangeRes() neither emptied the list nor took the name from the old
      // record again.
      Highscores.AddFirst(fresh);
      MyName = "Bob";
      // what the options overlay's Apply does
      OptionScreen = 0;
      SaveIni();
      ChangeRes();
      namesAfterApply = Highscores.Count();
      nameAfterApply = MyName;
      headless::PressKey(27);
    });
  };
  RunScripted(tree, script);
  EXPECT_EQ(nameAtTitle, "Alice");
  EXPECT_EQ(namesAfterApply, 2);
  EXPECT_EQ(nameAfterApply, "Bob");

  const auto log = ReadLines(tree.Files() + "Debug.txt");
  EXPECT_EQ(Count(log, "Finished Loading"), 1u);
  EXPECT_EQ(Count(log, "Applying Graphical Settings"), 2u);
  EXPECT_EQ(Count(log, "Loading : Common Objects"), 2u);
  EXPECT_EQ(Count(log, "Starting Engine Test"), 2u);
  // The inner search skips the start-up block, so this finds the second application. If "Finished
  // Loading" is missing, the outer search starts at the end and also returns log.size(), which the
  // assert catches.
  const size_t second = Find(log, "Applying Graphical Settings", Find(log, "Finished Loading"));
  ASSERT_LT(second, log.size());
  // The block begins two lines before its title, with the empty line and the separator. The
  // "ingame" line is what sets it apart from the start-up block.
  ExpectAt(log, second - 2,
           {"", kSep, "Applying Graphical Settings", "\tChanged Graphics Mode ingame.", "\tUsing OpenGL Driver",
            "\tResolution : 800x600,0"});
  ExpectEnding(log);

  // one paced flip for the splash, one for the exit screen: no second splash
  const auto syncs = headless::FlipSyncs();
  EXPECT_EQ(std::count(syncs.begin(), syncs.end(), -1), 2);

  // Both the record from disk and the one added in the session must reach the saved file.
  const auto scores = ReadBytes(tree.Game() + "scores.dat");
  EXPECT_NE(scores.find("Bob"), std::string::npos);
  EXPECT_NE(scores.find("Alice"), std::string::npos);
}

}  // namespace

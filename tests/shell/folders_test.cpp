// Missing folders never send the settings, scores, marker or screenshots
// anywhere outside their own folders.
#include <set>

#include "platform/headless/headless.h"
#include "records/records.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;
namespace fs = std::filesystem;

namespace {

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
  return names;
}

const std::set<std::string> kWrittenInFiles = {"Debug.txt", "Setup.ini",
                                               "Vorrel Skorp (Screenshot_05 Mar 2010_210745).png"};

std::set<std::string> With(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshState();
    headless::SetCalendar("05 Mar 2010", "21:07:45");
  }
  // Title: a screenshot, then Esc; a finished game's record is in the list.
  void Run() {
    Script script;
    script.onTitle = [](int frame) {
      auto record = std::make_shared<Scores>();
      record->Name = "Tess";
      Highscores.AddFirst(record);
      headless::AtFrame(frame + 2, [] { headless::PressKey(122); });
      headless::AtFrame(frame + 5, [] { headless::PressKey(27); });
    };
    EXPECT_EQ(RunScripted(tree, script), 0);
    EXPECT_GE(script.exitFrame, 0);
  }
  // Run, and nothing new but the settings, the log and the screenshot in
  // Files, nothing beside it and nothing in Common.
  void RunWritingOnlyInFiles() {
    const auto common = Entries(tree.Files() + "Common");
    const auto files = Entries(tree.Files());
    Run();
    EXPECT_EQ(Entries(tree.Root()), (std::set<std::string>{"Files"}));
    EXPECT_EQ(Entries(tree.Files()), With(files, kWrittenInFiles));
    EXPECT_EQ(Entries(tree.Files() + "Common"), common);
  }
  TempTree tree;
};

TEST_F(Folders, AllPresentEverythingWhereItBelongs) {
  RunWritingOnlyInFiles();
  EXPECT_TRUE(Exists(tree.Game() + "scores.dat"));
  EXPECT_FALSE(Exists(tree.Game() + "crash.dat"));
}

TEST_F(Folders, MissingGameFolder) {
  fs::remove_all(tree.Game());
  // the settings and the log still have their folder; scores and marker have none
  RunWritingOnlyInFiles();
}

TEST_F(Folders, MissingFilesFolder) {
  fs::remove_all(tree.Files());
  Run();
  EXPECT_TRUE(Entries(tree.Root()).empty());
}

TEST_F(Folders, MissingCommonFolderStillRuns) {
  fs::remove_all(tree.Files() + "Common");
  Run();
  EXPECT_TRUE(Exists(tree.Files() + "Setup.ini"));
  EXPECT_TRUE(Exists(tree.Game() + "scores.dat"));
  EXPECT_FALSE(Exists(tree.Files() + "Common"));
}

// A link in the place of any file the game writes, leading to a file of the
// player's or to nothing: that file stays byte for byte and nothing is made
// through the link. The player's two files keep their links; the program's
// own scratch files (log, marker, screenshot) become files of their own.
TEST_F(Folders, LinksInTheirPlaceLeadNoWriteOutside) {
  struct Place {
    std::string path;
    bool players;
  } const places[] = {
      {tree.Files() + "Setup.ini", true},
      {tree.Game() + "scores.dat", true},
      {tree.Files() + "Debug.txt", false},
      {tree.Game() + "crash.dat", false},
      {tree.Files() + *kWrittenInFiles.rbegin(), false},  // the screenshot
  };
  const std::string profile = tree.Root() + "profile", theirs = "export PATH=/usr/bin\n# mine | yours\n";
  for (const auto& p : places) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(p.path + (dangling ? ", dangling link" : ", link to an unrelated file"));
      FreshState();
      headless::SetCalendar("05 Mar 2010", "21:07:45");
      fs::remove(p.path);
      fs::remove(profile);
      if (!dangling) WriteBytes(profile, theirs);
      fs::create_symlink(profile, p.path);
      Run();
      if (dangling) EXPECT_FALSE(fs::exists(profile)) << "a file was made through the link";
      else EXPECT_EQ(ReadBytes(profile), theirs);
      EXPECT_EQ(fs::is_symlink(p.path), p.players);
      fs::remove(p.path);
    }
  }
}

}  // namespace

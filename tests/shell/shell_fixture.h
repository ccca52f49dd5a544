// Shared set-up of the shell tests: a fresh process state, a private copy of
// the generated Files tree, and helpers to script whole runs.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace shelltest {

// Everything back to the state of a fresh process (platform and game globals).
void FreshState();

// A temporary folder, removed at the end; optionally holding a copy of Files/.
class TempTree {
 public:
  explicit TempTree(bool withFiles = true);
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  std::string Root() const { return root_.string() + "/"; }
  std::string Files() const { return Root() + "Files/"; }
  std::string Game() const { return Files() + GAME_SERIAL_DIR "/"; }
  // Points FilesDir/CommonDir/GameDir at this tree and makes the game folder current.
  void UseAsFolders() const;

 private:
  std::filesystem::path root_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Lines split at LF, CR dropped; a final line end gives no extra empty line.
std::vector<std::string> ReadLines(const std::string& path);
bool Exists(const std::string& path);

// True when the frame the latest Flip presented drew this text.
bool LastFrameHasText(const std::string& text);

// Scripted whole run. onTitle runs at the first flip that shows the title
// screen, onExit at the flip of the exit screen; the defaults press Esc a few
// frames into the title and a key on the exit screen.
struct Script {
  std::function<void(int frame)> onTitle;
  std::function<void(int frame)> onExit;
  std::function<void(int frame)> everyFlip;
  int titleFrame = -1;
  int exitFrame = -1;
  int titleFrames = 0;  // flips that showed the title screen
};
// Returns the program's exit code, or -99 when it was still waiting after
// millions of input queries (a script that never ends the run).
int RunScripted(const TempTree& tree, Script& script);

// Runs fn at the next input or clock query, and again at every later query
// while it returns true.
void EveryQuery(std::function<bool()> fn);

}  // namespace shelltest

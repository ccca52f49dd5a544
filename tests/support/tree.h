// A private copy of the generated Files tree in a temporary folder, without
// the files a run leaves behind; removed at the end.
#pragma once
#include <filesystem>
#include <string>

namespace support {

class TempTree {
 public:
  explicit TempTree(bool withFiles = true);
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  // The folder the program runs in, with a trailing '/'.
  std::string Root() const { return root_.string() + "/"; }
  std::string Files() const { return Root() + "Files/"; }
  std::string Game() const { return Files() + GAME_SERIAL_DIR "/"; }
  std::string ScoreFile() const { return Game() + "scores.dat"; }
  // Points FilesDir/CommonDir/GameDir at this tree and makes the game folder current.
  void UseAsFolders() const;

 private:
  std::filesystem::path root_;
};

}  // namespace support

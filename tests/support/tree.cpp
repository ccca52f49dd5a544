/*
 * Builds a throwaway folder under the system's temporary path, filled from TEST_FILES_DIR on
 * request, and points the program's folder globals at it.
 */
#include "support/tree.h"

#include <random>

#include "framework/settings.h"

namespace fs = std::filesystem;

namespace support {

TempTree::TempTree(bool withFiles) {
  std::random_device rd;
  root_ = fs::temp_directory_path() / ("gametree-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(root_);
  if (withFiles) {
    fs::copy(TEST_FILES_DIR, root_ / "Files", fs::copy_options::recursive);
    for (const char* stale : {"Setup.ini", "Debug.txt"}) fs::remove(root_ / "Files" / stale);
    fs::remove(root_ / "Files" / GAME_SERIAL_DIR / "scores.dat");
    fs::remove(root_ / "Files" / GAME_SERIAL_DIR / "crash.dat");
  }
}

TempTree::~TempTree() {
  std::error_code ec;
  // Steps out of the tree before deleting it, since UseAsFolders may have made it current; ec
  // keeps the destructor from throwing.
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(root_, ec);
}

// Needs the game folder to exist, or current_path throws.
void TempTree::UseAsFolders() const {
  FilesDir = Files();
  CommonDir = Files() + "Common/";
  GameDir = Game();
  fs::current_path(Game());
}

}  // namespace support

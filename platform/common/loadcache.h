// Loaded files by path and variant: a file loaded again unchanged (same size
// and modification time) gives back the handle of its first load, so a
// reload of the same assets holds no second copy. Shared by both backends.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

class LoadCache {
 public:
  // The key of path and variant (a pixel size and style, load flags), and the
  // file's stamp; false when the file cannot be stat'ed.
  bool Stamp(const std::string& path, const std::string& variant);
  // The handle loaded from the file as stamped now; 0 when none.
  int Find() const;
  // Records the handle loaded under the last stamp.
  void Remember(int handle);

 private:
  struct Entry {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    int handle = 0;
  };
  std::unordered_map<std::string, Entry> entries_;
  std::string key_;
  Entry stamp_;
};

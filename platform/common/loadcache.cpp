/*
 * Stamp records the key, size and time of one file, and Find and Remember then work on that last
 * stamp, so a Stamp call must come before either.
 */
#include "loadcache.h"

#include <system_error>

bool LoadCache::Stamp(const std::string& path, const std::string& variant) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path abs = fs::absolute(path, ec);
  // When no absolute path can be formed, the path as given serves as the key.
  key_ = (ec ? path : abs.lexically_normal().string()) + '\n' + variant;
  stamp_ = Entry{};
  stamp_.size = fs::file_size(path, ec);
  if (ec) return false;
  stamp_.time = fs::last_write_time(path, ec);
  return !ec;
}

int LoadCache::Find() const {
  auto it = entries_.find(key_);
  // A changed file counts as not loaded, and the next Remember overwrites its entry.
  if (it == entries_.end() || it->second.size != stamp_.size || it->second.time != stamp_.time) return 0;
  return it->second.handle;
}

void LoadCache::Remember(int handle) {
  Entry e = stamp_;
  e.handle = handle;
  entries_[key_] = e;
}

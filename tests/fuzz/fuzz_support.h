// What the fuzz targets share: a private scratch folder, removed at exit, and
// the input written there as the file the reader opens.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// "/dev/shm/fuzz-XXXXXX/" (or under TMPDIR when there is no /dev/shm).
inline const std::string& Scratch() {
  // Never freed: the clean-up at exit runs after static objects are gone.
  static const std::string* dir = [] {
    std::string base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string templ = base + "/fuzz-XXXXXX";
    if (!::mkdtemp(templ.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(*dir); });
    return new std::string(templ + "/");
  }();
  return *dir;
}

inline void Put(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

}  // namespace fuzz

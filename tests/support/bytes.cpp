/*
 * Reads and writes whole files in binary mode, so bytes pass through untranslated; ReadLines
 * splits what ReadBytes returns. A file that cannot be opened reads as an empty string.
 */
#include "support/bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace support {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : ReadBytes(path)) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  // A last line without LF still counts: "a\n\nb" gives "a", "" and "b".
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace support

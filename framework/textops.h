// Framework-private text primitives with the exact edge behaviour the field
// extractor relies on (1-based positions).
#pragma once
#include <string>

namespace textops {

// Removes codes 0..32 at both ends.
inline std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
  return s.substr(a, b - a);
}

// First occurrence at or after start, 0 when none; an empty needle is found
// at start while start is at most length + 1.
inline int Find(const std::string& s, const std::string& needle, int start) {
  if (start < 1) start = 1;
  const std::size_t from = static_cast<std::size_t>(start - 1);
  if (from > s.size()) return 0;
  const std::size_t at = s.find(needle, from);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// length characters from pos; the whole rest when length is negative.
inline std::string Part(const std::string& s, int pos, int length) {
  if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return "";
  const std::size_t from = static_cast<std::size_t>(pos - 1);
  if (length < 0) return s.substr(from);
  return s.substr(from, static_cast<std::size_t>(length));
}

}  // namespace textops

// Framework-private text primitives with the exact edge behaviour the field
// extractor relies on (1-based positions).
#pragma once
#include <string>

#include "platform/text.h"

namespace textops {

// Instr, but an empty needle is found at start only while start is at most
// length + 1.
inline int Find(const std::string& s, const std::string& needle, int start) {
  if (start < 1) start = 1;
  if (static_cast<std::size_t>(start - 1) > s.size()) return 0;
  return Instr(s, needle, start);
}

// Mid, but nothing for a position before the first character.
inline std::string Part(const std::string& s, int pos, int length) {
  return pos < 1 ? std::string() : Mid(s, pos, length);
}

}  // namespace textops

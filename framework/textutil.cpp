// Field extraction for settings and score lines, and file-name cleaning.
#include "framework/framework.h"
#include "textops.h"

std::string SplitText(const std::string& s, const std::string& delim, int n, int spaces) {
  const std::string t = Trim(s);
  const bool spaceMode = spaces == 1;
  int start = 1;
  int last = 0;
  bool missing = false;
  // Once a field is missing every later one is too, so the walk stops there
  // and a huge field number costs nothing.
  for (int pass = 1; pass < n && !missing; ++pass) {
    const int k = textops::Find(t, delim, start);
    if (k + 1 > last) last = k + 1;
    else missing = true;
    if (spaceMode) {
      const int b = textops::Find(t, " ", start);
      if (b > 0 && b + 1 < last) last = b + 1;
    }
    start = last;
  }
  if (missing) return "-+-";
  int e = textops::Find(t, delim, start) - start;
  if (spaceMode) {
    const int b = textops::Find(t, " ", start);
    if (b > 0 && b - start < e) e = b - start;
  }
  return textops::Part(t, start, e);
}

std::string SFW(const std::string& s) {
  static const std::string banned = "#',`.\\/:|*?\"";
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    if (banned.find(ch) == std::string::npos) out += ch;
  }
  return out;
}

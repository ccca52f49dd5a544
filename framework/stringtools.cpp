// Spare text tools of the framework's toolbox: key=value halves, hex reading,
// a keyless scrambler and a run-length packer.
#include <cstdint>

#include "framework/framework.h"
#include "platform/text.h"

std::string IniLeft(const std::string& line) { return Upper(Trim(SplitText(line, "=", 1, 0))); }

std::string IniRight(const std::string& line) { return Trim(SplitText(line, "=", 2, 0)); }

int Hex2Int(const std::string& s) {
  std::uint32_t value = 0;  // unsigned, so digits past eight fall off the top
  for (char ch : s) {
    std::uint32_t digit = 0;
    if (ch >= 'A' && ch <= 'F') digit = static_cast<std::uint32_t>(ch - 'A' + 10);
    else if (ch >= '0' && ch <= '9') digit = static_cast<std::uint32_t>(ch - '0');
    value = value * 16 + digit;
  }
  return static_cast<int>(value);
}

namespace {

int CodeAt(const std::string& w, int pos) { return static_cast<unsigned char>(w[pos - 1]); }

// Scrambles position n with a partner chosen from the text itself; running the
// steps backwards finds the same partners and undoes them.
void XorStep(std::string& w, int n) {
  const int len = static_cast<int>(w.size());
  const int a = CodeAt(w, n);
  int k = CodeAt(w, (n + 1) % len + 1);
  if ((n + k) % len + 1 == n) ++k;
  const int h = CodeAt(w, (n + k) % len + 1);
  w[n - 1] = static_cast<char>(a ^ h);
}

char CountLetter(int count) { return static_cast<char>(count <= 26 ? 64 + count : 70 + count); }

}  // namespace

std::string XorEncrypt(const std::string& s) {
  std::string w = s;
  const int len = static_cast<int>(w.size());
  for (int n = 1; n <= len; ++n) XorStep(w, n);
  return w;
}

std::string XorDecrypt(const std::string& s) {
  std::string w = s;
  for (int n = static_cast<int>(w.size()); n >= 1; --n) XorStep(w, n);
  return w;
}

std::string Qelrunch(const std::string& s) {
  if (s.empty()) return "";  // nothing to pack
  std::string out;
  char cur = s[0];
  int count = 1;
  int pairs = 0;
  auto pair = [&](int c) {
    out += CountLetter(c);
    out += cur;
  };
  auto spaced = [&] {
    if (++pairs == 10) {
      out += ' ';
      pairs = 0;
    }
  };
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == cur) {
      if (++count == 53) {
        pair(52);
        count = 1;
        spaced();
      }
    } else {
      pair(count);
      cur = c;
      count = 1;
      spaced();
    }
  }
  pair(count);
  return out;
}

std::string Qeulrunch(const std::string& s) {
  std::string out;
  const int len = static_cast<int>(s.size());
  int n = 1;
  do {
    if (n > len) break;
    const int c = CodeAt(s, n);
    if (c >= 65 && c <= 122) {
      const int count = c <= 90 ? c - 64 : c - 70;
      if (n + 1 <= len) out.append(static_cast<std::size_t>(count), s[n]);
      n += 2;
    } else {
      n += 1;
    }
  } while (n < len);
  return out;
}

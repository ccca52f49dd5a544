// Text tools: field extraction, file-name cleaning and the spare tools.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/framework.h"

// Pins down the text helpers with tables of input and expected output, malformed input included.
// SplitText picks a numbered field and the ini helpers split a line into key and value; the other
// tests cover file-name cleaning, hexadecimal reading, an XOR scrambler and a run-length packer.
// The scrambler and the packer are checked against worked strings and by going there and back. The
// tests use literal or locally built strings and no fixture, so they do not depend on their order.
TEST(SplitTextTest, Fields) {
  // clang-format off
  struct Case { const char* text; const char* delim; int n; int spaces; const char* field; } cases[] = {
      {"", "=", 1, 0, ""},                 {"", "=", 2, 0, ""},            {"", "=", 3, 0, "-+-"},
      {"   ", "=", 1, 0, ""},              {"   ", "=", 2, 0, ""},         {"   ", "=", 3, 0, "-+-"},
      {"Width = 800", "=", 1, 0, "Width "}, {"Width = 800", "=", 2, 0, " 800"},
      {"  key=value  ", "=", 1, 0, "key"}, {"  key=value  ", "=", 2, 0, "value"},
      {"a||b", "|", 2, 0, ""},             {"a||b", "|", 3, 0, "b"},       {"|a", "|", 1, 0, ""},
      {"|a", "|", 2, 0, "a"},              {"a|", "|", 2, 0, ""},          {"a|", "|", 3, 0, "-+-"},
      {"a|   ", "|", 2, 0, ""},            {"a|   ", "|", 3, 0, "-+-"},
      {"1|2|3", "|", 1, 0, "1"},           {"1|2|3", "|", 2, 0, "2"},      {"1|2|3", "|", 3, 0, "3"},
      {"1|2|3", "|", 4, 0, "-+-"},         {"1|2|3", "|", 0, 0, "1"},      {"1|2|3", "|", -5, 0, "1"},
      {"plain", "=", 1, 0, "plain"},       {"plain", "=", 2, 0, "plain"},  {"plain", "=", 3, 0, "-+-"},
      {"aXbxc", "x", 2, 0, "c"},           {"aXbxc", "X", 2, 0, "bxc"},
      {"ab::cd", "::", 2, 0, ":cd"},       {"ab::cd", "::", 1, 0, "ab"},
      // clang-format on
      // an empty delimiter is found everywhere
      {"ab", "", 1, 0, ""},
      {"ab", "", 2, 0, ""},
      {"ab", "", 3, 0, ""},
      {"ab", "", 4, 0, ""},
      {"ab", "", 5, 0, "-+-"},
      // spaces mode: a space before a later delimiter also ends a field
      {"a b|c", "|", 1, 1, "a"},
      {"a b|c", "|", 2, 1, "b"},
      {"a b|c", "|", 3, 1, "c"},
      {"a|b c", "|", 2, 1, "b c"},
      {"a b c", "|", 1, 1, "a b c"},
      {"a b|c", "|", 2, 2, "c"},
      {"1,2,3", ",", 2, 0, "2"},
  };
  // Fields count from 1, and 0 or less reads as 1. Spaces at the ends of the text are dropped, but
  // one beside an inner delimiter stays: "Width = 800" gives "Width " and " 800". Past the last
  // field comes "-+-", except that a text with no delimiter returns itself for field 2 as well.
  // Only one character is skipped after a match, so "ab::cd" split at "::" resumes at the second
  // colon and gives ":cd".
  for (const auto& c : cases)
    EXPECT_EQ(SplitText(c.text, c.delim, c.n, c.spaces), c.field)
        << "\"" << c.text << "\" at \"" << c.delim << "\" field " << c.n << " spaces " << c.spaces;
}

// Both texts run out of fields early and the search must stop there; counting on to the field
// number would take about two billion steps.
TEST(SplitTextTest, HugeFieldNumberReturnsAtOnce) {
  EXPECT_EQ(SplitText("a|b", "|", std::numeric_limits<int>::max()), "-+-");
  EXPECT_EQ(SplitText("", "", std::numeric_limits<int>::max()), "-+-");
}

// The characters are dropped, not replaced: " : " leaves two spaces and 14:07:09 becomes 140709.
// The dot goes as well, so an extension has to be added after the cleaning.
TEST(SFWTest, RemovesTheTwelveCharacters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"#',`.\\/:|*?\"", ""},
      {"#217 : Vorrel Skorp 18 Dec 2026 14:07:09", "217  Vorrel Skorp 18 Dec 2026 140709"},
      {"a (b) _c-d+e=f;g!h", "a (b) _c-d+e=f;g!h"},
      {"x.png", "xpng"},
      {"", ""},
      {"\xe9t\xe9", "\xe9t\xe9"},
  };
  for (const auto& c : cases) EXPECT_EQ(SFW(c.in), c.out) << c.in;
}

TEST(IniTest, KeyAndValue) {
  // clang-format off
  struct Case { const char* line; const char* key; const char* value; } cases[] = {
      {"Width = 800", "WIDTH", "800"},  {"  master=50 ", "MASTER", "50"}, {"[Graphics]", "[GRAPHICS]", "[Graphics]"},
      {"Sound=", "SOUND", ""},          {"a=b=c", "A", "b"},              {"", "", ""},
      // clang-format on
      {"=x", "", "x"},
  };
  // The key is trimmed and put in upper case, while the value keeps its case. A line without an
  // equals sign comes back as both key and value, and a second equals sign ends the value: "a=b=c"
  // gives "b".
  for (const auto& c : cases) {
    EXPECT_EQ(IniLeft(c.line), c.key) << c.line;
    EXPECT_EQ(IniRight(c.line), c.value) << c.line;
  }
}

TEST(Hex2IntTest, Digits) {
  // clang-format off
  struct Case { const char* text; int value; } cases[] = {
      {"", 0},          {"0", 0},        {"F", 15},      {"FF", 255},   {"7FFFFFFF", 2147483647},
      {"FFFFFFFF", -1}, {"80000000", std::numeric_limits<int>::min()}, {"123456789", 0x23456789},
      {"ff", 0},        {"$1A", 26},     {"0x1A", 26},   {"1g2", 258},  {" 1", 1},  {"1 ", 16},
      // clang-format on
      {"DEADBEEF", static_cast<int>(0xDEADBEEFu)},
  };
  // A character that is no digit still takes a place, with value 0: "1g2" is 0x102, or 258, and "1
  // " is 16. Lower-case letters count as such characters. Only the low 32 bits stay, so the
  // leading 1 of "123456789" is shifted out.
  for (const auto& c : cases) EXPECT_EQ(Hex2Int(c.text), c.value) << c.text;
}

TEST(XorTest, WorkedValuesAndRoundTrip) {
  EXPECT_EQ(XorEncrypt(""), "");
  // In hex, "abc" is 61 62 63: 61^62=03, 62^63=01, and the last byte meets the result before it,
  // 63^01=62. The way back starts from the end: 62^01=63, 63^01=62, 62^03=61.
  EXPECT_EQ(XorEncrypt("abc"), std::string("\x03\x01\x62", 3));
  EXPECT_EQ(XorDecrypt(std::string("\x03\x01\x62", 3)), "abc");
  const std::string one = XorEncrypt("Q");
  EXPECT_EQ(one, std::string(1, '\0'));
  EXPECT_EQ(XorDecrypt(one), std::string(1, '\0'));  // one character is not restored
  // Equal neighbours scramble to a zero byte, as in "aa", so the result has to be handled by its
  // size and not as a C string.
  for (const std::string& plain :
       {std::string("ab"), std::string("aa"), std::string("Hello, World!"), std::string("zzzzzzzz"),
        std::string("\0\0\0", 3), std::string("\xff\x80\x01\x7f", 4),
        std::string("The quick brown fox jumps over the lazy dog 0123456789")}) {
    const std::string scrambled = XorEncrypt(plain);
    EXPECT_EQ(scrambled.size(), plain.size());
    EXPECT_EQ(XorDecrypt(scrambled), plain) << plain;
  }
}

TEST(RunLengthTest, PackedForms) {
  struct Case {
    std::string plain;
    std::string packed;
  } cases[] = {
      {"x", "Ax"},
      {"aaab", "CaAb"},
      {std::string(52, 'q'), "zq"},
      {std::string(53, 'q'), "zqAq"},
      {std::string(104, 'q'), "zqzq"},
      {std::string(27, ' '), "a "},
      {"0123456789", "A0A1A2A3A4A5A6A7A8A9"},
      {"0123456789X", "A0A1A2A3A4A5A6A7A8A9 AX"},
      {"01234567890123456789", "A0A1A2A3A4A5A6A7A8A9 A0A1A2A3A4A5A6A7A8A9"},  // no space at the end
      {"0123456789" + std::string(60, '.'), "A0A1A2A3A4A5A6A7A8A9 z.H."},
      {"AAzz  ", "BABzB "},
  };
  // A pair is a count letter and a character. A to Z stand for 1 to 26 and a to z for 27 to 52, so
  // 53 equal characters need two pairs, zq and Aq. A space separates groups of ten pairs, and only
  // when another pair follows.
  for (const auto& c : cases) {
    EXPECT_EQ(Qelrunch(c.plain), c.packed) << c.plain;
    EXPECT_EQ(Qeulrunch(c.packed), c.plain) << c.packed;
  }
  EXPECT_EQ(Qelrunch(""), "");
}

TEST(RunLengthTest, UnpackSkipsWhatIsNoCount) {
  struct Case {
    std::string packed;
    std::string plain;
  } cases[] = {
      {"", ""},
      {"A", ""},          // a count letter with no run character
      {"AxB", "x"},       // nor one in the last place
      {"1Ax, Ay", "xy"},  // digits, commas and spaces between pairs vanish
      {"[x", std::string(21, 'x')},
      {"`x", std::string(26, 'x')},
      {"Bz", "zz"},
      {"{Ax", "x"},  // 123 is no count
  };
  // The characters between Z and a follow the lower-case rule, code minus 70: "[" is 91 and counts
  // 21, "`" is 96 and counts 26. What is no count is stepped over one character at a time, which
  // is also how the packer's group spaces vanish.
  for (const auto& c : cases) EXPECT_EQ(Qeulrunch(c.packed), c.plain) << c.packed;
}

TEST(RunLengthTest, RoundTrips) {
  std::string s;
  // The index steps back by one place in the pattern but stands still at each multiple of 13 (i =
  // 12 and 13 give 84 and 92, both 4 modulo 8). That makes runs of two besides the double space.
  for (int i = 0; i < 400; ++i) s += static_cast<char>("ab  cQ\x01\xff"[(i * 7 + i / 13) % 8]);
  for (int len = 1; len <= static_cast<int>(s.size()); len += 17) {
    const std::string plain = s.substr(0, len);
    const std::string packed = Qelrunch(plain);
    EXPECT_EQ(Qeulrunch(packed), plain) << len;
  }
}

// String and number helpers, one table each.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text.h"

namespace {

// Checks the text helpers by tables, with one loop per table comparing results against expected
// values. In the string, search and trigonometry tables the helpers already run while the array is
// built, so the loops only compare; the parsing tables keep the text and call the parsers inside
// the loop. EXPECT lets the remaining rows run after a mismatch.
TEST(TextTest, StringOperations) {
  // Positions count from 1, so Mid("Hello", 0, 2) covers positions 0 and 1, and only the H exists.
  // A negative length means the rest for Mid but nothing for Left. The first Trim row passes a
  // length of 11 because its text ends in a NUL byte that a plain C string would drop.
  struct Case {
    const char* what;
    std::string got, want;
  } cases[] = {
      {"Mid inside", Mid("Hello", 2, 3), "ell"},
      {"Mid to the end", Mid("Hello", 4, 10), "lo"},
      {"Mid negative length is the rest", Mid("Hello", 2, -1), "ello"},
      {"Mid default length", Mid("Hello", 3), "llo"},
      {"Mid at last char", Mid("Hello", 5, 1), "o"},
      {"Mid past the end", Mid("Hello", 6, 2), ""},
      {"Mid far past the end", Mid("Hello", 1000, -1), ""},
      {"Mid zero length", Mid("Hello", 2, 0), ""},
      {"Mid before the start keeps the overlap", Mid("Hello", 0, 2), "H"},
      {"Mid wholly before the start", Mid("Hello", -3, 2), ""},
      {"Mid of empty", Mid("", 1, 3), ""},
      {"Left", Left("Hello", 2), "He"},
      {"Left longer than text", Left("Hi", 9), "Hi"},
      {"Left negative", Left("Hi", -1), ""},
      {"Right", Right("Hello", 3), "llo"},
      {"Right longer than text", Right("Hi", 5), "Hi"},
      {"Right zero", Right("Hi", 0), ""},
      {"Replace all", Replace("a-b-c", "-", "+-"), "a+-b+-c"},
      {"Replace grows without rescanning", Replace("aaa", "a", "aa"), "aaaaaa"},
      {"Replace missing", Replace("abc", "x", "y"), "abc"},
      {"Replace empty needle", Replace("abc", "", "y"), "abc"},
      {"Replace to nothing", Replace("a b c", " ", ""), "abc"},
      {"Trim control codes and blanks", Trim(std::string("\t \x01 x y \r\n\0", 11)), "x y"},
      {"Trim keeps Latin-1 letters", Trim(" \xe9 "), "\xe9"},
      {"Trim all blank", Trim(" \t "), ""},
      {"Upper ASCII only", Upper("abz\xe9!"), "ABZ\xe9!"},
      {"Lower ASCII only", Lower("ABZ\xc9!"), "abz\xc9!"},
      {"Chr", Chr(65), "A"},
      {"Chr low 8 bits", Chr(0x141), "A"},
      {"Chr high byte", Chr(233), "\xe9"},
      {"Str", Str(-42), "-42"},
      {"Str int min", Str(std::numeric_limits<int>::min()), "-2147483648"},
      {"Str long", Str(std::int64_t{-9000000000}), "-9000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  // Instr returns a position counted from 1, or 0 for not found; from position 3 the next "an" in
  // "banana" begins at 4. An empty needle matches at the start position itself, even at 7 in a
  // text of two characters. Asc answers -1 for empty text, which no byte value from 0 to 255 can
  // equal.
  struct IntCase {
    const char* what;
    int got, want;
  } ints[] = {
      {"Instr found", Instr("banana", "an"), 2},
      {"Instr from start", Instr("banana", "an", 3), 4},
      {"Instr at start position", Instr("banana", "an", 4), 4},
      {"Instr absent", Instr("banana", "x"), 0},
      {"Instr after last", Instr("banana", "an", 5), 0},
      {"Instr empty needle at start", Instr("banana", "", 3), 3},
      {"Instr empty needle default", Instr("banana", ""), 1},
      {"Instr empty needle past the end", Instr("ab", "", 7), 7},
      {"Instr empty needle in empty text", Instr("", ""), 1},
      {"Instr in empty text", Instr("", "a"), 0},
      {"Instr start below 1", Instr("banana", "b", -4), 1},
      {"Instr start past end", Instr("abc", "c", 10), 0},
      {"Instr needle longer", Instr("ab", "abc"), 0},
      {"Asc", Asc("A"), 65},
      {"Asc high byte is positive", Asc("\xff"), 255},
      {"Asc empty", Asc(""), -1},
  };
  for (const auto& c : ints) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(TextTest, NumberParsing) {
  constexpr int kIntMax = std::numeric_limits<int>::max(), kIntMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kLongMin = std::numeric_limits<std::int64_t>::min();
  // Leading blanks are skipped, then come an optional sign and $ for hexadecimal or % for binary.
  // Reading stops at the first character that is no digit of the base, so %102 gives 2, and no
  // digits at all give 0.
  struct Case {
    std::string text;
    int asInt;
    std::int64_t asLong;
  } cases[] = {
      {"123", 123, 123},
      {"  42abc", 42, 42},
      {"\t-17", -17, -17},
      {"+8", 8, 8},
      {"$ff", 255, 255},
      {"$FFz", 255, 255},
      {"-$10", -16, -16},
      {"%1011", 11, 11},
      {"%102", 2, 2},
      {"abc", 0, 0},
      {"", 0, 0},
      {"-", 0, 0},
      {"$", 0, 0},
      {"$g", 0, 0},
      {"- 5", 0, 0},
      {"1 2", 1, 1},
      {"3.9", 3, 3},
      {"2147483647", 2147483647, 2147483647},
      // beyond the range every base saturates alike, at the sign's own limit
      {"2147483648", kIntMax, 2147483648LL},
      {"-2147483648", kIntMin, -2147483648LL},
      {"-2147483649", kIntMin, -2147483649LL},
      {"4294967297", kIntMax, 4294967297LL},
      {"$7FFFFFFF", kIntMax, 2147483647},
      {"$80000000", kIntMax, 2147483648LL},
      {"-$80000000", kIntMin, -2147483648LL},
      {"$FFFFFFFF", kIntMax, 4294967295LL},
      {"%11111111111111111111111111111111", kIntMax, 4294967295LL},
      {"9223372036854775807", kIntMax, kLongMax},
      {"9223372036854775808", kIntMax, kLongMax},
      {"-9223372036854775808", kIntMin, kLongMin},
      {"-9223372036854775809", kIntMin, kLongMin},
      {"99999999999999999999999", kIntMax, kLongMax},
      {"$FFFFFFFFFFFFFFFF", kIntMax, kLongMax},
      {"$FFFFFFFFFFFFFFFFFF", kIntMax, kLongMax},
      {"-$FFFFFFFFFFFFFFFFFF", kIntMin, kLongMin},
      {"-$8000000000000000", kIntMin, kLongMin},
      {"%" + std::string(70, '1'), kIntMax, kLongMax},
      {"-%" + std::string(70, '1') + "2", kIntMin, kLongMin},
      {"$" + std::string(40, '0') + "1F", 31, 31},
  };
  // The two parsers saturate separately: 4294967297 fits the long but must clamp to kIntMax, where
  // keeping the low 32 bits would give 1. Forty leading zeros before 1F must not count as
  // overflow.
  for (const auto& c : cases) {
    EXPECT_EQ(ToInt(c.text), c.asInt) << '"' << c.text << '"';
    EXPECT_EQ(ToLong(c.text), c.asLong) << '"' << c.text << '"';
  }

  // An exponent without digits is ignored, so 1e is 1, and a comma ends the number. Too large an
  // exponent gives infinity, too small a one 0.
  struct DoubleCase {
    const char* text;
    double want;
  } doubles[] = {
      {"1.5", 1.5}, {"  -2.25x", -2.25}, {"+.5", 0.5},        {"3.", 3.0},     {"1e3", 1000.0},
      {"1e", 1.0},  {"2E-2", 0.02},      {"abc", 0.0},        {".", 0.0},      {"", 0.0},
      {"1,5", 1.0}, {"-0", -0.0},        {"1e999", INFINITY}, {"1e-999", 0.0},
  };
  for (const auto& c : doubles) EXPECT_DOUBLE_EQ(ToDouble(c.text), c.want) << '"' << c.text << '"';
}

TEST(TextTest, TrigonometryInDegrees) {
  // ATan2 takes y first: y 1 with x -1 lies in the second quadrant, at 135 degrees.
  struct Case {
    double got, want;
  } cases[] = {
      {Sin(90), 1.0},      {Sin(-30), -0.5},      {Cos(180), -1.0},      {Cos(60), 0.5}, {Tan(45), 1.0},
      {ATan2(1, 1), 45.0}, {ATan2(1, -1), 135.0}, {ATan2(-1, 0), -90.0}, {Sqr(81), 9.0},
  };
  // Pi is rounded when degrees are converted, so exact equality would be too strict.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-12);
}

}  // namespace

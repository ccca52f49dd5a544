// The note alphabet: one character, one playback rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "musicgen/musicgen.h"

namespace {

struct Key {
  char c;
  int semitones;  // from "q"
  float rate;
};

// The two keyboard row pairs: z s x d c v g b h n j m below, q 2 w 3 e r 5 t
// 6 y 7 u i 9 o 0 p [ = ] from the reference up.
const Key kKeys[] = {
    {'s', -11, 0.5295f}, {'x', -10, 0.561f}, {'d', -9, 0.5945f}, {'c', -8, 0.63f},  {'v', -7, 0.6675f},
    {'g', -6, 0.707f},   {'b', -5, 0.749f},  {'h', -4, 0.7935f}, {'n', -3, 0.841f}, {'j', -2, 0.891f},
    {'m', -1, 0.944f},   {'q', 0, 1.0f},     {'2', 1, 1.059f},   {'w', 2, 1.122f},  {'3', 3, 1.189f},
    {'e', 4, 1.26f},     {'r', 5, 1.335f},   {'5', 6, 1.414f},   {'t', 7, 1.498f},  {'6', 8, 1.587f},
    {'y', 9, 1.682f},    {'7', 10, 1.782f},  {'u', 11, 1.888f},  {'i', 12, 2.0f},   {'9', 13, 2.118f},
    {'o', 14, 2.244f},   {'0', 15, 2.378f},  {'p', 16, 2.52f},   {'[', 17, 2.67f},  {'=', 18, 2.828f},
    {']', 19, 2.996f},
};

TEST(NoteAlphabet, EveryKeyIsItsSemitoneInEqualTemperament) {
  ASSERT_EQ(std::size(kKeys), 31u);
  for (const Key& k : kKeys) {
    SCOPED_TRACE(std::string(1, k.c));
    const std::string note(1, k.c);
    EXPECT_EQ(QelM_NoteVal(note), k.rate);
    const double cents = 1200.0 * std::log2(QelM_NoteVal(note)) - 100.0 * k.semitones;
    EXPECT_LT(std::fabs(cents), 0.76);
    if (k.c >= 'a' && k.c <= 'z') {
      EXPECT_EQ(QelM_NoteVal(std::string(1, static_cast<char>(k.c - 32))), k.rate);
    }
  }
  // an octave apart is exactly twice, on both row pairs
  for (const Key& low : kKeys)
    for (const Key& high : kKeys)
      if (high.semitones == low.semitones + 12 && (low.semitones < 0 || high.semitones > 12)) {
        EXPECT_EQ(QelM_NoteVal(std::string(1, high.c)), 2 * QelM_NoteVal(std::string(1, low.c)))
            << low.c << " and " << high.c;
      }
}

TEST(NoteAlphabet, RestsAndEverythingElseGiveZero) {
  for (const char* s : {"z", "Z", "1", "4", "8", "", " ", ".", "-", "qq", "q ", "a", "f", "k", "l", "{", "}"})
    EXPECT_EQ(QelM_NoteVal(s), 0.0f) << '"' << s << '"';
}

}  // namespace

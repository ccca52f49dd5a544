// The shared generator against a reference written straight from its
// definition (plain 64-bit modular multiplication instead of Schrage's steps).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/random.h"

namespace {

// Recomputes the generator's sequence independently and holds the platform functions to it, step
// for step. The reference carries its own state while the functions under test share one hidden
// state, so both sides must start from the same seed and draw equally often to stay aligned. Tests
// with pinned numbers catch an error that both sides might share.
struct Reference {
  std::int64_t state = 4660;
  std::int64_t Step() {
    state = state * 48271 % 2147483647;
    return state;
  }
  double Real() {
    std::int64_t s1 = Step(), s2 = Step();
    // The first masked state is a multiple of 4 below 2^29, and the second, divided by 2^27, is
    // below 4 and fills that gap, so the quotient stays below 1.
    return ((s1 & 0x1FFFFFFC) + (s2 & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
  }
};

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { SeedRnd(4660); }
};

TEST_F(RandomTest, RawStatesFromInitialState) {
  const std::vector<int> expected = {224942860, 539475828, 650989866, 1951098782, 1446483090};
  EXPECT_EQ(RndSeed(), 4660);
  for (int e : expected) EXPECT_EQ(RndStep(), e);
}

TEST_F(RandomTest, LongRunMatchesReference) {
  Reference ref;
  for (int i = 0; i < 200000; ++i) ASSERT_EQ(RndStep(), ref.Step()) << "step " << i;
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(RndDouble(), ref.Real()) << "draw " << i;
}

TEST_F(RandomTest, RealsAndDicePinned) {
  // States 224942860 and 539475828 mask to 224942860 and 2604912, giving (224942860 + 0.0194) /
  // 2^29, about 0.41899. The first die from the same seed is then 1 + int(0.41899 * 6) = 3.
  EXPECT_DOUBLE_EQ(Rnd(), 0.4189887270692887);
  SeedRnd(4660);
  const std::vector<int> dice = {3, 2, 5, 1, 4, 2, 5, 3, 3, 4};
  for (int d : dice) EXPECT_EQ(Rand(1, 6), d);
}

// Zero would multiply to zero for ever, and 2^31 - 1 is congruent to it, so either masked value
// has to become 4660.
TEST_F(RandomTest, SeedingMasksAndReplacesDegenerateSeeds) {
  struct Case {
    int seed;
    int state;
  } cases[] = {
      {0, 4660},         {INT_MAX, 4660},  // 2^31 - 1 is the modulus itself
      {INT_MIN, 4660},                     // masks to 0
      {-1, 4660},                          // masks to 2^31 - 1
      {17 << 10, 17408}, {1 << 10, 1024}, {64 << 10, 65536}, {-5, 2147483643},
  };
  for (const auto& c : cases) {
    SeedRnd(c.seed);
    EXPECT_EQ(RndSeed(), c.state) << "seed " << c.seed;
  }
  // the replaced seed really starts the default sequence
  SeedRnd(0);
  EXPECT_EQ(RndStep(), 224942860);
}

TEST_F(RandomTest, BoundsEitherWayAndOneDrawEach) {
  struct Case {
    int a, b;
    int lo, hi;
  } cases[] = {{1, 6, 1, 6},
               {6, 1, 1, 6},
               {1, 0, 0, 1},
               {1, 1, 1, 1},
               {-3, 3, -3, 3},
               {INT_MIN, INT_MAX, INT_MIN, INT_MAX},
               {INT_MAX, INT_MIN, INT_MIN, INT_MAX}};
  for (const auto& c : cases) {
    SeedRnd(99);
    Reference ref;
    ref.state = 99;
    for (int i = 0; i < 500; ++i) {
      double r = ref.Real();
      // The full int range spans 2^32 values, which would overflow int, hence the 64 bits.
      std::int64_t lo = c.lo, span = static_cast<std::int64_t>(c.hi) - c.lo + 1;
      int want = static_cast<int>(lo + static_cast<std::int64_t>(r * static_cast<double>(span)));
      int got = Rand(c.a, c.b);
      ASSERT_EQ(got, want) << c.a << "," << c.b << " draw " << i;
      ASSERT_GE(got, c.lo);
      ASSERT_LE(got, c.hi);
      // Even the range 1 to 1 must consume a draw, or later numbers of a seeded run would shift.
      ASSERT_EQ(RndSeed(), ref.state) << "Rand(" << c.a << "," << c.b << ") must take exactly two steps";
    }
  }
}

TEST_F(RandomTest, RealRangesAndSwappedBounds) {
  Reference ref;
  for (int i = 0; i < 2000; ++i) {
    double r = ref.Real();
    switch (i % 4) {
      case 0: ASSERT_DOUBLE_EQ(Rnd(), r); break;
      case 1: ASSERT_DOUBLE_EQ(Rnd(10.0), 10.0 * r); break;
      case 2: ASSERT_DOUBLE_EQ(Rnd(2.0, 5.0), 2.0 + 3.0 * r); break;
      case 3: ASSERT_DOUBLE_EQ(Rnd(5.0, 2.0), 2.0 + 3.0 * r); break;
    }
  }
  // the largest masked states still give a real below 1
  for (int i = 0; i < 100000; ++i) {
    double r = RndDouble();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

}  // namespace

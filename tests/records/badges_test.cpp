// Badge bits and the badge award's bit.
#include <gtest/gtest.h>

#include "framework/tables.h"
#include "records/records.h"

namespace {

TEST(Badges, SetFlagReplacesOneBitAndClearsTheTopTwo) {
  struct Case {
    int flags, n, v, want;
  };
  const Case cases[] = {
      {0, 1, 1, 1},
      {1, 1, 0, 0},
      {5, 2, 1, 7},
      {7, 2, 0, 5},
      {4, 3, 1, 4},  // already set: not added twice
      {0, 30, 1, 1 << 29},
      {static_cast<int>(0xC0000000u), 1, 1, 1},
      {static_cast<int>(0xFFFFFFFFu), 30, 0, 0x1FFFFFFF},
      // badge numbers outside 1..30 touch no badge bit
      {static_cast<int>(0xC0000003u), 0, 1, 3},
      {static_cast<int>(0xC0000003u), 31, 1, 3},
      {3, -4, 1, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SetFlag(c.flags, c.n, c.v), c.want) << c.flags << " n " << c.n << " v " << c.v;
}

TEST(Badges, GetFlagReadsOneBit) {
  struct Case {
    int flags, n, want;
  };
  const Case cases[] = {
      {4, 3, 1}, {4, 2, 0}, {1, 1, 1}, {1 << 29, 30, 1}, {-1, 30, 1}, {-1, 0, 0}, {-1, 31, 0}, {-1, 99, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFlag(c.flags, c.n), c.want) << c.flags << " n " << c.n;
}

TEST(Badges, GiveBadgeSetsTheBitOnceAndRefusesOtherNumbers) {
  Mybadges = 0;
  GiveBadge(3);
  GiveBadge(3);
  EXPECT_EQ(Mybadges, 4);
  GiveBadge(16);
  EXPECT_EQ(Mybadges, 4 | (1 << 15));
  for (int n : {0, -1, 17, 31, 1000}) GiveBadge(n);
  EXPECT_EQ(Mybadges, 4 | (1 << 15));
  Mybadges = 0;
}

}  // namespace

// Calendar texts and memory statistics from the shared platform code.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>

#include "platform/common/calendar.h"
#include "platform/memory.h"

namespace {

// The month counts from 0 as in std::tm, so Tm(2010, 2, 5, ...) is 5 March. Fields not set here,
// such as the weekday, stay zero.
std::tm Tm(int year, int mon, int day, int h, int m, int s) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = mon;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

TEST(CalendarTest, EnglishDateAndPaddedTime) {
  struct Case {
    std::tm t;
    const char* date;
    const char* time;
  } cases[] = {
      {Tm(2010, 2, 5, 21, 7, 45), "05 Mar 2010", "21:07:45"},    {Tm(1999, 0, 31, 0, 0, 0), "31 Jan 1999", "00:00:00"},
      {Tm(2026, 11, 18, 23, 59, 60), "18 Dec 2026", "23:59:60"}, {Tm(2024, 4, 1, 9, 5, 3), "01 May 2024", "09:05:03"},
      {Tm(2024, 8, 10, 12, 30, 0), "10 Sep 2024", "12:30:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatCalendarDate(c.t), c.date);
    EXPECT_EQ(FormatCalendarTime(c.t), c.time);
  }
  // a broken month number never indexes outside the names
  std::tm bad = Tm(2020, 0, 1, 0, 0, 0);
  // An index too large is held at the last name rather than wrapped: 40 gives Dec, where 40 % 12 =
  // 4 would give May.
  bad.tm_mon = 40;
  EXPECT_EQ(FormatCalendarDate(bad), "01 Dec 2020");
}

TEST(CalendarTest, NowHasTheSameShape) {
  // Checks the shape only, so a day of 39 would match; the seconds allow for a leap second's 60.
  const std::regex date("[0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4}");
  const std::regex time("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]");
  std::tm now = LocalCalendarNow();
  EXPECT_TRUE(std::regex_match(FormatCalendarDate(now), date)) << FormatCalendarDate(now);
  EXPECT_TRUE(std::regex_match(FormatCalendarTime(now), time)) << FormatCalendarTime(now);
}

TEST(MemoryTest, UsedBytesFollowAllocations) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#endif
  GCSetMode(GC_MANUAL);
  int before = GCMemAlloced();
  EXPECT_GT(before, 0);
  const size_t n = 32 * 1024 * 1024;
  auto block = std::make_unique<char[]>(n);
  // Writing to the block makes its pages resident, so it counts even if the figure is based on
  // memory in use rather than reserved.
  std::memset(block.get(), 1, n);
  int during = GCMemAlloced();
  // The growth may fall short of the 32 MiB by up to 1 MiB, since other memory can be released in
  // the meantime.
  EXPECT_GE(during - before, static_cast<int>(n) - 1024 * 1024);
  block.reset();
  EXPECT_LT(GCMemAlloced(), during);
}

}  // namespace

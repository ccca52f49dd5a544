// Time stamps and the calendar helpers against worked values.
#include <cstdint>
#include <limits>
#include <string>

#include "fw_fixture.h"
#include "platform/clock.h"

// Checks time stamps, their printed form, the millisecond clock and the calendar helpers against
// worked values. A stamp packs the date as (year * 12 + month) * 31 + day, then hours, minutes and
// seconds, so each month takes 31 day slots whatever its length. Tests that read the current time
// first set the headless calendar or clock; the others pass a date or count as an argument. Month
// 0, negative counts and the ends of the integer range are covered too.
TEST_F(FrameworkTest, TimestampsFromTheCalendar) {
  struct Case {
    const char* date;
    const char* time;
    std::int64_t stamp;
    const char* printedDate;
  } cases[] = {
      {"05 Mar 2010", "14:07:09", 64611526029LL, "05-03-2010"},
      {"31 Jan 2010", "12:00:00", 64608408000LL, "31-01-2010"},
      {"31 Dec 2010", "23:59:59", 64637913599LL, "31-12-2010"},
      {"01 Jan 2011", "00:00:00", 64637913600LL, "01-01-2011"},
      {"31 Dec 9999", "23:59:59", 321410764799LL, "31-12-9999"},
      {"01 Jan 0000", "00:00:00", 2764800LL, "01-01-0000"},
  };
  // For 05 Mar 2010, 2010 * 12 + 3 = 24123, and 24123 * 31 + 5 = 747818 days; with 14:07:09 that
  // makes 64611526029. Day 31 of January packs to the same number as day 0 of February would, and
  // StampDate must still print it as 31-01.
  for (const auto& c : cases) {
    headless::SetCalendar(c.date, c.time);
    const std::int64_t ts = Timestamp();
    EXPECT_EQ(ts, c.stamp) << c.date << " " << c.time;
    EXPECT_EQ(StampDate(ts), c.printedDate);
    EXPECT_EQ(StampTime(ts), c.time);
  }
}

TEST_F(FrameworkTest, TimestampDateArgument) {
  headless::SetCalendar("01 Jan 2000", "14:07:09");
  // The date comes from the argument and the time of day from the calendar set above, so this is
  // the stamp of 5 March at 14:07:09.
  const std::int64_t upper = Timestamp("05 MAR 2010");
  EXPECT_EQ(upper, 64611526029LL);
  EXPECT_EQ(Timestamp("05 mar 2010"), upper);
  EXPECT_EQ(Timestamp("05 mAr 2010"), upper);
  // An unknown month reads as 0: December of the year before.
  EXPECT_EQ(Timestamp("05 Xyz 2010"), Timestamp("05 Dec 2009"));
  // Fields without digits count as 0; minus signs are dropped.
  EXPECT_EQ(Timestamp("ab Mar 2010"), Timestamp("00 Mar 2010"));
  EXPECT_EQ(Timestamp("-5 Mar 2010"), upper);
  // Month and year are missing and read as 0, so the two stamps differ by the five days alone.
  EXPECT_EQ(Timestamp("5"), Timestamp("00 Xyz 0000") + 5 * 86400);
}

TEST_F(FrameworkTest, TimestampsRiseAcrossShortMonths) {
  headless::SetCalendar("30 Apr 2010", "23:59:59");
  const std::int64_t a = Timestamp();
  headless::SetCalendar("01 May 2010", "00:00:00");
  // April has no 31st, yet its slot counts: 86400 for the empty day plus the one second that
  // passed. After 28 February three slots are empty, 3 * 86400 + 1 = 259201. Stamps put moments in
  // order but do not measure the time between them.
  EXPECT_EQ(Timestamp() - a, 86401);
  headless::SetCalendar("28 Feb 2010", "23:59:59");
  const std::int64_t b = Timestamp();
  headless::SetCalendar("01 Mar 2010", "00:00:00");
  EXPECT_EQ(Timestamp() - b, 259201);
}

TEST(StampTextTest, OddStamps) {
  struct Case {
    std::int64_t ts;
    const char* date;
    const char* time;
  } cases[] = {
      {0, "00-00-0000", "00:00:00"},
      {-1, "00-00-0000", "00:00:-1"},
      {((((12345LL * 12 + 1) * 31 + 1) * 24 + 1) * 60 + 2) * 60 + 3, "01-01-2345", "01:02:03"},
      {-3600, "00-00-0000", "-1:00:00"},
      {std::numeric_limits<std::int64_t>::max(), nullptr, nullptr},
      {std::numeric_limits<std::int64_t>::min(), nullptr, nullptr},
  };
  // Remainders keep the sign of the stamp, so -1 prints its seconds as "-1", still two characters.
  // The two extreme stamps carry no expected text; only the widths of 10 and 8 are checked for
  // them.
  for (const auto& c : cases) {
    const std::string d = StampDate(c.ts), t = StampTime(c.ts);
    if (c.date) {
      EXPECT_EQ(d, c.date) << c.ts;
    }
    if (c.time) {
      EXPECT_EQ(t, c.time) << c.ts;
    }
    EXPECT_EQ(d.size(), 10u) << c.ts;
    EXPECT_EQ(t.size(), 8u) << c.ts;
  }
}

TEST_F(FrameworkTest, MMillisecsIsThePlatformClock) {
  headless::SetClock(123456);
  EXPECT_EQ(MMillisecs(), 123456);
  headless::AdvanceClock(50);
  EXPECT_EQ(MMillisecs(), 123506);
}

TEST(ClockTest, DifferencesSurviveTheWrap) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int earlier, later, diff;
  } cases[] = {
      {100, 2600, 2500},         {2600, 100, -2500}, {kMax - 4, kMin + 5, 10},
      {kMin + 5, kMax - 4, -10}, {-20, 30, 50},      {0, 0, 0},
  };
  // From kMax - 4 to kMin + 5 is 4 steps to kMax, 1 across the wrap and 5 more, so 10. Plain int
  // subtraction would overflow there, which C++ leaves undefined.
  for (const auto& c : cases) EXPECT_EQ(MillisecsBetween(c.earlier, c.later), c.diff) << c.earlier;
  headless::SetClock(9000);
  EXPECT_EQ(ElapsedMillisecs(6500), 2500);
}

TEST(CalendarTest, MillstoTimeFlags) {
  // clang-format off
  struct Case { int count, s, m, h; const char* text; } cases[] = {
      {3725000, 1, 0, 0, "05"},    {3725000, 0, 1, 0, "02"},    {3725000, 1, 1, 0, "02:05"},
      {3725000, 0, 0, 1, "01"},    {3725000, 1, 0, 1, "0105"},  {3725000, 0, 1, 1, "01:02"},
      {3725000, 1, 1, 1, "01:02:05"}, {3725000, 0, 0, 0, ""},   {3725000, 2, 2, 2, ""},
      {0, 1, 1, 1, "00:00:00"},    {90061000, 1, 1, 1, "01:01:01"}, {999, 1, 1, 1, "00:00:00"},
      {-5000, 1, 0, 0, "-5"},      {-15000, 1, 0, 0, "15"},
      // clang-format on
      {std::numeric_limits<int>::max(), 1, 1, 1, "20:31:23"},
  };
  // A flag of 1 shows its part, while 0 and 2 do not. Hours and seconds without minutes join with
  // no colon, as in "0105". Hours wrap at a day: 90061 seconds are 25:01:01 and print as 01:01:01.
  // A part keeps only its last two characters, so -15 seconds print as 15.
  for (const auto& c : cases)
    EXPECT_EQ(MillstoTime(c.count, c.s, c.m, c.h), c.text) << c.count << " " << c.s << c.m << c.h;
}

TEST(CalendarTest, WeekdayOfDate) {
  struct Case {
    const char* date;
    int day;
  } cases[] = {
      {"17-12-2009", 4}, {"01-03-2000", 3}, {"01-03-2100", 1}, {"01-01-2000", 6},
      {"29-02-2000", 2}, {"18-12-2026", 5}, {"04-07-1776", 4}, {"01-01-1900", 1},
  };
  // Monday is 1 and Saturday is 6, which leaves 0 for Sunday.
  for (const auto& c : cases) EXPECT_EQ(CalenderDay(c.date), c.day) << c.date;
  // Month 0, 13 and 14 roll into the neighbouring years; day 0 is the day before the 1st.
  EXPECT_EQ(CalenderDay("15-00-2010"), CalenderDay("15-12-2009"));
  EXPECT_EQ(CalenderDay("15-13-2010"), CalenderDay("15-01-2011"));
  EXPECT_EQ(CalenderDay("15-14-2010"), CalenderDay("15-02-2011"));
  EXPECT_EQ(CalenderDay("00-03-2010"), CalenderDay("28-02-2010"));
  // These texts have no expected weekday, but the result must stay within 0 to 6 even when the
  // numbers read are negative.
  for (const char* junk : {"", "x", "7-3-2009", "99-99-9999", "-9--9--999"}) {
    const int d = CalenderDay(junk);
    EXPECT_TRUE(d >= 0 && d <= 6) << junk;
  }
}

TEST(CalendarTest, DaysInMonth) {
  struct Case {
    const char* date;
    int days;
  } cases[] = {
      {"01-01-2010", 31}, {"01-04-2010", 30}, {"01-06-2010", 30}, {"01-09-2010", 30}, {"01-11-2010", 30},
      {"01-02-2009", 28}, {"01-02-2008", 29}, {"01-02-2100", 29}, {"01-02-1900", 29}, {"01-00-2010", 31},
      {"01-13-2010", 31}, {"01-12-2010", 31}, {"01--4-2010", 31}, {"", 31},
  };
  // February has 29 days in the listed years that divide by four, 1900 and 2100 included. A month
  // outside 1 to 12, or an empty text, gives 31.
  for (const auto& c : cases) EXPECT_EQ(CalenderDays(c.date), c.days) << c.date;
}

TEST(CalendarTest, MonthNames) {
  struct Case {
    int month, style;
    const char* name;
  } cases[] = {
      {1, 0, "Jan"},       {1, 1, "January"}, {5, 0, "May"},       {5, 1, "May"}, {9, 0, "Sep"},
      {9, 1, "September"}, {12, 0, "Dec"},    {12, 1, "December"}, {0, 0, ""},    {13, 1, ""},
      {1, 2, ""},          {1, -1, ""},       {-1, 0, ""},
  };
  // Style 0 is the short name and 1 the full one; another style or a month outside 1 to 12 gives
  // an empty string.
  for (const auto& c : cases) EXPECT_EQ(MonthName(c.month, c.style), c.name) << c.month << "," << c.style;
}

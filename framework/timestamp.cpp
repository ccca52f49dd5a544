// Millisecond clock and time stamps: seconds in a calendar of 31-day months,
// so stamps rise with the local date and time and print back exactly.
#include <cstdint>

#include "framework/framework.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

// A field of the date or time text as a non-negative number, widened first.
std::int64_t DateField(const std::string& s, int pos, int length) {
  const std::int64_t v = ToInt(Mid(s, pos, length));
  // Negating the lowest int would overflow in 32 bits; in 64 it fits.
  return v < 0 ? -v : v;
}

// Padding first and cutting from the right gives 7 as "07"; a value wider than the field loses its
// leading digits.
std::string LastDigits(std::int64_t v, const std::string& pad, int width) { return Right(pad + Str(v), width); }

}  // namespace

int MMillisecs() { return MilliSecs(); }

int MillisecsBetween(int earlier, int later) {
  // Unsigned subtraction stays correct when the clock wraps: from 2147483647 to -2147483648 is 1
  // ms.
  return static_cast<int>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

int ElapsedMillisecs(int since) { return MillisecsBetween(since, MMillisecs()); }

int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The text is read by position: day at 1, month abbreviation at 4, year at 8. date supplies only
// the day; the time of day comes from the clock even for a given date.
std::int64_t Timestamp(const std::string& date) {
  const std::string d = Upper(date.empty() ? CurrentDate() : date);
  const std::int64_t year = DateField(d, 8, 4);
  static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string abbrev = Mid(d, 4, 3);
  std::int64_t month = 0;
  for (int i = 0; i < 12; ++i) {
    if (abbrev == months[i]) {
      month = i + 1;
      break;
    }
  }
  const std::int64_t day = DateField(d, 1, 2);
  const std::string t = CurrentTime();
  const std::int64_t hour = DateField(t, 1, 2);
  const std::int64_t minute = DateField(t, 4, 2);
  const std::int64_t second = DateField(t, 7, 2);
  // 1 Jan 2000 is day (2000 * 12 + 1) * 31 + 1 = 744032; times 86400 that no longer fits 32 bits.
  return ((((year * 12 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

std::string StampTime(std::int64_t ts) {
  const std::int64_t seconds = ts % 60;
  ts /= 60;
  const std::int64_t minutes = ts % 60;
  ts /= 60;
  const std::int64_t hours = ts % 24;
  return LastDigits(hours, "00", 2) + ":" + LastDigits(minutes, "00", 2) + ":" + LastDigits(seconds, "00", 2);
}

std::string StampDate(std::int64_t ts) {
  std::int64_t n = ts / 86400;
  // Days and months count from 1, so one is taken off before each division. Otherwise day 31 would
  // read as day 0 of the next month, and December as month 0 of the next year. Day 744032 gives
  // day 1, then 24001, which gives month 1 and year 2000.
  const std::int64_t day = (n - 1) % 31 + 1;
  n = (n - 1) / 31;
  const std::int64_t month = (n - 1) % 12 + 1;
  const std::int64_t year = (n - 1) / 12;
  return LastDigits(day, "00", 2) + "-" + LastDigits(month, "00", 2) + "-" + LastDigits(year, "0000", 4);
}

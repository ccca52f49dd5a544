// Calendar helpers of the toolbox: time fields of a millisecond count, the
// weekday of a date, days in a month and month names.
#include "framework/framework.h"
#include "platform/text.h"

namespace {

std::string TwoDigits(int v) { return Right("00" + Str(v), 2); }

// Rounds the quotient down, also for negative numerators.
int FloorDiv(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

std::string MillstoTime(int count, int seconds, int minutes, int hours) {
  const int s = count / 1000;
  const int m = s / 60;
  const int h = m / 60;
  std::string out;
  if (seconds == 1) out = TwoDigits(s % 60);
  if (seconds == 1 && minutes == 1) out = ":" + out;
  if (minutes == 1) out = TwoDigits(m % 60) + out;
  if (minutes == 1 && hours == 1) out = ":" + out;
  if (hours == 1) out = TwoDigits(h % 24) + out;
  return out;
}

int CalenderDay(const std::string& date) {
  const int d = ToInt(Mid(date, 1, 2));
  const int month = ToInt(Mid(date, 4, 2));
  int year = ToInt(Mid(date, 7, 4));
  // March counts as the first month; January and February end the year before.
  int k = month - 2;
  if (k < 1) {
    k += 12;
    --year;
  }
  const int y = year % 100;
  const int c = (year - y) / 100;
  const int sum = d + FloorDiv(13 * k - 1, 5) + y + y / 4 + c / 4 - 2 * c;
  int day = sum % 7;
  if (day < 0) day += 7;
  return day;
}

int CalenderDays(const std::string& date) {
  const int month = ToInt(Mid(date, 4, 2));
  const int year = ToInt(Mid(date, 7, 4));
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  if (month == 2) return year % 4 == 0 ? 29 : 28;
  return 31;
}

std::string MonthName(int month, int style) {
  static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12 || (style != 0 && style != 1)) return "";
  const std::string full = names[month - 1];
  return style == 0 ? full.substr(0, 3) : full;
}

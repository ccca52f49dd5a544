/*
 * Turns the local wall-clock time into date and time texts; fields other than the year are clamped
 * before printing, so an odd value neither indexes past the month table nor widens its two-digit
 * column.
 */
#include "calendar.h"

#include <cstdio>

namespace {
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

std::tm LocalCalendarNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

std::string FormatCalendarDate(const std::tm& t) {
  char buf[48];
  // tm_year counts from 1900, so 110 prints as 2010; widened first so the sum cannot overflow.
  long long year = static_cast<long long>(t.tm_year) + 1900;
  std::snprintf(buf, sizeof buf, "%02d %s %04lld", Clamp(t.tm_mday, 0, 99), kMonths[Clamp(t.tm_mon, 0, 11)], year);
  return buf;
}

std::string FormatCalendarTime(const std::tm& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", Clamp(t.tm_hour, 0, 99), Clamp(t.tm_min, 0, 99),
                Clamp(t.tm_sec, 0, 99));
  return buf;
}

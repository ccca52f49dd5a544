// Calendar texts shared by both backends; English month names whatever the
// locale, so screenshots and time stamps read the same everywhere.
#pragma once
#include <ctime>
#include <string>

std::tm LocalCalendarNow();
std::string FormatCalendarDate(const std::tm& t);  // "%d %b %Y", e.g. "05 Mar 2010"
std::string FormatCalendarTime(const std::tm& t);  // "%H:%M:%S"

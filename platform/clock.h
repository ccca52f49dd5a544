// Millisecond clock and calendar.
#pragma once
#include <string>

// Milliseconds since the process started.
int MilliSecs();
void Delay(int ms);
// "%d %b %Y" with English month names whatever the locale, e.g. "05 Mar 2010".
std::string CurrentDate();
// "%H:%M:%S".
std::string CurrentTime();

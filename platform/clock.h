// Millisecond clock and calendar.
#pragma once
#include <string>

// Milliseconds since the process started.
int MilliSecs();
// Sleeps until MilliSecs() has counted ms more: a loop that sleeps Delay(1)
// until some reading wakes on that reading's tick, not up to a millisecond
// after it. The first millisecond may thus be shorter than a whole one.
void Delay(int ms);
// Sleeps a millisecond a pass while held() is true: every wait that polls a
// key or a deadline without drawing spares the processor this way.
template <class Held>
void SleepWhile(Held held) {
  while (held()) Delay(1);
}
// "%d %b %Y" with English month names whatever the locale, e.g. "05 Mar 2010".
std::string CurrentDate();
// "%H:%M:%S".
std::string CurrentTime();

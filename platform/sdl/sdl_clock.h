// The real clock's moments, seen by its tests.
#pragma once
#include <chrono>

// The moment MilliSecs() counts from.
std::chrono::steady_clock::time_point ClockStart();
// The moment a Delay(ms) called at now sleeps until.
std::chrono::steady_clock::time_point DelayEnd(std::chrono::steady_clock::time_point now, int ms);

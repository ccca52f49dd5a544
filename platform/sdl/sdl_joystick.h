// Conversions of the joystick layer, open to the real-backend tests.
#pragma once
#include <SDL.h>

// -32768..32767 to -1..+1, with both ends reaching exactly -1 and +1.
float sdl_AxisValue(Sint16 raw);
// SDL hat bits to eighths of a turn clockwise from up; -1 when centred.
float sdl_HatValue(Uint8 hat);

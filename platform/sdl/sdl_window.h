// Internal to the SDL backend: what the display shares with input and events.
#pragma once
#include <SDL.h>

// The game window, nullptr while no display is open.
SDL_Window* sdl_Window();
// Called by the display after it closed its window (EndGraphics, or Graphics
// replacing a display), so input can forget held keys and buttons. Defined by
// the input side.
void sdl_OnDisplayClosed();

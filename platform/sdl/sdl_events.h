// Event pump and input bookkeeping of the SDL backend, shared by the backend's
// own files (display, input, app) and the real-backend tests.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

// Processes every pending SDL event into the input state.
void sdl_PumpEvents();

// Called by the display code when a display closes: held keys and buttons and
// their pending presses are forgotten; a pending close request is kept.
void sdl_ForgetInput();

// Once the video system runs on X11: X protocol errors (such as another
// program destroying the window) become a close request instead of ending
// the program.
void sdl_WatchXErrors();
// True once after an X error asked to close; the event pump asks.
bool sdl_TakeXCloseRequest();

// Windows virtual-key number of an SDL key, 0 when it has none.
int sdl_VirtualKey(const SDL_Keysym& key);

// Latin-1 codes of a UTF-8 text; characters above 255 and broken sequences
// are dropped.
std::vector<int> sdl_DecodeTyped(const std::string& utf8);

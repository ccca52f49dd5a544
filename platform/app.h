// Application shell: start-up of the platform, window title, program end.
#pragma once
#include <string>

// Title of every window the display layer opens. Assign before Graphics().
extern std::string AppTitle;

// The program body, written by the game. The real backend's main() initialises
// every platform module, makes the folder holding the executable current and
// calls it once; the headless backend calls it from tests.
int GameMain();

// Record types are registered for completeness; nothing reads them back.
void ObjectRegisterType(const char* name);

// True once after the window's close button or a quit request; asking clears it.
// Also processes pending window-system events.
bool AppTerminate();

// Processes pending window-system events (input, close request).
void PollSystem();

// Ends the process. The real backend calls std::exit; the headless backend
// throws headless::ProgramEnded so a test can catch it.
[[noreturn]] void EndProgram(int code = 0);

// Full path of the folder holding the executable, with a trailing '/'.
std::string AppDir();

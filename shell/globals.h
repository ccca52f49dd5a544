// The shell's own state: the title, the credits, the run-once guard of
// GameMain and the splash latch. The tables it fills for the other layers are
// declared in framework/ (settings.h, controls.h, assets.h, progress.h).
#pragma once
#include <array>
#include <string>

#ifndef GAME_SERIAL
#define GAME_SERIAL 217
#endif

extern const int GameSerial;         // names the game folder Files/NNN
extern const std::string GameName1;  // "Vorrel"
extern const std::string GameName2;  // "Skorp"

struct ShellState {
  std::string GameName;                 // "#217 : Vorrel Skorp", built once at start-up
  std::array<std::string, 100> Credit;  // slots 1..20 used
  int credits = 1;                      // next free Credit slot (21 after start-up)
  bool started = false;                 // GameMain has begun
  int FirstRun = 0;                     // 1 once the first display was opened and the splash shown
  // "Setup.ini" is left as it is for the rest of the run: it could not be
  // read whole, or it is a link to something that is no settings file; a
  // save would replace the player's settings, or an unrelated file.
  bool keepSettingsFile = false;
};
extern ShellState shellState;

inline auto& GameName = shellState.GameName;
inline auto& Credit = shellState.Credit;
inline auto& credits = shellState.credits;
inline auto& FirstRun = shellState.FirstRun;

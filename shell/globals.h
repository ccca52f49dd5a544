// The shell's own state: the title and the credits.
#pragma once
#include <array>
#include <string>

#ifndef GAME_SERIAL
#define GAME_SERIAL 217
#endif

// ---- title and credits --------------------------------------------------
extern const int GameSerial;          // names the game folder Files/NNN
extern const std::string GameName1;   // "Vorrel"
extern const std::string GameName2;   // "Skorp"
extern std::string GameName;          // "#217 : Vorrel Skorp", built once at start-up
extern std::array<std::string, 100> Credit;  // slots 1..20 used
extern int credits;                   // next free Credit slot (21 after start-up)

/*
 * Gives the shell's constants and its shared state object their storage.
 */
#include "shell/globals.h"

const int GameSerial = GAME_SERIAL;
const std::string GameName1 = "Vorrel";
const std::string GameName2 = "Skorp";
ShellState shellState;

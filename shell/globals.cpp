#include "shell/globals.h"

const int GameSerial = GAME_SERIAL;
const std::string GameName1 = "Vorrel";
const std::string GameName2 = "Skorp";
std::string GameName;
std::array<std::string, 100> Credit;
int credits = 1;

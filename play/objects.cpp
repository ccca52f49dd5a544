// Where the game's state lives: PlayState, the play lists included.
#include "play/play.h"

PlayState playState;

void ResetPlayState() { playState = {}; }

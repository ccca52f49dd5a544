// The game loop's running state and its passes, one function per pass, so a
// frame can be run whole (GameFrame) or a pass on its own with hand-placed objects.
#pragma once

#include <string>

#include "play/play.h"

struct GameState {
  int shots = 10;  // shots left
  int lives = 3;   // restarts left
  int round = 1;
  int roundshots = 10;  // shots the current attempt at the round began with
  int seed = 0;
  int endcode = 0;  // 0 running, 1 game over, 99 quit through the pause menu
  int par = 0;
  int refill = 0;
  int ready = 0;      // holes exist and all have appeared
  int sel = 0;        // shooter held with the left button
  int lasthover = 0;  // shooter hovered or aimed last
  int holdtick = 0;   // 4 while the left button is held, then counts down
  int dwell = 0;      // frames resting on the cancel square
  int cancel = 0;
  int rlatch = 0;  // a shot was fired and the right button not yet seen up
  float capstep = 0;
  int caught = 0;  // per hole turn: a ball of its colour came in
  int carry = 0;   // per hole turn: combo handed to its burst
};

// Set-up of a game: stars, counters, shooters, round 1 from MilliSecs.
void GameSetup(GameState& gs);
void MakeStars();
void MakeShooters();

// The frame's passes, in frame order.
void StarPass();
void TitlePass(GameState& gs);
void ShootersPass(GameState& gs);
void InputBookkeeping(GameState& gs);
void HolesPass(GameState& gs);
void GlowPass();
void BallsPass();
void TrailsPass();
void RoundStep(GameState& gs);
void LevelComplete(const GameState& gs);
void HeadsUp(GameState& gs);
void RestartStep(GameState& gs);
void EndOfFrame(GameState& gs);
void GameOverBanner();

// One frame of the loop, steps 1 to 13.
void GameFrame(GameState& gs);
// Wait, name entry and the new record.
void EndPhase(const GameState& gs);

// Shot par and the refill of the current round.
int RoundPar(int round);
int RoundRefill(int par, int used);
// The heads-up line.
std::string HudLine(int shots, int lives, int score);

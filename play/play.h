// The game itself: play objects, palette, game images, level generator and
// the game loop. What other subsystems use of play.
#pragma once

#include "play/objects.h"

// The game's state outside the running loop, with its start values.
struct PlayState {
  // Set once the round's shot bonus has been paid; NewGroup clears it.
  int didbonus = 0;
  // Game image handles (0 = not loaded), replaced by every LoadGame.
  int spike = 0, ball = 0, ball2 = 0, shooter = 0, arc = 0, hole = 0, holeglow = 0, star = 0;
  // The playing field's objects; the game set-up empties them.
  List<ar> stars;
  List<il> tails;
  List<ll> balls;
  List<le> holes;
  List<ter> shooters;
};
extern PlayState playState;

inline auto& didbonus = playState.didbonus;
inline auto& spike = playState.spike;
inline auto& ball = playState.ball;
inline auto& ball2 = playState.ball2;
inline auto& shooter = playState.shooter;
inline auto& arc = playState.arc;
inline auto& hole = playState.hole;
inline auto& holeglow = playState.holeglow;
inline auto& star = playState.star;
inline auto& stars = playState.stars;
inline auto& tails = playState.tails;
inline auto& balls = playState.balls;
inline auto& holes = playState.holes;
inline auto& shooters = playState.shooters;

// The play state, its lists included, back to its start values.
void ResetPlayState();

struct Rgb {
  int r = 0, g = 0, b = 0;
};
// The palette slots of the four shooters' colours, the only colours in play.
enum PlayColourSlot { COL_RED = 1, COL_GREEN = 4, COL_LIGHT_BLUE = 5, COL_PURPLE = 7 };

// The game's sound effects, by the number of their file ("002.wav" ...).
enum GameSound {
  SFX_SHOT = 2,         // every shot, and with every burst
  SFX_BURST_FIRST = 3,  // a burst plays one of 3..7
  SFX_BURST_LAST = 7,
  SFX_HOLE_APPEARS = 8,  // a hole about to appear
};

// Palette 1..9: sets colour and alpha (unclamped) and returns the colour.
// Any other index changes nothing and returns black.
Rgb col(int c, float alpha);

// The game's assets: engine test AimFor(60, 0), the music's instrument bank
// (QelM_Load), then the eight game images. Called by ChangeRes. Always 0.
int LoadGame();

// Lays out the holes of a round from the game seed. Always 0.
int NewGroup(int round, int seed);

// One whole game, from set-up to the new record in Highscores. Returns 0.
int PlayGame();

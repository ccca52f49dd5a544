// The game itself: play objects, palette, game images, level generator and
// the game loop. What other subsystems use of play.
#pragma once

#include "play/objects.h"

// Components of the colour that col chose last.
extern int r, g, b;
// Set once the round's shot bonus has been paid; NewGroup clears it.
extern int didbonus;

// Game image handles (0 = not loaded), replaced by every LoadGame.
extern int spike, ball, ball2, shooter, arc, hole, holeglow, star;

// Palette 1..9: sets colour and alpha (unclamped) and leaves the components
// in r, g, b. Any other index changes nothing. Always 0.
int col(int c, float alpha);

// The game's assets: engine test AimFor(60, 0), the music's instrument bank
// (QelM_Load), then the eight game images. Called by ChangeRes. Always 0.
int LoadGame();

// Lays out the holes of a round from the game seed. Always 0.
int NewGroup(int round, int seed);

// One whole game, from set-up to the new record in Highscores. Returns 0.
int PlayGame();

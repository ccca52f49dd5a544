// The changes the other layers make to the running game.
#include "framework/progress.h"

#include "framework/framework.h"

void GameStarted() {
  InGame = 1;
  GameStart = MMillisecs();
}

void GameEnded() { InGame = 0; }

void GamePaused() { InGame = 2; }

void GameResumed(int pausedAt) {
  InGame = 1;
  GameStart = WrappingAdd(GameStart, ElapsedMillisecs(pausedAt));
}

void AddScore(int points) { score = WrappingAdd(score, points); }

void ClearBests() { MyBest.fill(0); }

void ClearBadges() { Mybadges = 0; }

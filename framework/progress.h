// The game being played, read by the framework (the pause, the score popups),
// play, records and the shell. Declared here because play and records both
// reach it and may not include each other.
#pragma once
#include <array>
#include <string>

// How this game is played, set by the shell: at load, and the mode on the title.
struct GameSession {
  int MouseInput = 0;                // 1 mouse (this game), 0 keys and joysticks
  int AvailablePlayers = 4;          // 1 after loading
  int GameBadges = 0;                // 16 after loading
  int GameMode = 0;                  // 0 "Less", 1 "Normal", 2 "More"
  int GameLevel = 0, GameFlags = 0;  // 0 in this game
};
inline GameSession gameSession;

inline auto& MouseInput = gameSession.MouseInput;
inline auto& AvailablePlayers = gameSession.AvailablePlayers;
inline auto& GameBadges = gameSession.GameBadges;
inline auto& GameMode = gameSession.GameMode;
inline auto& GameLevel = gameSession.GameLevel;
inline auto& GameFlags = gameSession.GameFlags;

// The running game, kept by play (its set-up and rounds). The other layers
// change it through the functions below.
struct GameProgress {
  int InGame = 0;                // 0 title/name entry, 1 playing, 2 paused
  int GameStart = 0;             // clock reading at the start of the running game
  int score = 0;                 // running score of the game in progress
  std::array<int, 31> MyBest{};  // best values 1..30
};
inline GameProgress gameProgress;

inline auto& InGame = gameProgress.InGame;
inline auto& GameStart = gameProgress.GameStart;
inline auto& score = gameProgress.score;
inline auto& MyBest = gameProgress.MyBest;

// The player's name and the badges of the running game, kept by records (the
// name entry, the score file, the badge award). Play clears the badges at the
// start of a game through ClearBadges.
struct PlayerRecord {
  std::string MyName = "Player";
  int Mybadges = 0;  // badge bits of the running game
};
inline PlayerRecord playerRecord;

inline auto& MyName = playerRecord.MyName;
inline auto& Mybadges = playerRecord.Mybadges;

// A game starts now (the title): InGame 1, GameStart the clock.
void GameStarted();
// No game is running (InGame 0): after the last frame, back on the title, at load.
void GameEnded();
// The pause menu opened over the running game (InGame 2).
void GamePaused();
// It closed: playing again, GameStart moved on by the time since pausedAt (a
// clock reading), so the game's time leaves the pause out.
void GameResumed(int pausedAt);
// score + points in wrapping 32-bit arithmetic.
void AddScore(int points);
// Every best value 0 (at load, a new game).
void ClearBests();
// No badge earned yet (a new game).
void ClearBadges();

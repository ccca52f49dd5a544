// High-score records, the score file, the score panel, name entry and badges.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/list.h"

// One finished game. Records are shared by reference, never copied.
struct Scores : Object {
  std::int64_t Score = 0;
  std::int64_t Timestamp = 0;  // framework time stamp (31-day months)
  int Badges = 0;              // bit n-1 = badge n
  std::string Name;
  std::array<int, 31> Best{};  // 1..30 used
  int Level = 0;
  int GameMode = 0;
  int GameFlags = 0;
  int Quit = 0;  // 1 when ended through the pause menu's "Quit"

  // Newest first under an ascending sort: other.Timestamp - Timestamp, held
  // to the 32-bit range; 1 when other is no Scores record.
  int Compare(const Object& other) const override;
};

// Every record of the run, newest first after each change.
extern List<Scores> Highscores;
// The score panel's best records (slots 1..25).
extern std::array<std::shared_ptr<Scores>, 50> HighTable;
// Badge titles by badge number 1..16 (slot 0 unused); all empty in this game.
extern std::array<std::string, 17> BadgeT;
// Scratch reference of whatever operation is visiting a record.
extern std::shared_ptr<Scores> High;

// ---- score file "scores.dat" in the current folder --------------------------
// Reads the file into Highscores (records made during this run are kept) and
// sets MyName from the file's first record. A missing or unreadable file
// changes nothing; a damaged one is read as far as it is sound. Always 0.
int LoadScores();
// Sorts Highscores newest first and replaces the file atomically; on a failed
// write the old file stays whole. Always 0.
int SaveScores();

// Tests only: the record state back to its load-time value (empty list and
// tables, no record remembered as read from the file).
void ResetRecords();

// ---- score panel of the title screen ---------------------------------------
extern int HoldMe;         // held selection, 0 none
extern int fscroll;        // history scroll, 0 shows the newest
extern int GetTheLastOne;  // 1: select the newest record at the next call
extern std::shared_ptr<Scores> drawscore;  // record of the detail box
// The score panel for one mode filter; 1 when a matching record is complete.
int Graph(int slide, int mode, int level, int flags);

// ---- name entry --------------------------------------------------------------
// Edits MyName after a game. Always 0.
int GetPlayerName();

// ---- badges --------------------------------------------------------------------
// 1 when badge n (bit n-1) is set; 0 for n outside 1..30.
int GetFlag(int flags, int n);
// flags with badge n set to v (0 or 1) and bits 30, 31 cleared; n outside
// 1..30 only clears bits 30, 31.
int SetFlag(int flags, int n, int v);
// Awards badge n (1..GameBadges) to the running game. Always 0.
int GiveBadge(int n);

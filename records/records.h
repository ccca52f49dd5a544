// High-score records, the score file, the score panel, name entry and badges.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The records' state, with its start values.
struct RecordsState {
  // Every record of the run, newest first after each change.
  List<Scores> Highscores;
  // The score panel's best records (slots 1..25).
  std::array<std::shared_ptr<Scores>, 50> HighTable;
  // Badge titles by badge number 1..16 (slot 0 unused); all empty in this game.
  std::array<std::string, 17> BadgeT;
  // Score panel of the title screen.
  int HoldMe = 0;                     // held selection, 0 none
  int fscroll = 0;                    // history scroll, 0 shows the newest
  int GetTheLastOne = 0;              // 1: select the newest record at the next call
  std::shared_ptr<Scores> drawscore;  // record of the detail box
  // The game's two title words, which the thank-you box names (SetPanelTitles).
  std::string PanelTitle1, PanelTitle2;
  // The file's records as this copy last read or wrote it, held even after
  // the panel has pruned them. A later read replaces these and keeps every
  // other record, so games finished since start survive a reload; a save into
  // a file that another copy of the game has saved meanwhile keeps what that
  // copy added and drops nothing this copy removed on purpose.
  std::vector<std::shared_ptr<Scores>> fromFile;
  // FileIdentity of the file as this copy last read or wrote it: a save
  // reads the file again only when it has changed since.
  std::string fileIdentity;
};
extern RecordsState recordsState;

inline auto& Highscores = recordsState.Highscores;
inline auto& HighTable = recordsState.HighTable;
inline auto& BadgeT = recordsState.BadgeT;
inline auto& HoldMe = recordsState.HoldMe;
inline auto& fscroll = recordsState.fscroll;
inline auto& GetTheLastOne = recordsState.GetTheLastOne;
inline auto& drawscore = recordsState.drawscore;

// The records' state back to its start values (empty list and tables, no
// record remembered as read from the file).
void ResetRecords();

// ---- score file "scores.dat" in the current folder --------------------------
// Reads the file into Highscores (records made during this run are kept) and
// sets MyName from the file's first record. A missing or unreadable file
// changes nothing; a damaged one is read as far as it is sound. Always 0.
int LoadScores();
// Sorts Highscores newest first and replaces the file atomically; on a failed
// write the old file stays whole and the platform reports it once. Names
// are written with "|" as "/" and control codes as blanks. Run at the exit
// screen and after every finished game. Always 0.
int SaveScores();

// ---- score panel of the title screen ---------------------------------------
// The game's two title words, which the thank-you box names. The program's
// wiring sets them, again after each reset of the records, which empties them.
void SetPanelTitles(const std::string& first, const std::string& second);
// After a game: the history shows its newest records again and nothing is held.
void ResetPanelSelection();
// The score panel for one mode filter, slid in by slide units; prunes the
// filter's records beyond its 50 newest and 25 best. 1 when a matching record
// is complete (Best[30] = 1).
int Graph(int slide, int mode, int level, int flags);

// ---- name entry --------------------------------------------------------------
// The "Enter Your Name" screen: edits MyName until Return, Esc or a click,
// waiting for those to be up before and after. Always 0.
int GetPlayerName();

// ---- badges --------------------------------------------------------------------
// 1 when badge n (bit n-1) is set; 0 for n outside 1..30.
int GetFlag(int flags, int n);
// flags with badge n set to v (0 or 1) and bits 30, 31 cleared; n outside
// 1..30 only clears bits 30, 31.
int SetFlag(int flags, int n, int v);
// Awards badge n (1..GameBadges) to the running game: the bit, a comment line
// and the badge sound when it is loaded. Other numbers do nothing. Always 0.
int GiveBadge(int n);

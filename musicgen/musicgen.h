// Procedural music player: instrument bank, song rules, sequencer.
#pragma once
#include <array>
#include <string>

// Instrument bank: 1-8 drums A, 11-18 drums B, 21-28 bass, 31-38 lead,
// 41-48 accompaniment (sound handles, 0 none).
extern std::array<int, 50> QelM_inst;
extern std::array<float, 1300> QelM_Pattern;  // channel * 70 + row
extern std::array<int, 5> QelM_PatternUse;    // 1 bass, 2 lead, 3 accompaniment
extern std::array<int, 5> QelM_PatternHave;   // highest sample number found
extern std::array<int, 20> QelM_Mute;
extern std::array<int, 20> QelM_MuteAhead;
extern std::array<int, 20> QelM_MuteAheadGo;
extern std::array<std::string, 5000> QelM_Set;  // section * 1000 + line
extern std::array<int, 5> QelM_Many;            // lines per section
extern std::array<int, 5> QelM_Stretch;         // stretch mode per section

extern int QelM_SongSeed;
extern int QelM_Tempo;    // ms per row
extern int QelM_BeatAt;   // clock time the next row is due
extern int QelM_Playing;  // 1 while a song plays
extern float QelM_StereoSeperation;
extern int QelM_RowAt;      // 0..63, -1 before a song's first row
extern int QelM_PatternAt;  // -1 before a song's first pattern
extern int QelM_SongAt;     // patterns begun less one
extern std::string QelM_Chord;

// Loads the bank from "music/" of the current folder. Always 0.
int QelM_Load();
// Starts "music/" + name + ".ini"; seed -1 takes the clock. Always 0.
int QelM_NewSong(const std::string& name, int seed, int tempo);
// The music tick: at most one row per call. Always 0.
int QelM_Play();
// Ends playback and frees the music channels. Always 0.
int QelM_Stop();
// Stereo separation of the notes started afterwards. Always 0.
int QelM_Pan(float separation);

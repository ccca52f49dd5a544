// Procedural music player: instrument bank, song rules, note alphabet,
// section and pattern generator, row sequencer.
#pragma once
#include <array>
#include <string>

// The music player's state, with its start values; the QelM_ names refer to
// its members.
struct MusicState {
  // Instrument bank: 1-8 drums A, 11-18 drums B, 21-28 bass, 31-38 lead,
  // 41-48 accompaniment (sound handles, 0 none).
  std::array<int, 50> QelM_inst{};
  std::array<float, 1300> QelM_Pattern{};  // voice * 70 + row
  std::array<int, 5> QelM_PatternUse{};    // 1 bass, 2 lead, 3 accompaniment
  std::array<int, 5> QelM_PatternHave{};   // highest sample number found
  std::array<int, 20> QelM_Mute{};         // 1 muted in this section
  std::array<int, 20> QelM_MuteAhead{};    // mutes drawn for the next section
  std::array<int, 20> QelM_MuteAheadGo{};  // lead-in: 1 the last 16 rows, 2 the last 8
  std::array<std::string, 5000> QelM_Set;  // section * 1000 + line
  std::array<int, 5> QelM_Many{};          // lines per section
  std::array<int, 5> QelM_Stretch{};       // stretch mode per section

  int QelM_SongSeed = 0;
  int QelM_Tempo = 0;    // ms per row
  int QelM_BeatAt = 0;   // clock time the next row is due
  int QelM_Playing = 0;  // 1 while a song plays
  float QelM_StereoSeperation = 0.0f;
  int QelM_RowAt = 0;      // 0..63, -1 before a song's first row
  int QelM_PatternAt = 0;  // pattern within the section from 1, -1 before a song's first
  int QelM_SongAt = 0;     // patterns begun less one
  std::string QelM_Chord;  // one note character per 16 rows of the section
  // the section's part lines, one per voice 0..4
  std::string QelM_DrumloopA, QelM_DrumloopB, QelM_BassBeat, QelM_MelodyBeat, QelM_MelodyBeatB;
};
extern MusicState musicState;

inline auto& QelM_inst = musicState.QelM_inst;
inline auto& QelM_Pattern = musicState.QelM_Pattern;
inline auto& QelM_PatternUse = musicState.QelM_PatternUse;
inline auto& QelM_PatternHave = musicState.QelM_PatternHave;
inline auto& QelM_Mute = musicState.QelM_Mute;
inline auto& QelM_MuteAhead = musicState.QelM_MuteAhead;
inline auto& QelM_MuteAheadGo = musicState.QelM_MuteAheadGo;
inline auto& QelM_Set = musicState.QelM_Set;
inline auto& QelM_Many = musicState.QelM_Many;
inline auto& QelM_Stretch = musicState.QelM_Stretch;
inline auto& QelM_SongSeed = musicState.QelM_SongSeed;
inline auto& QelM_Tempo = musicState.QelM_Tempo;
inline auto& QelM_BeatAt = musicState.QelM_BeatAt;
inline auto& QelM_Playing = musicState.QelM_Playing;
inline auto& QelM_StereoSeperation = musicState.QelM_StereoSeperation;
inline auto& QelM_RowAt = musicState.QelM_RowAt;
inline auto& QelM_PatternAt = musicState.QelM_PatternAt;
inline auto& QelM_SongAt = musicState.QelM_SongAt;
inline auto& QelM_Chord = musicState.QelM_Chord;
inline auto& QelM_DrumloopA = musicState.QelM_DrumloopA;
inline auto& QelM_DrumloopB = musicState.QelM_DrumloopB;
inline auto& QelM_BassBeat = musicState.QelM_BassBeat;
inline auto& QelM_MelodyBeat = musicState.QelM_MelodyBeat;
inline auto& QelM_MelodyBeatB = musicState.QelM_MelodyBeatB;

// The music state back to its start values: no song, an empty bank.
void ResetMusicState();

// Loads the bank from "music/" of the current folder. Always 0.
int QelM_Load();
// Starts "music/" + name + ".ini"; seed -1 takes the clock; tempo is two
// rows in ms. A missing file leaves a playing song as it was. Always 0.
int QelM_NewSong(const std::string& name, int seed, int tempo);
// The music tick: at most one row per call. Always 0.
int QelM_Play();
// Ends playback and frees the music channels. Always 0.
int QelM_Stop();
// Stereo separation of the notes started afterwards. Always 0.
int QelM_Pan(float separation);

// Playback rate of one note character ("q" = 1); 0 for the rest "z" and for
// anything else, also the empty string and longer strings.
float QelM_NoteVal(const std::string& note);

// Next pattern: reseeds, starts a section when the chord line is used up and
// fills QelM_Pattern. Always 0.
int QelM_NextPattern();
// Line pickers of a section start, each reseeding with its offset.
std::string QelM_Chords(int offset);
std::string QelM_DrumLoop(int offset);
std::string QelM_BassRhythm(int offset);
std::string QelM_MelodyTune(int offset);
std::string QelM_AccompanyTune(int offset);

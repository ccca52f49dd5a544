// Where the music state lives, the instrument bank, the song-rule reader and
// starting and stopping a song.
#include "framework/framework.h"
#include "musicgen/musicgen.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text.h"

MusicState musicState;

void ResetMusicState() { musicState = {}; }

namespace {

bool Exists(const std::string& path) { return FileType(path) != FILETYPE_NONE; }

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives the section number that indexes QelM_Many, QelM_Stretch and the blocks of QelM_Set; the
// pattern generator asks for the same numbers, so the order of names matters. "[Drums]" becomes
// "[DRUMS" and gives 0.
int SectionOf(const std::string& header) {
  std::string key = Replace(Upper(header), "]", "");
  static const char* const names[5] = {"[DRUMS", "[CHORDS", "[BASS", "[MELODY", "[ACCOMPANY"};
  for (int s = 0; s < 5; ++s)
    if (key == names[s]) return s;
  return -1;
}

void ReadSongRules(int in) {
  int section = -1;
  while (!Eof(in)) {
    std::string line = Trim(ReadLine(in));
    if (line.empty()) continue;
    if (line[0] == '[') {
      int s = SectionOf(line);
      // After an unknown header the lines still go to the section before it.
      if (s >= 0) section = s;
    } else if (section >= 0 && Upper(Left(line, 7)) == "STRETCH") {
      std::string u = Upper(line);
      if (EndsWith(u, "FALSE")) QelM_Stretch[section] = 0;
      else if (EndsWith(u, "RANDOM+")) QelM_Stretch[section] = 2;
      else if (EndsWith(u, "RANDOM")) QelM_Stretch[section] = 1;
      else if (EndsWith(u, "DOUBLE")) QelM_Stretch[section] = -2;
    } else if (section >= 0 && line[0] == '"') {
      // Line k of section s goes to s x 1000 + k, counted from 1 as PickLine draws it. Lines past
      // 998 are dropped, which keeps a section out of the next one's block.
      if (QelM_Many[section] < 998) {
        ++QelM_Many[section];
        QelM_Set[section * 1000 + QelM_Many[section]] = Replace(line, "\"", "");
      }
    }
  }
}

}  // namespace

// Slots are voice x 10 + number, so bass 3 is 23 and accompaniment 3 is 43. QelM_PatternHave ends
// as the highest number found, the upper bound for StartSection's draw.
int QelM_Load() {
  for (int n = 1; n <= 8; ++n) {
    std::string num = std::to_string(n);
    QelM_inst[n] = LoadSound("music/d1-" + num + ".wav");
    QelM_inst[10 + n] = LoadSound("music/d2-" + num + ".wav");
    static const char* const parts[3] = {"bass", "lead", "accompany"};
    for (int p = 0; p < 3; ++p) {
      std::string path = std::string("music/") + parts[p] + num + ".wav";
      if (!Exists(path)) continue;
      QelM_PatternHave[p + 1] = n;
      QelM_inst[20 + p * 10 + n] = LoadSound(path);
    }
  }
  return 0;
}

int QelM_NewSong(const std::string& name, int seed, int tempo) {
  for (int s = 0; s < 5; ++s) {
    QelM_Many[s] = 0;
    QelM_Stretch[s] = -1;
  }
  std::string path = "music/" + name + ".ini";
  if (!Exists(path)) return 0;
  int in = ReadFile(path);
  if (!in) return 0;
  ReadSongRules(in);
  CloseFile(in);

  if (seed == -1) seed = MilliSecs();
  SeedRnd(static_cast<int>(static_cast<unsigned>(seed) << 10));
  QelM_SongSeed = seed;
  QelM_StereoSeperation = 0.3f;
  QelM_Chord.clear();
  // The first QelM_NextPattern brings both counters to 0, and the emptied chord line makes it
  // start a section. The row stays at -1, so the first beat steps to 0 without generating again.
  QelM_SongAt = QelM_PatternAt = QelM_RowAt = -1;
  // Milliseconds per row: a tempo of 250 gives 125.
  QelM_Tempo = tempo / 2;
  // Rolled before QelM_NextPattern, which moves them into the first section's mutes.
  for (int k = 0; k < 20; ++k) QelM_MuteAhead[k] = Rand(0, 1);
  QelM_NextPattern();
  // The clock is read after the generation, so the time that took does not eat into the 250 ms
  // lead.
  QelM_BeatAt = WrappingAdd(MilliSecs(), 250);
  QelM_Playing = 1;
  return 0;
}

int QelM_Stop() {
  QelM_Playing = 0;
  for (int k = 0; k < 20; ++k) ReleaseChannel(k);
  return 0;
}

int QelM_Pan(float separation) {
  QelM_StereoSeperation = separation;
  return 0;
}

// Section and pattern generator: every group of draws follows a reseed from
// the song seed and the pattern counters, so a song sounds the same whatever
// else the program drew in between.
#include "musicgen/musicgen.h"
#include "platform/random.h"

namespace {

// S x 1024 + the counters + offset, wrapping in 32 bits.
int SeedFor(int offset) {
  // Unsigned arithmetic, because overflow of a signed int would be undefined.
  unsigned s = static_cast<unsigned>(QelM_SongSeed) << 10;
  s += static_cast<unsigned>(QelM_PatternAt) + static_cast<unsigned>(QelM_SongAt) + static_cast<unsigned>(offset);
  return static_cast<int>(s);
}

// Each character followed by a space: the line plays at half speed.
std::string Doubled(const std::string& line) {
  std::string out;
  out.reserve(line.size() * 2);
  for (char c : line) {
    out += c;
    out += ' ';
  }
  return out;
}

std::string PickLine(int section, int offset, bool stretch) {
  SeedRnd(SeedFor(offset));
  const long long discards = static_cast<long long>(QelM_SongAt) * 4 + offset;
  for (long long i = 0; i < discards; ++i) Rand(0, 1000);
  const int n = Rand(1, QelM_Many[section]);
  std::string line = QelM_Set[static_cast<size_t>(section * 1000 + n)];
  if (!stretch) return line;
  const int t = Rand(0, 2);
  const int m = QelM_Stretch[section];
  // Mode 1 doubles when t is 1 or 2, and mode 2 doubles again at 2; -1 doubles once, -2 twice, 0
  // leaves the line as written.
  if ((m > 0 && t > 0) || m < 0) line = Doubled(line);
  if ((m == 2 && t == 2) || m == -2) line = Doubled(line);
  return line;
}

float DrumCell(const std::string& line, int row) {
  if (line.empty()) return 0.0f;
  // Shorter lines loop: 16 characters play four times over the 64 rows.
  const char c = line[static_cast<size_t>(row) % line.size()];
  return c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 0.0f;
}

float ToneCell(const std::string& line, int row) {
  if (line.empty()) return 0.0f;
  // Tonal lines run on across a section's patterns: row 0 of pattern 3 is q = 128, index 32 in a
  // line of 96.
  const long long q = (static_cast<long long>(QelM_PatternAt) - 1) * 64 + row;
  const long long len = static_cast<long long>(line.size());
  const char c = line[static_cast<size_t>(((q % len) + len) % len)];
  return c == ' ' ? 0.0f : QelM_NoteVal(std::string(1, c));
}

void StartSection() {
  for (int k = 1; k <= 3; ++k) QelM_PatternUse[k] = Rand(1, QelM_PatternHave[k]);
  // Set before the picks below, since SeedFor adds it to their seeds.
  QelM_PatternAt = 1;
  QelM_Chord = QelM_Chords(13);
  for (size_t c = 0; c < QelM_Mute.size(); ++c) {
    // The mutes rolled last time take effect now and new ones are rolled, so the sequencer knows
    // one section ahead which voices may enter early.
    QelM_Mute[c] = QelM_MuteAhead[c];
    QelM_MuteAhead[c] = Rand(0, 1);
    QelM_MuteAheadGo[c] = Rand(1, 2);
  }
  // When both drum voices are muted one is reopened, and likewise for bass and melody; the
  // accompaniment may stay silent.
  if (QelM_Mute[0] && QelM_Mute[1]) QelM_Mute[static_cast<size_t>(Rand(0, 1))] = 0;
  if (QelM_Mute[2] && QelM_Mute[3]) QelM_Mute[static_cast<size_t>(Rand(2, 3))] = 0;
  QelM_DrumloopA = QelM_DrumLoop(3);
  QelM_DrumloopB = QelM_DrumLoop(7);
  QelM_BassBeat = QelM_BassRhythm(13);
  QelM_MelodyBeat = QelM_MelodyTune(19);
  QelM_MelodyBeatB = QelM_AccompanyTune(29);
}

}  // namespace

std::string QelM_Chords(int offset) { return PickLine(1, offset, false); }
std::string QelM_DrumLoop(int offset) { return PickLine(0, offset, true); }
std::string QelM_BassRhythm(int offset) { return PickLine(2, offset, true); }
std::string QelM_MelodyTune(int offset) { return PickLine(3, offset, true); }
std::string QelM_AccompanyTune(int offset) { return PickLine(4, offset, true); }

int QelM_NextPattern() {
  SeedRnd(SeedFor(0));
  ++QelM_SongAt;
  ++QelM_PatternAt;
  const int chordLength = static_cast<int>(QelM_Chord.size());
  // A chord lasts 16 rows, so a pattern uses four: 16 chords give patterns 1 to 4, and the next
  // call starts a new section.
  if (chordLength == 0 || QelM_PatternAt > chordLength / 4) StartSection();

  const std::string* tonal[3] = {&QelM_BassBeat, &QelM_MelodyBeat, &QelM_MelodyBeatB};
  for (int r = 0; r < 64; ++r) {
    QelM_Pattern[static_cast<size_t>(r)] = DrumCell(QelM_DrumloopA, r);
    QelM_Pattern[static_cast<size_t>(70 + r)] = DrumCell(QelM_DrumloopB, r);
    for (int v = 2; v < 5; ++v) QelM_Pattern[static_cast<size_t>(v * 70 + r)] = ToneCell(*tonal[v - 2], r);
  }
  return 0;
}

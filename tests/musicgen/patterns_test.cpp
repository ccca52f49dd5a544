// The section and pattern generator: sections, picks, stretching, the grid.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "music_fixture.h"
#include "musicgen/musicgen.h"
#include "platform/random.h"

namespace {

using musictest::MusicFixture;

class Patterns : public MusicFixture {};

// "[SECTION]" with its stretch line and the given pattern lines.
std::string Section(const std::string& name, const std::vector<std::string>& lines,
                    const std::string& stretch = "FALSE") {
  // The stretch line is written even for FALSE, because a section without one has its lines
  // doubled.
  std::string s = "[" + name + "]\nSTRETCH=" + stretch + "\n";
  for (const auto& l : lines) s += "\"" + l + "\"\n";
  return s;
}

// n lines that tell themselves apart: a digit line for drums, notes otherwise.
std::vector<std::string> Numbered(int n, bool drums) {
  std::vector<std::string> out;
  // Numbers of one or two digits give four or five characters, such as "q.9|" and "q.10|", and a
  // chord line of either length lasts one pattern.
  for (int i = 1; i <= n; ++i) out.push_back((drums ? "1." : "q.") + std::to_string(i) + "|");
  return out;
}

// Each voice owns 70 cells, so row 5 of voice 2 is cell 145. The cast suits drum digits; note
// rates have fractions, and comparing them exactly needs QelM_Pattern itself.
int Cell(int voice, int row) { return static_cast<int>(QelM_Pattern[static_cast<size_t>(voice * 70 + row)]); }

// Returns a copy, so a grid can be kept while the next pattern overwrites QelM_Pattern.
std::vector<float> Grid() { return {QelM_Pattern.begin(), QelM_Pattern.end()}; }

// The line number and stretch draw a picker makes at song pattern k, by the
// documented seed and discard count.
struct Pick {
  int line, stretch;
};
// Replays the pick on the shared generator and leaves it moved on. A following QelM_NextPattern is
// not disturbed, since it reseeds for its picks.
Pick Expected(int seed, int k, int offset, int many) {
  // The sum is unsigned so that a negative seed can be shifted. Seed 17 with k = 2 and offset 13
  // gives 17408 + 16 = 17424, and then 4 * 2 + 13 = 21 draws are thrown away.
  SeedRnd(static_cast<int>((static_cast<unsigned>(seed) << 10) + static_cast<unsigned>(1 + k + offset)));
  for (int i = 0; i < 4 * k + offset; ++i) Rand(0, 1000);
  Pick p;
  p.line = Rand(1, many);
  p.stretch = Rand(0, 2);
  return p;
}

TEST_F(Patterns, TheChordLineSetsHowManyPatternsASectionLasts) {
  struct Case {
    std::string chord;
    std::vector<int> patternAt;  // QelM_PatternAt after each of the first patterns
  };
  // Every four chord characters last one pattern and a remainder is dropped: 8 and 10 characters
  // give two patterns, 12 give three. Fewer than four, even none, still give one.
  const Case cases[] = {
      {"qrtq"
       "qrtq",
       {1, 2, 1, 2, 1}},
      {"qrtq"
       "qrtq"
       "qr",
       {1, 2, 1, 2, 1}},  // the last two never begin a pattern
      {"qrt", {1, 1, 1}},
      {"", {1, 1, 1}},  // a line of only quotes
      {"qrtqqrtqqrtq", {1, 2, 3, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("chord \"" + c.chord + "\"");
    Song("t", Section("CHORDS", {c.chord}) + Section("DRUMS", {"1"}));
    QelM_NewSong("t", 5, 125);
    for (size_t i = 0; i < c.patternAt.size(); ++i) {
      // QelM_NewSong has already made pattern 0, so the first round checks without stepping on.
      if (i) QelM_NextPattern();
      EXPECT_EQ(QelM_PatternAt, c.patternAt[i]) << "pattern " << i;
      EXPECT_EQ(QelM_SongAt, static_cast<int>(i));
      EXPECT_EQ(QelM_Chord, c.chord);
    }
  }
}

TEST_F(Patterns, EveryPickReseedsFromTheSongSeedAndDiscards) {
  AllSamples();
  QelM_Load();
  const int many[5] = {40, 37, 23, 31, 29};
  std::string text;
  const char* names[5] = {"DRUMS", "CHORDS", "BASS", "MELODY", "ACCOMPANY"};
  // four-character chord lines: every pattern begins a section
  for (int s = 0; s < 5; ++s) text += Section(names[s], Numbered(many[s], s == 0));
  Song("t", text);
  for (int seed : {17, 1, 64, -5, 2000000}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    QelM_NewSong("t", seed, 125);
    for (int k = 0; k < 6; ++k) {
      if (k) QelM_NextPattern();
      ASSERT_EQ(QelM_PatternAt, 1);
      // the sample draws follow the pattern step's reseed: S x 1024 - 2 first
      SeedRnd(static_cast<int>((static_cast<unsigned>(seed) << 10) + static_cast<unsigned>(k == 0 ? -2 : k)));
      // With all eight samples of each part loaded, the draw runs from 1 to 8. For seed 17,
      // pattern 0 seeds with 17406 and pattern 2 with 17410; the three parts then draw in turn
      // from that one seed.
      for (int part = 1; part <= 3; ++part) EXPECT_EQ(QelM_PatternUse[part], Rand(1, 8)) << "part " << part;

      // Each call reseeds through Expected, so the picks below can be checked in any order.
      auto line = [&](int section, int offset) {
        return QelM_Set[static_cast<size_t>(section * 1000 + Expected(seed, k, offset, many[section]).line)];
      };
      EXPECT_EQ(QelM_Chord, line(1, 13)) << "pattern " << k;
      // Both loops pick from the DRUMS section; only their offsets, 3 and 7, let them land on
      // different lines.
      EXPECT_EQ(QelM_DrumloopA, line(0, 3)) << "pattern " << k;
      EXPECT_EQ(QelM_DrumloopB, line(0, 7)) << "pattern " << k;
      EXPECT_EQ(QelM_BassBeat, line(2, 13)) << "pattern " << k;
      EXPECT_EQ(QelM_MelodyBeat, line(3, 19)) << "pattern " << k;
      EXPECT_EQ(QelM_MelodyBeatB, line(4, 29)) << "pattern " << k;
    }
  }
}

TEST_F(Patterns, ChordsAndBassWithEquallyManyLinesPickTheSameNumber) {
  std::vector<std::string> chords, bass;
  for (int i = 1; i <= 9; ++i) {
    chords.push_back(std::string(4, "qwertyuio"[i - 1]));
    bass.push_back(std::string(1, "qwertyuio"[i - 1]) + std::to_string(i));
  }
  Song("t", Section("CHORDS", chords) + Section("BASS", bass));
  for (int seed : {3, 17, 99}) {
    QelM_NewSong("t", seed, 125);
    // Both pickers use offset 13, so they reseed and discard alike, and nine lines each give the
    // same draw. Lines of the same number share their first character: chord "wwww" belongs with
    // bass "w2".
    for (int k = 0; k < 20; ++k, QelM_NextPattern()) EXPECT_EQ(QelM_Chord[0], QelM_BassBeat[0]) << seed << " " << k;
  }
}

TEST_F(Patterns, StretchModesDoubleAsTheirTableSays) {
  struct Case {
    const char* label;
    std::string stretchLine;  // in the accompaniment section
    int factor[3];            // by the stretch draw 0, 1, 2
  };
  // RANDOM doubles on draws 1 and 2 alike, while RANDOM+ stretches by four on draw 2. DOUBLE
  // stretches by four whatever is drawn, and a missing line by two.
  const Case cases[] = {
      {"no stretch line", "", {2, 2, 2}},        {"FALSE", "STRETCH FALSE\n", {1, 1, 1}},
      {"RANDOM", "STRETCH RANDOM\n", {1, 2, 2}}, {"RANDOM+", "STRETCH RANDOM+\n", {1, 2, 4}},
      {"DOUBLE", "STRETCH DOUBLE\n", {4, 4, 4}},
  };
  const std::vector<std::string> lines = {"q w", "ert", "y"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string acc = "[ACCOMPANY]\n" + c.stretchLine;
    for (const auto& l : lines) acc += "\"" + l + "\"\n";
    Song("t", "[CHORDS]\n\"qqqq\"\n" + acc);
    std::set<int> drawsSeen;
    for (int seed = 1; seed <= 30; ++seed) {
      QelM_NewSong("t", seed, 125);
      Pick p = Expected(seed, 0, 29, 3);
      drawsSeen.insert(p.stretch);
      std::string want;
      // Each character is followed by factor - 1 spaces, so "ert" at 2 becomes "e r t ". A space
      // in the line is stretched like a note.
      for (char ch : lines[static_cast<size_t>(p.line - 1)]) want += ch + std::string(c.factor[p.stretch] - 1, ' ');
      EXPECT_EQ(QelM_MelodyBeatB, want) << "seed " << seed << ", draw " << p.stretch;
    }
    EXPECT_EQ(drawsSeen.size(), 3u) << "thirty seeds should meet every stretch draw";
  }
}

TEST_F(Patterns, GridCellsFollowTheirLines) {
  Song("t", Section("CHORDS", {"qqqqqqqq"}) + Section("DRUMS", {"1"}) + Section("BASS", {"q"}));
  QelM_NewSong("t", 1, 125);
  ASSERT_EQ(QelM_PatternAt, 1);
  const std::string drum100 = [] {
    std::string s;
    // Steps of 7 modulo 10 meet every digit, so the line is 0741852963 ten times over.
    for (int i = 0; i < 100; ++i) s += static_cast<char>('0' + (i * 7) % 10);
    return s;
  }();
  // The eight chord characters make this section last two patterns, so the next call picks no new
  // lines and fills the grid from the ones set here.
  QelM_DrumloopA = "1234567890123456";          // 16
  QelM_DrumloopB = "12 4567.9a12345678123456";  // 24, with silent characters
  QelM_BassBeat = "qwertyuiop[]zxcvbnm qwer";   // 24
  QelM_MelodyBeat = "     ";                    // only rests
  QelM_MelodyBeatB = drum100;                   // digits: 1, 4 and 8 are no notes
  QelM_NextPattern();
  ASSERT_EQ(QelM_PatternAt, 2) << "the same section goes on";
  for (int r = 0; r < 64; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    // Drum lines start over with every pattern, so the row alone is the index even in pattern 2;
    // bass and accompaniment carry on from step 64.
    EXPECT_EQ(Cell(0, r), QelM_DrumloopA[static_cast<size_t>(r % 16)] - '0');
    const char b = QelM_DrumloopB[static_cast<size_t>(r % 24)];
    // Anything but a digit is silent: in "12 4567.9a" those are rows 2, 7 and 9.
    EXPECT_EQ(Cell(1, r), b >= '0' && b <= '9' ? b - '0' : 0);
    // pattern 2 of the section goes on from position 64 mod 24 + 1 = 17
    const char bass = QelM_BassBeat[static_cast<size_t>((64 + r) % 24)];
    EXPECT_EQ(QelM_Pattern[static_cast<size_t>(140 + r)], bass == ' ' ? 0.0f : QelM_NoteVal(std::string(1, bass)));
    EXPECT_EQ(Cell(3, r), 0);
    const char acc = drum100[static_cast<size_t>((64 + r) % 100)];
    // Row 36 reaches step 100 and wraps to the start of the line.
    EXPECT_EQ(QelM_Pattern[static_cast<size_t>(280 + r)], QelM_NoteVal(std::string(1, acc)));
  }
  // a drum line longer than a pattern plays its first 64 steps every pattern
  QelM_DrumloopA = drum100;
  for (int pattern = 0; pattern < 2; ++pattern) {
    // Without setting the counter back, the section would be over after pattern 2 and a new pick
    // would replace the line set above.
    QelM_PatternAt = pattern;  // the next call fills pattern 1, then 2, of this section
    QelM_NextPattern();
    for (int r = 0; r < 64; ++r) ASSERT_EQ(Cell(0, r), drum100[static_cast<size_t>(r)] - '0') << r;
  }
  // A pattern fills 64 of a voice's 70 cells, so the last six of each voice, and all cells from 5
  // * 70 = 350 on, stay zero.
  for (size_t i = 0; i < QelM_Pattern.size(); ++i)
    if (i % 70 >= 64 || i >= 350) {
      ASSERT_EQ(QelM_Pattern[i], 0.0f) << "outside the grid: " << i;
    }
}

TEST_F(Patterns, EmptyLinesLeaveTheirCellsSilent) {
  // lines of only quotes, and sections with no lines at all (line 0 or 1 of
  // an empty table), have no length to wrap by
  const std::string songs[] = {
      Section("DRUMS", {""}) + Section("BASS", {""}) + Section("MELODY", {""}) + Section("ACCOMPANY", {""}),
      Section("CHORDS", {"qqqq"}),
      "",
  };
  for (const auto& text : songs) {
    Song("t", text);
    for (int seed = 0; seed < 20; ++seed) {
      // The grid starts full of sevens, so a zero found later was written by the new song and is
      // not left over.
      QelM_Pattern.fill(7.0f);
      QelM_NewSong("t", seed, 125);
      for (int v = 0; v < 5; ++v)
        for (int r = 0; r < 64; ++r) ASSERT_EQ(Cell(v, r), 0) << "voice " << v << " row " << r;
    }
  }
}

TEST_F(Patterns, EverySectionOpensADrumAndABassOrLead) {
  AllSamples();
  QelM_Load();
  Song("t", Section("CHORDS", {"qqqq", "qqqqqqqq"}) + Section("DRUMS", {"1"}));
  int accompanimentMuted = 0;
  for (int seed = 0; seed < 300; ++seed) {
    QelM_NewSong("t", seed, 125);
    for (int section = 0; section < 6; ++section) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " section " + std::to_string(section));
      for (int c = 0; c < 20; ++c) {
        ASSERT_TRUE(QelM_Mute[c] == 0 || QelM_Mute[c] == 1);
        ASSERT_TRUE(QelM_MuteAheadGo[c] == 1 || QelM_MuteAheadGo[c] == 2);
        ASSERT_TRUE(QelM_MuteAhead[c] == 0 || QelM_MuteAhead[c] == 1);
      }
      // A mute of 0 means the channel is open. Channels 0 and 1 are the drums, 2 the bass and 3
      // the melody; each pair keeps at least one open.
      ASSERT_TRUE(QelM_Mute[0] == 0 || QelM_Mute[1] == 0);
      ASSERT_TRUE(QelM_Mute[2] == 0 || QelM_Mute[3] == 0);
      for (int k = 1; k <= 3; ++k) ASSERT_TRUE(QelM_PatternUse[k] >= 1 && QelM_PatternUse[k] <= 8);
      accompanimentMuted += QelM_Mute[4];
      // to the next section
      while (true) {
        // The step comes before the test because QelM_PatternAt is already 1 here; testing first
        // would stay in the same section.
        QelM_NextPattern();
        if (QelM_PatternAt == 1) break;
      }
    }
  }
  EXPECT_GT(accompanimentMuted, 0) << "the accompaniment has no guarantee";
}

TEST_F(Patterns, MutesFollowTheirDrawsAndTheGuaranteesDrawOnlyWhenNeeded) {
  // one-pattern sections, three chord lines: the mute draws continue from
  // the chords picker's line draw; a guarantee makes its draw only when both
  // of its channels came out muted
  Song("t", Section("CHORDS", {"qqqq", "rrrr", "tttt"}) + Section("DRUMS", {"1"}));
  int drumGuarantees = 0, toneGuarantees = 0;
  for (int seed = 0; seed < 200; ++seed) {
    QelM_NewSong("t", seed, 125);
    for (int k = 1; k < 6; ++k) {
      // Copied before the step, because these values become the next pattern's mutes while the
      // step refills QelM_MuteAhead for the one after.
      const auto ahead = QelM_MuteAhead;
      QelM_NextPattern();
      ASSERT_EQ(QelM_PatternAt, 1);
      SeedRnd(static_cast<int>((static_cast<unsigned>(seed) << 10) + static_cast<unsigned>(k + 14)));
      for (int i = 0; i < 4 * k + 13; ++i) Rand(0, 1000);
      // The chords pick ends with this line draw. Expected cannot replace these steps, since its
      // additional stretch draw would put every mute draw one off.
      Rand(1, 3);
      std::array<int, 20> mute = ahead, nextAhead{}, go{};
      // The two draws alternate channel by channel; a loop for each array would hand out the same
      // numbers in another order.
      for (size_t c = 0; c < 20; ++c) {
        nextAhead[c] = Rand(0, 1);
        go[c] = Rand(1, 2);
      }
      if (mute[0] && mute[1]) {
        mute[static_cast<size_t>(Rand(0, 1))] = 0;
        ++drumGuarantees;
      }
      // When both guarantees are needed, this one draws second, so swapping the two checks would
      // change both results.
      if (mute[2] && mute[3]) {
        mute[static_cast<size_t>(Rand(2, 3))] = 0;
        ++toneGuarantees;
      }
      ASSERT_EQ(QelM_Mute, mute) << "seed " << seed << " pattern " << k;
      ASSERT_EQ(QelM_MuteAhead, nextAhead) << "seed " << seed << " pattern " << k;
      ASSERT_EQ(QelM_MuteAheadGo, go) << "seed " << seed << " pattern " << k;
    }
  }
  // With even draws a pair is muted in about a quarter of the 200 * 5 = 1000 patterns, near 250,
  // so 20 leaves a wide margin.
  EXPECT_GT(drumGuarantees, 20);
  EXPECT_GT(toneGuarantees, 20);
}

TEST_F(Patterns, TheSameSongGivesTheSameGridsWhateverElseDraws) {
  AllSamples();
  QelM_Load();
  const std::string rules = Section("CHORDS", {"qrtq", "qqrrttqq", "rt"}) +
                            Section("DRUMS", {"1.3.2.3.", "11.2", "1..3..2.3"}, "RANDOM") +
                            Section("BASS", {"q.q.t", "q..i..w"}, "RANDOM+") + Section("MELODY", {"e.t.y.", "w"}) +
                            Section("ACCOMPANY", {"q", "t.e"}, "DOUBLE");
  Song("t", rules);
  auto run = [](bool disturb) {
    std::vector<std::vector<float>> grids;
    QelM_NewSong("t", 17, 125);
    for (int k = 0; k < 16; ++k) {
      grids.push_back(Grid());
      if (disturb) {
        // Leaves the generator in a different state before each step, as another user of the
        // shared generator would.
        SeedRnd(12345 + k);
        for (int i = 0; i < k * 3; ++i) Rand(0, 99);
      }
      QelM_NextPattern();
    }
    return grids;
  };
  const auto quiet = run(false);
  const auto disturbed = run(true);
  for (size_t k = 0; k < quiet.size(); ++k) EXPECT_EQ(quiet[k], disturbed[k]) << "pattern " << k;

  // The second MELODY header adds a third line to the section, which changes the range of its line
  // draw; run starts the song anew and so reads the changed file.
  Song("t", rules + Section("MELODY", {"i.u.y"}));
  EXPECT_NE(run(false), quiet) << "other rules, same seed";
}

}  // namespace

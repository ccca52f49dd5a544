// The music player's instrument bank, song-rule reader and song start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "music_fixture.h"
#include "musicgen/musicgen.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/random.h"

namespace {

using musictest::WriteWav;

class Music : public musictest::MusicFixture {};

TEST_F(Music, LoadFillsTheBankAndCountsTheHighestPartSample) {
  for (const char* f : {"d1-1", "d1-8", "d2-2", "bass1", "bass3", "lead2"}) WriteWav(dir_ + "/music/" + f + ".wav");
  QelM_Load();
  // Each family of files has its own run of slots: d1-N lands in N, d2-N in 10 + N, bassN in 20 +
  // N and leadN in 30 + N.
  for (int slot : {1, 8, 12, 21, 23, 32}) EXPECT_NE(QelM_inst[slot], 0) << "slot " << slot;
  for (int slot : {2, 7, 11, 22, 31, 33, 41}) EXPECT_EQ(QelM_inst[slot], 0) << "slot " << slot;
  // This is the highest sample number, not how many were found: bass1 and bass3 give 3 although
  // bass2 is absent.
  EXPECT_EQ(QelM_PatternHave[1], 3);
  EXPECT_EQ(QelM_PatternHave[2], 2);
  EXPECT_EQ(QelM_PatternHave[3], 0);

  // a later load keeps what it does not find again
  std::filesystem::remove(dir_ + "/music/bass3.wav");
  // The handle in slot 23 survives the reload, while the highest bass number is worked out again
  // from the files present and falls to 1.
  int kept = QelM_inst[23];
  QelM_Load();
  EXPECT_EQ(QelM_inst[23], kept);
  EXPECT_EQ(QelM_PatternHave[1], 1);
}

TEST_F(Music, SongRulesGoToTheSectionsTheirHeadersName) {
  struct Case {
    const char* label;
    std::string text;
    // Sections run drums, chords, bass, melody, accompaniment, whatever order the text puts them
    // in.
    std::vector<int> many;     // lines per section 0..4
    // FALSE is stored as 0, RANDOM as 1, RANDOM+ as 2 and DOUBLE as -2; -1 means no valid stretch
    // line was met.
    std::vector<int> stretch;  // per section 0..4
  };
  // An unrecognised header does not close the section before it. That is why "b" under "[DRUMS] x"
  // counts for the melody, and why the bass collects three lines and the STRETCH FALSE written
  // under [X].
  const Case cases[] = {
      {"no header stores nothing", "\"1 2\"\nSTRETCH=FALSE\n", {0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1}},
      {"lower case, missing and doubled brackets",
       "[drums\n\"1\"\n[CHORDS]]\n\"C\"\n[Bass]\n\"c\"\n",
       {1, 1, 1, 0, 0},
       {-1, -1, -1, -1, -1}},
      {"header with a comment selects nothing",
       "[MELODY]\n\"a\"\n[DRUMS] x\n\"b\"\n",
       {0, 0, 0, 2, 0},
       {-1, -1, -1, -1, -1}},
      {"space inside the brackets, other keys",
       "[BASS]\n\"a\"\n[ DRUMS]\n\"b\"\n[DRUMSET]\n\"c\"\n[X]\nSTRETCH FALSE\n",
       {0, 0, 3, 0, 0},
       {-1, -1, 0, -1, -1}},
      {"lines before the first header",
       "STRETCH DOUBLE\n\"1\"\n[ACCOMPANY]\n\"2\"\n",
       {0, 0, 0, 0, 1},
       {-1, -1, -1, -1, -1}},
      {"indented lines and CR LF ends",
       "  [Melody]  \r\n\t\"a\"\r\n  STRETCH:Random \r\n",
       {0, 0, 0, 1, 0},
       {-1, -1, -1, 1, -1}},
      {"a later stretch line wins; an unknown ending changes nothing",
       "[DRUMS]\nSTRETCH FALSE\nSTRETCH DOUBLE\nSTRETCH MAYBE\n",
       {0, 0, 0, 0, 0},
       {-2, -1, -1, -1, -1}},
      {"stretch endings",
       "[DRUMS]\nstretch = random+\n[BASS]\nSTRETCH RANDOM\n[MELODY]\nSTRETCHED:double\n"
       "[ACCOMPANY]\nSTRETCH\n[CHORDS]\nStretch=False\n",
       {0, 0, 0, 0, 0},
       {2, 0, 1, -2, -1}},
  };
  // The cases share one fixture, so each also shows that starting a song clears the counts and
  // stretch values left by the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Song("t", c.text);
    QelM_NewSong("t", 1, 125);
    for (int s = 0; s < 5; ++s) {
      EXPECT_EQ(QelM_Many[s], c.many[s]) << "section " << s;
      EXPECT_EQ(QelM_Stretch[s], c.stretch[s]) << "section " << s;
    }
  }
}

TEST_F(Music, PatternLinesKeepTheirSpacesAndLoseTheirQuotes) {
  std::string text = "[BASS]\n\"  a b \"\n  \"x\"y\"  \n\"\"\n";
  // Repeating the header adds to the same section instead of restarting it. Line n of a section
  // sits at section * 1000 + n, counting from 1, and only 998 of these 1000 lines are kept, so the
  // drums stay below index 1000, where the chords' range begins. The text counts from 0, hence
  // "997" at index 998.
  for (int i = 0; i < 1000; ++i) text += "[DRUMS]\n\"" + std::to_string(i) + "\"\n";
  Song("t", text);
  QelM_NewSong("t", 1, 125);
  ASSERT_EQ(QelM_Many[2], 3);
  EXPECT_EQ(QelM_Set[2001], "  a b ");
  EXPECT_EQ(QelM_Set[2002], "xy");
  EXPECT_EQ(QelM_Set[2003], "");
  EXPECT_EQ(QelM_Many[0], 998);
  EXPECT_EQ(QelM_Set[998], "997");
}

TEST_F(Music, NewSongSeedsTheSharedGeneratorAndStartsTheRowClock) {
  Song("t", "[DRUMS]\n\"1\"\n");
  headless::SetClock(1000);
  QelM_NewSong("t", 17, 125);
  // the first section takes its mutes from the twenty draws after the seeding;
  // the guarantees may only open a drum and the bass or lead
  SeedRnd(17 << 10);
  // This replays the player's own draws, so it depends on their order: one Rand(0, 1) per mute,
  // directly after seeding with 17 * 1024 = 17408.
  for (int k = 0; k < 20; ++k) {
    const int drawn = Rand(0, 1);
    // A mute of 1 is silent and 0 is open, so a forced opening can only lower the drawn value; a
    // drawn 0 must still read 0.
    if (k < 4) {
      EXPECT_LE(QelM_Mute[k], drawn) << "channel " << k;
    } else {
      EXPECT_EQ(QelM_Mute[k], drawn) << "channel " << k;
    }
  }
  EXPECT_EQ(QelM_SongSeed, 17);
  // Milliseconds per row, half the tempo argument in whole numbers: 125 / 2 = 62.
  EXPECT_EQ(QelM_Tempo, 62);
  EXPECT_EQ(QelM_Playing, 1);
  EXPECT_EQ(QelM_RowAt, -1);
  EXPECT_FLOAT_EQ(QelM_StereoSeperation, 0.3f);
  int due = QelM_BeatAt;
  EXPECT_GE(due, 1250);

  // rows that fell behind come one per tick, never skipped
  headless::SetClock(due + 10 * 62 + 5);
  // Being late does not move the grid: from a due time of 1250 the next ones are 1312, 1374 and
  // 1436, whatever the clock reads.
  for (int row = 0; row < 3; ++row) {
    QelM_Play();
    EXPECT_EQ(QelM_RowAt, row);
    EXPECT_EQ(QelM_BeatAt, due + (row + 1) * 62);
  }

  QelM_Stop();
  int row = QelM_RowAt;
  headless::AdvanceClock(5000);
  QelM_Play();
  EXPECT_EQ(QelM_RowAt, row);
}

TEST_F(Music, MissingSongKeepsThePlayingOne) {
  Song("t", "[DRUMS]\n\"1\"\n");
  QelM_NewSong("t", 1, 125);
  // Seed and row time stay those of the playing song, 62 rather than 150, but the line counts are
  // reset all the same, so the drums go from 1 to 0.
  QelM_NewSong("absent", 2, 300);
  EXPECT_EQ(QelM_Playing, 1);
  EXPECT_EQ(QelM_SongSeed, 1);
  EXPECT_EQ(QelM_Tempo, 62);
  EXPECT_EQ(QelM_Many[0], 0);
}

TEST_F(Music, SeedMinusOneTakesTheClockAndThatSeedPlaysTheSongAgain) {
  AllSamples();
  QelM_Load();
  Song("t", "[CHORDS]\n\"qrtq\"\n\"qq\"\n[DRUMS]\n\"1.3.\"\n\"1.2.33\"\n\"3\"\n[BASS]\n\"q.t\"\n\"q..i\"\n");
  auto grids = [] {
    std::vector<float> all;
    // The grid is copied before stepping on, so the first one collected is the pattern that
    // QelM_NewSong prepared.
    for (int k = 0; k < 8; ++k, QelM_NextPattern()) all.insert(all.end(), QelM_Pattern.begin(), QelM_Pattern.end());
    return all;
  };
  headless::SetClock(123457);
  QelM_NewSong("t", -1, 125);
  // The seed actually used is stored in place of -1; without that the song could not be played
  // again.
  const int seed = QelM_SongSeed;
  EXPECT_GE(seed, 123457);
  EXPECT_LE(seed, 123460);
  const auto first = grids();
  QelM_NewSong("t", seed, 125);
  EXPECT_EQ(grids(), first);
}

TEST_F(Music, StartingTheSameSongAgainRestartsItFromItsFirstRow) {
  Song("t", "[CHORDS]\n\"qrtq\"\n[DRUMS]\n\"1.3.\"\n\"1.2.33\"\n");
  headless::SetClock(0);
  QelM_NewSong("t", 17, 125);
  const auto firstGrid = QelM_Pattern;
  const std::string a = QelM_DrumloopA, b = QelM_DrumloopB;
  // 200 steps of 62 ms, less the 250 ms lead-in, play about 196 rows, which is past three patterns
  // of 64, so the restart has real progress to undo.
  for (int i = 0; i < 200; ++i) {
    headless::AdvanceClock(62);
    QelM_Play();
  }
  ASSERT_GT(QelM_SongAt, 0);
  headless::SetClock(50000);
  QelM_NewSong("t", 17, 125);
  EXPECT_EQ(QelM_RowAt, -1);
  EXPECT_EQ(QelM_SongAt, 0);
  EXPECT_EQ(QelM_BeatAt, 50250);
  EXPECT_EQ(QelM_Pattern, firstGrid);
  EXPECT_EQ(QelM_DrumloopA, a);
  EXPECT_EQ(QelM_DrumloopB, b);
}

TEST_F(Music, PanHoldsUntilTheNextSong) {
  Song("t", "[DRUMS]\n\"1\"\n");
  QelM_Pan(0.9f);
  QelM_NewSong("t", 1, 125);
  EXPECT_FLOAT_EQ(QelM_StereoSeperation, 0.3f);
  // Set while a song is loaded, to tell the two starts apart: the absent song leaves -0.5 in
  // place, the one that exists puts 0.3 back.
  QelM_Pan(-0.5f);
  QelM_NewSong("absent", 1, 125);
  EXPECT_FLOAT_EQ(QelM_StereoSeperation, -0.5f) << "a missing song changes nothing";
  QelM_NewSong("t", 1, 125);
  EXPECT_FLOAT_EQ(QelM_StereoSeperation, 0.3f);
}

}  // namespace

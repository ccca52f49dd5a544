// The music player's instrument bank, song-rule reader and row clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "musicgen/musicgen.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "support/state.h"
#include "support/wav.h"

namespace {

void WriteWav(const std::string& path) {
  std::vector<std::int16_t> samples(200);
  // i % 20 is unsigned, so below 10 the subtraction wraps and the cast to 16 bits brings back the
  // negative value: i = 0 gives -10000, i = 19 gives 9000, and the ramp repeats every 20 samples.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 20) * 1000 - 10000);
  support::WriteWav(path, samples, 22050);
}

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    support::FreshState();
    char tmpl[] = "/tmp/music_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::create_directory(dir_ + "/music");
    back_ = CurrentDir();
    ASSERT_TRUE(ChangeDir(dir_));
  }
  void TearDown() override {
    QelM_Stop();
    ChangeDir(back_);
    std::filesystem::remove_all(dir_);
  }
  void Song(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/music/" + name + ".ini", std::ios::binary) << text;
  }
  std::string dir_, back_;
};

TEST_F(Music, LoadFillsTheBankAndCountsTheHighestPartSample) {
  for (const char* f : {"d1-1", "d1-8", "d2-2", "bass1", "bass3", "lead2"}) WriteWav(dir_ + "/music/" + f + ".wav");
  QelM_Load();
  // Each part has its own ten slots: d1-8 sits in 8, d2-2 in 12, bass3 in 23 and lead2 in 32.
  for (int slot : {1, 8, 12, 21, 23, 32}) EXPECT_NE(QelM_inst[slot], 0) << "slot " << slot;
  for (int slot : {2, 7, 11, 22, 31, 33, 41}) EXPECT_EQ(QelM_inst[slot], 0) << "slot " << slot;
  // The highest number counts, not how many files there are: bass1 and bass3 give 3 although bass2
  // is absent.
  EXPECT_EQ(QelM_PatternHave[1], 3);
  EXPECT_EQ(QelM_PatternHave[2], 2);
  EXPECT_EQ(QelM_PatternHave[3], 0);

  // a later load keeps what it does not find again
  std::filesystem::remove(dir_ + "/music/bass3.wav");
  int kept = QelM_inst[23];
  QelM_Load();
  EXPECT_EQ(QelM_inst[23], kept);
  // The count is taken afresh from the files, so it drops to bass1 although slot 23 still holds
  // its sound.
  EXPECT_EQ(QelM_PatternHave[1], 1);
}

TEST_F(Music, SongRulesGoToTheSectionsTheirHeadersName) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<int> many;     // lines per section 0..4
    std::vector<int> stretch;  // per section 0..4
  };
  // Sections are DRUMS 0, CHORDS 1, BASS 2, MELODY 3 and ACCOMPANY 4. Stretch is 0 for FALSE, 1
  // for RANDOM, 2 for RANDOM+, -2 for DOUBLE, and -1 for a bare STRETCH or no line.
  const Case cases[] = {
      {"no header stores nothing", "\"1 2\"\nSTRETCH=FALSE\n", {0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1}},
      {"lower case, missing and doubled brackets", "[drums\n\"1\"\n[CHORDS]]\n\"C\"\n[Bass]\n\"c\"\n",
       {1, 1, 1, 0, 0}, {-1, -1, -1, -1, -1}},
      {"header with a comment selects nothing", "[MELODY]\n\"a\"\n[DRUMS] x\n\"b\"\n", {0, 0, 0, 2, 0},
       {-1, -1, -1, -1, -1}},
      {"stretch endings", "[DRUMS]\nstretch = random+\n[BASS]\nSTRETCH RANDOM\n[MELODY]\nSTRETCHED:double\n"
                          "[ACCOMPANY]\nSTRETCH\n[CHORDS]\nStretch=False\n",
       {0, 0, 0, 0, 0}, {2, 0, 1, -2, -1}},
  };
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
  for (int i = 0; i < 1000; ++i) text += "[DRUMS]\n\"" + std::to_string(i) + "\"\n";
  Song("t", text);
  QelM_NewSong("t", 1, 125);
  ASSERT_EQ(QelM_Many[2], 3);
  // Line n of section s is stored at s * 1000 + n, with n counted from 1.
  EXPECT_EQ(QelM_Set[2001], "  a b ");
  EXPECT_EQ(QelM_Set[2002], "xy");
  EXPECT_EQ(QelM_Set[2003], "");
  // A repeated header goes on filling its section, up to 998 lines: "997" is the last one kept,
  // and the two after it are dropped.
  EXPECT_EQ(QelM_Many[0], 998);
  EXPECT_EQ(QelM_Set[998], "997");
}

TEST_F(Music, NewSongSeedsTheSharedGeneratorAndStartsTheRowClock) {
  Song("t", "[DRUMS]\n\"1\"\n");
  headless::SetClock(1000);
  QelM_NewSong("t", 17, 125);
  SeedRnd(17 << 10);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(QelM_MuteAhead[k], Rand(0, 1)) << "channel " << k;
  EXPECT_EQ(QelM_SongSeed, 17);
  // 125 comes out as 62, half of it rounded down, and each row below moves the due time by that
  // much.
  EXPECT_EQ(QelM_Tempo, 62);
  EXPECT_EQ(QelM_Playing, 1);
  EXPECT_EQ(QelM_RowAt, -1);
  EXPECT_FLOAT_EQ(QelM_StereoSeperation, 0.3f);
  int due = QelM_BeatAt;
  EXPECT_GE(due, 1250);

  // rows that fell behind come one per tick, never skipped
  headless::SetClock(due + 10 * 62 + 5);
  // The clock is more than ten rows late, yet each call plays one row and counts the next due time
  // from the previous one, not from the clock.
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
  QelM_NewSong("absent", 2, 300);
  EXPECT_EQ(QelM_Playing, 1);
  EXPECT_EQ(QelM_SongSeed, 1);
  EXPECT_EQ(QelM_Tempo, 62);
  // The failed start still empties the rule tables: the drum section had one line before it.
  EXPECT_EQ(QelM_Many[0], 0);
}

}  // namespace

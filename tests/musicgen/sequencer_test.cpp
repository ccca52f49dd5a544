// The row sequencer on the headless clock and the recorded channel calls.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/settings.h"
#include "music_fixture.h"
#include "musicgen/musicgen.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"

namespace {

using musictest::MusicFixture;

class Sequencer : public MusicFixture {
 protected:
  void SetUp() override {
    MusicFixture::SetUp();
    AllSamples();
    QelM_Load();
  }
  // A song whose every voice has a note on every row: drums 1, bass q,
  // lead w, accompaniment e, under the chord line given.
  void Busy(const std::string& chord = "rrrr") {
    Song("busy", "[CHORDS]\n\"" + chord +
                     "\"\n[DRUMS]\nSTRETCH FALSE\n\"1\"\n[BASS]\nSTRETCH FALSE\n\"q\"\n[MELODY]\nSTRETCH FALSE\n"
                     "\"w\"\n[ACCOMPANY]\nSTRETCH FALSE\n\"e\"\n");
    QelM_NewSong("busy", 3, 125);
    QelM_Mute.fill(0);
  }
  // Plays rows until the given row of the current pattern has played.
  void PlayTo(int row) {
    for (int guard = 0; guard < 1000 && QelM_RowAt != row; ++guard) {
      headless::SetClock(QelM_BeatAt + 1);
      QelM_Play();
    }
    ASSERT_EQ(QelM_RowAt, row);
  }
  // Channel calls of the last row, as "op channel value" per call.
  static std::vector<headless::SoundCall> Calls(int channel) {
    std::vector<headless::SoundCall> out;
    for (const auto& c : headless::SoundCalls())
      if (c.channel == channel && c.op != "load") out.push_back(c);
    return out;
  }
  static std::vector<int> VoicesStarted() {
    std::vector<int> voices;
    for (const auto& c : headless::SoundCalls())
      if (c.op == "resume")
        for (int v = 0; v < 5; ++v)
          if (Channel[static_cast<size_t>(v)] == c.channel) voices.push_back(v);
    return voices;
  }
};

TEST_F(Sequencer, ARowIsDueOnlyOnceItsTimeHasPassed) {
  headless::SetClock(1000);
  Busy();
  ASSERT_EQ(QelM_BeatAt, 1250);
  headless::SetClock(1250);
  QelM_Play();
  EXPECT_EQ(QelM_RowAt, -1) << "at exactly the due time nothing plays";
  headless::SetClock(1251);
  QelM_Play();
  EXPECT_EQ(QelM_RowAt, 0);
  EXPECT_EQ(QelM_BeatAt, 1250 + 62);
  QelM_Play();
  EXPECT_EQ(QelM_RowAt, 0) << "the next row waits for its own time";
}

// The mixer starts a row's notes as of the row's due time, so the frame that
// happened to play it drops out; rows caught up after a stall keep theirs.
TEST_F(Sequencer, NotesAreHandedTheirRowsDueTime) {
  headless::SetClock(1000);
  Busy();
  struct Case {
    int now, due;
  } cases[] = {{1251, 1250}, {1326, 1312}, {1500, 1374}, {1500, 1436}};
  for (const Case& c : cases) {
    headless::ClearSoundCalls();
    headless::SetClock(c.now);
    QelM_Play();
    int resumed = 0;
    for (const auto& call : headless::SoundCalls())
      if (call.op == "resume") {
        ++resumed;
        EXPECT_EQ(call.dueMs, c.due) << "called at " << c.now;
      }
    EXPECT_EQ(resumed, 5) << "called at " << c.now;
  }
}

TEST_F(Sequencer, AfterAStallEachCallCatchesUpOneRowOnTheSameGrid) {
  headless::SetClock(1000);
  Busy();
  headless::SetClock(1250 + 62 * 10 + 5);  // rows 0 to 10 are due
  std::vector<float> rows;
  for (int call = 0; call < 11; ++call) {
    headless::ClearSoundCalls();
    QelM_Play();
    EXPECT_EQ(QelM_RowAt, call);
    EXPECT_EQ(VoicesStarted().size(), 5u) << "call " << call;
  }
  QelM_Play();
  EXPECT_EQ(QelM_RowAt, 10) << "caught up: row 11 is due at its own time";
  EXPECT_EQ(QelM_BeatAt, 1250 + 62 * 11);
}

TEST_F(Sequencer, TheWrapPreparesTheNextPatternBeforeRowZero) {
  headless::SetClock(0);
  Busy("qqqq");
  PlayTo(63);
  const int songAt = QelM_SongAt;
  headless::SetClock(QelM_BeatAt + 1);
  headless::ClearSoundCalls();
  QelM_Play();
  EXPECT_EQ(QelM_RowAt, 0);
  EXPECT_EQ(QelM_SongAt, songAt + 1);
  EXPECT_EQ(QelM_PatternAt, 1);
  // row 0 played the new section's mutes
  std::vector<int> open;
  for (int v = 0; v < 5; ++v)
    if (QelM_Mute[static_cast<size_t>(v)] == 0) open.push_back(v);
  EXPECT_EQ(VoicesStarted(), open);
}

TEST_F(Sequencer, EachVoiceGetsItsPanRateAndVolume) {
  struct Case {
    int master, music;
    float v;
  };
  // the product's hundredths are kept: 55 x 45 gives 0.2475, not 0.24
  const Case volumes[] = {{50, 50, 0.25f}, {100, 100, 1.0f}, {100, 33, 0.33f}, {0, 80, 0.0f}, {55, 45, 0.2475f}};
  for (const auto& vol : volumes) {
    SCOPED_TRACE("master " + std::to_string(vol.master) + " music " + std::to_string(vol.music));
    Options[OPT_MASTER_VOLUME] = vol.master;
    Options[OPT_MUSIC_VOLUME] = vol.music;
    headless::SetClock(0);
    Busy("rrrr");  // chord r: rate 1.335
    QelM_Pan(0.45f);
    headless::SetClock(QelM_BeatAt + 1);
    headless::ClearSoundCalls();
    QelM_Play();
    struct Want {
      std::vector<std::string> ops;
      std::vector<float> values;
    };
    const float r = QelM_NoteVal("r");
    const Want want[5] = {
        {{"cue", "pan", "volume", "resume"}, {0, 0.45f, vol.v, 0}},
        {{"cue", "pan", "volume", "resume"}, {0, -0.45f, vol.v, 0}},
        {{"cue", "pan", "rate", "volume", "resume"}, {0, -0.45f, 1.0f * r, vol.v, 0}},
        {{"cue", "rate", "volume", "resume"}, {0, QelM_NoteVal("w") * r, vol.v, 0}},
        {{"cue", "pan", "rate", "volume", "resume"}, {0, 0.45f, QelM_NoteVal("e") * r, vol.v / 2, 0}},
    };
    const int slot[5] = {1, 11, 20 + QelM_PatternUse[1], 30 + QelM_PatternUse[2], 40 + QelM_PatternUse[3]};
    for (int v = 0; v < 5; ++v) {
      SCOPED_TRACE("voice " + std::to_string(v));
      const auto calls = Calls(Channel[static_cast<size_t>(v)]);
      ASSERT_EQ(calls.size(), want[v].ops.size() + 1);  // the alloc first
      EXPECT_EQ(calls[0].op, "alloc");
      EXPECT_EQ(calls[1].sound, QelM_inst[static_cast<size_t>(slot[v])]);
      for (size_t i = 0; i < want[v].ops.size(); ++i) {
        EXPECT_EQ(calls[i + 1].op, want[v].ops[i]);
        EXPECT_FLOAT_EQ(calls[i + 1].value, want[v].values[i]) << calls[i + 1].op;
      }
    }
  }
  // a new song sets the separation back
  Busy();
  EXPECT_FLOAT_EQ(QelM_StereoSeperation, 0.3f);
}

TEST_F(Sequencer, VolumeChangesReachOnlyTheNotesStartedAfterThem) {
  headless::SetClock(0);
  Busy();
  PlayTo(0);
  const int before = Channel[0];
  Options[OPT_MUSIC_VOLUME] = 0;
  PlayTo(1);
  EXPECT_NE(Channel[0], before) << "a music volume of 0 still starts notes";
  bool silentNote = false;
  for (const auto& c : Calls(Channel[0]))
    if (c.op == "volume") silentNote = c.value == 0.0f;
  EXPECT_TRUE(silentNote);
}

TEST_F(Sequencer, EveryNoteTakesANewChannelAndCutsTheVoicesLastOne) {
  headless::SetClock(0);
  Busy();
  PlayTo(0);
  const int first = Channel[2];
  headless::ClearSoundCalls();
  PlayTo(1);
  ASSERT_NE(Channel[2], first);
  bool stopped = false;
  for (const auto& c : headless::SoundCalls()) stopped = stopped || (c.op == "stop" && c.channel == first);
  EXPECT_TRUE(stopped) << "the ringing bass note is cut by the next";
}

TEST_F(Sequencer, LeadInsOpenAMutedVoiceForTheSectionsLastRows) {
  struct Case {
    int ahead, go;
    int firstRow;  // first row of the one-pattern section the voice sounds, -1 never
  };
  const Case cases[] = {{0, 1, 48}, {0, 2, 56}, {1, 1, -1}, {1, 2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("ahead " + std::to_string(c.ahead) + " go " + std::to_string(c.go));
    headless::SetClock(0);
    Busy("qqqq");
    QelM_Mute[3] = 1;
    QelM_MuteAhead[3] = c.ahead;
    QelM_MuteAheadGo[3] = c.go;
    int first = -1;
    for (int row = 0; row < 64; ++row) {
      headless::ClearSoundCalls();
      PlayTo(row);
      for (int v : VoicesStarted())
        if (v == 3 && first < 0) first = row;
    }
    EXPECT_EQ(first, c.firstRow);
  }
}

TEST_F(Sequencer, ChordPositionsPastTheLineGiveRateZeroNotes) {
  // Two characters: every pattern is a section, stage 1 from row 16, stage 2
  // from row 24, and rows 32 to 63 have no chord character.
  headless::SetClock(0);
  Busy("ww");
  float rate16 = -1, rate40 = -1;
  for (int row = 0; row < 64; ++row) {
    headless::ClearSoundCalls();
    PlayTo(row);
    for (const auto& c : Calls(Channel[2])) {
      if (c.op != "rate") continue;
      if (row == 16) rate16 = c.value;
      if (row == 40) rate40 = c.value;
    }
  }
  EXPECT_FLOAT_EQ(rate16, QelM_NoteVal("w"));
  EXPECT_EQ(rate40, 0.0f) << "still cued and started, at rate 0";
}

TEST_F(Sequencer, ANoteOnAnEmptySlotTouchesNoChannel) {
  headless::SetClock(0);
  Busy();
  PlayTo(0);
  const int ringing[5] = {Channel[0], Channel[1], Channel[2], Channel[3], Channel[4]};
  QelM_inst[1] = 0;                                             // drums A's sample missing
  QelM_inst[static_cast<size_t>(30 + QelM_PatternUse[2])] = 0;  // the lead's too
  headless::ClearSoundCalls();
  PlayTo(1);
  for (int v : {0, 3}) {
    EXPECT_EQ(Channel[static_cast<size_t>(v)], ringing[v]) << "voice " << v;
    EXPECT_TRUE(Calls(ringing[v]).empty()) << "voice " << v << " left ringing";
  }
  EXPECT_NE(Channel[2], ringing[2]);
}

TEST_F(Sequencer, AReloadedBankReachesOnlyTheNotesStartedAfterIt) {
  // an "Apply" loads the bank again while the song plays; a sample changed
  // on disk meanwhile comes under a new handle, an unchanged one keeps its own
  headless::SetClock(0);
  Busy();
  PlayTo(0);
  const auto before = QelM_inst;
  const int ringing = Channel[0];
  const std::string changed = dir_ + "/music/d1-1.wav";
  std::filesystem::last_write_time(changed, std::filesystem::last_write_time(changed) + std::chrono::seconds(2));
  headless::ClearSoundCalls();
  QelM_Load();
  ASSERT_NE(QelM_inst[1], before[1]);
  EXPECT_EQ(QelM_inst[2], before[2]);
  for (const auto& c : headless::SoundCalls()) EXPECT_NE(c.op, "stop") << "the load touched a channel";
  EXPECT_TRUE(ChannelPlaying(ringing)) << "the note of the old sound rings on";
  headless::ClearSoundCalls();
  PlayTo(1);
  int cued = 0;
  for (const auto& c : Calls(Channel[0]))
    if (c.op == "cue") cued = c.sound;
  EXPECT_EQ(cued, QelM_inst[1]);
}

TEST_F(Sequencer, TheClockIsComparedByDifferenceAcrossItsWrap) {
  for (int start : {INT_MAX - 100, INT_MAX - 250, INT_MAX - 260, INT_MIN + 5, -1000}) {
    SCOPED_TRACE("start " + std::to_string(start));
    headless::SetClock(start);
    Busy();
    int played = 0;
    int now = start;
    // two seconds in 10 ms frames: 250 ms lead-in, then a row every 62 ms
    for (int frame = 0; frame < 200; ++frame) {
      now = static_cast<int>(static_cast<unsigned>(now) + 10u);
      headless::SetClock(now);
      const int row = QelM_RowAt;
      QelM_Play();
      played += QelM_RowAt != row;
    }
    EXPECT_EQ(played, (2000 - 250 - 1) / 62 + 1);
  }
}

TEST_F(Sequencer, TempoOfOneOrLessPlaysOneRowPerCall) {
  for (int tempo : {1, 0, -1, -40}) {
    SCOPED_TRACE("tempo " + std::to_string(tempo));
    headless::SetClock(0);
    Song("t", "[DRUMS]\n\"1\"\n");
    QelM_NewSong("t", 3, tempo);
    headless::SetClock(300);
    for (int call = 0; call < 100; ++call) {
      QelM_Play();
      ASSERT_EQ(QelM_RowAt, call % 64);
    }
  }
}

TEST_F(Sequencer, SeedsTwoToTheTwentyFirstApartPlayTheSameSong) {
  Song("t",
       "[CHORDS]\n\"qrtq\"\n\"qqrrttqq\"\n[DRUMS]\n\"1.3.\"\n\"1.2.33\"\n[BASS]\n\"q.t\"\n\"q..i\"\n"
       "[MELODY]\n\"e.t.y\"\n\"w\"\n[ACCOMPANY]\n\"q\"\n\"t.e\"\n");
  auto grids = [](int seed) {
    std::vector<float> all;
    QelM_NewSong("t", seed, 125);
    EXPECT_EQ(QelM_SongSeed, seed);
    for (int k = 0; k < 12; ++k, QelM_NextPattern()) all.insert(all.end(), QelM_Pattern.begin(), QelM_Pattern.end());
    return all;
  };
  const auto zero = grids(0);
  for (int seed : {2097152, 4194304, -2097152, INT_MIN}) EXPECT_EQ(grids(seed), zero) << "seed " << seed;
  EXPECT_NE(grids(1), zero);
  const auto seventeen = grids(17);
  EXPECT_EQ(grids(17 + 2097152), seventeen);
}

TEST_F(Sequencer, AnHourOfMusicHoldsNoMoreChannelsThanItsVoices) {
  // Notes end before their voice's next one, so none is stopped: the audio
  // layer must release them itself.
  headless::SetSoundLength(40);
  headless::SetClock(0);
  Busy("rrzr");  // a rest chord: rate 0 notes too
  int most = 0;
  for (int row = 0; row < 3600 * 1000 / 62; ++row) {
    headless::SetClock(QelM_BeatAt + 1);
    QelM_Play();
    most = std::max(most, headless::LiveChannels());
    if (row % 4096 == 0) headless::ClearSoundCalls();
  }
  EXPECT_LE(most, 10);
}

}  // namespace

// Sound effects: the rotation over the effect slots, the volume rule and the
// clamps, and when nothing may be touched at all.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "fw_fixture.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "support/wav.h"

using headless::SoundCall;
using headless::SoundCalls;

namespace {

// A short mono 16-bit PCM WAV of silence.
std::string WriteWav(const std::string& name) {
  // The process id keeps test processes running at the same time from overwriting or deleting each
  // other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".wav")).string();
  return support::WriteWav(path, std::vector<std::int16_t>(200), 22050);
}

// Loads one silent file into effects 1 to 8 and reads the results back from the headless call
// record. Effects from 9 up stay empty, which the missing-sound cases rely on.
class SoundTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    wav = WriteWav("fw_sfx_");
    for (int n = 1; n <= 8; ++n) {
      sfx[n] = LoadSound(wav);
      ASSERT_NE(sfx[n], 0);
    }
    // Tests such as OrderOfChannelCalls compare the whole record, so it has to start empty after
    // loading.
    headless::ClearSoundCalls();
  }
  void TearDown() override { std::filesystem::remove(wav); }

  // Keeps the order in which the calls were made, so back() on the result is the latest call of
  // that kind.
  std::vector<SoundCall> CallsOf(const std::string& op) const {
    std::vector<SoundCall> out;
    for (const auto& c : SoundCalls()) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }
  // Needs at least one recorded volume call, since back() on an empty vector is undefined.
  float LastVolume() const { return CallsOf("volume").back().value; }

  std::string wav;
};

}  // namespace

// Slots 20 to 255 make 236 places. The first effect takes 21, the 235th takes 255, the 236th wraps
// to 20, and the last two use 21 and 22 a second time, hence 236 allocations for 238 effects.
TEST_F(SoundTest, RotationRunsFrom21To255Then20) {
  headless::SetSoundLength(0);  // every effect has ended before the next
  std::vector<int> slots;
  for (int i = 1; i <= 238; ++i) {
    PlaySFX(2, 1, 1, 0);
    slots.push_back(LChan);
    // Taken by value because the vector returned by CallsOf is gone after this statement.
    const auto cue = CallsOf("cue").back();
    EXPECT_EQ(cue.channel, Channel[LChan]);
    EXPECT_EQ(cue.sound, sfx[2]);
  }
  EXPECT_EQ(slots[0], 21);
  EXPECT_EQ(slots[234], 255);
  EXPECT_EQ(slots[235], 20);
  EXPECT_EQ(slots[236], 21);
  EXPECT_EQ(slots[237], 22);
  // An ended channel stays in its slot and is played again.
  EXPECT_EQ(CallsOf("alloc").size(), 236u);
  EXPECT_TRUE(CallsOf("stop").empty());
  for (int s = 0; s < 20; ++s) EXPECT_EQ(Channel[s], 0) << "music slot " << s << " touched";
  EXPECT_EQ(Channel[256], 0);
}

TEST_F(SoundTest, StillSoundingSlotIsCutAndGetsAFreshChannel) {
  headless::SetSoundLength(100000);
  // Fills all 236 slots with sounds that keep playing and leaves LChan at 20, so the next effect
  // lands on the occupied slot 21.
  for (int i = 0; i < 236; ++i) PlaySFX(3, 1, 1, 0);
  const int old = Channel[21];
  headless::ClearSoundCalls();
  PlaySFX(4, 1, 1, 0);
  ASSERT_EQ(LChan, 21);
  ASSERT_EQ(CallsOf("stop").size(), 1u);
  EXPECT_EQ(CallsOf("stop")[0].channel, old);
  EXPECT_NE(Channel[21], old);
  EXPECT_EQ(CallsOf("alloc").size(), 1u);
  EXPECT_EQ(CallsOf("resume").back().channel, Channel[21]);
}

TEST_F(SoundTest, OrderOfChannelCalls) {
  PlaySFX(5, 1.5f, 0.5f, -0.5f);
  std::vector<std::string> ops;
  for (const auto& c : SoundCalls()) ops.push_back(c.op);
  // Volume, pan and rate are set between cue and resume, so they already apply when the sound
  // starts.
  EXPECT_EQ(ops, (std::vector<std::string>{"alloc", "cue", "volume", "pan", "rate", "resume"}));
  EXPECT_FLOAT_EQ(CallsOf("pan")[0].value, -0.5f);
  EXPECT_FLOAT_EQ(CallsOf("rate")[0].value, 1.5f);
}

// Volume is master times effects over 10000, times the effect's own volume: 30 * 70 / 10000 =
// 0.21. The effect's volume is held to 0..1, rate to 0.25..4 and pan to -1..1. NaN ends at the
// lower bound of each.
TEST_F(SoundTest, VolumeRuleAndClamps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // clang-format off
  struct Case { int master, effects; float rate, vol, pan; float eVol, eRate, ePan; } cases[] = {
      {50, 50, 1, 1, 0, 0.25f, 1, 0},          {50, 50, 1, 0.5f, 0, 0.125f, 1, 0},
      {100, 100, 1, 1, 0, 1, 1, 0},            {100, 100, 1, 0.5f, 0, 0.5f, 1, 0},
      {50, 50, 1, 1.5f, 0, 0.25f, 1, 0},       {50, 50, 1, -0.2f, 0, 0, 1, 0},
      {50, 50, 0.1f, 1, 0, 0.25f, 0.25f, 0},   {50, 50, 10, 1, 0, 0.25f, 4, 0},
      {50, 50, 1, 1, -3, 0.25f, 1, -1},        {50, 50, 1, 1, 3, 0.25f, 1, 1},
      {50, 50, nan, nan, nan, 0, 0.25f, -1},   {0, 50, 1, 1, 0, 0, 1, 0},
      // clang-format on
      {30, 70, 1, 1, 0, 0.21f, 1, 0},
      // whatever the settings file held, no overflow and no volume above 1
      {2000000000, 2000000000, 1, 1, 0, 1, 1, 0},
      {-50, 50, 1, 1, 0, 0, 1, 0},
      {std::numeric_limits<int>::min(), 100, 1, 1, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    Options[OPT_MASTER_VOLUME] = c.master;
    Options[OPT_EFFECTS_VOLUME] = c.effects;
    // The rows use slots 21 to 36, well short of the wrap at 255, so each must advance LChan by
    // exactly one. That includes a master volume of 0: the effect is still played, at volume 0.
    const int before = LChan;
    headless::ClearSoundCalls();
    PlaySFX(2, c.rate, c.vol, c.pan);
    ASSERT_EQ(LChan, before + 1) << c.master << "/" << c.effects;
    EXPECT_FLOAT_EQ(LastVolume(), c.eVol) << c.master << "/" << c.effects << " x " << c.vol;
    EXPECT_FLOAT_EQ(CallsOf("rate").back().value, c.eRate);
    EXPECT_FLOAT_EQ(CallsOf("pan").back().value, c.ePan);
  }
}

TEST_F(SoundTest, VolumeRuleHelper) {
  EXPECT_FLOAT_EQ(VolumeRule(50, 50, 1), 0.25f);
  EXPECT_FLOAT_EQ(VolumeRule(50, 50, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(VolumeRule(100, 100, 2), 1);
  // The product of two such settings does not fit in an int, yet the result must still be held to
  // 1.
  EXPECT_FLOAT_EQ(VolumeRule(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1), 1);
  EXPECT_FLOAT_EQ(VolumeRule(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1), 0);
}

// Unlike a master volume of 0, an effects volume of 0 or less skips the effect entirely. So does a
// number that is out of range or has no sound: 9 and 200 are valid but empty entries, the others
// lie outside 1 to 200.
TEST_F(SoundTest, NothingIsTouchedWhenSilentOrMissing) {
  PlaySFX(2, 1, 1, 0);
  ASSERT_EQ(LChan, 21);
  headless::ClearSoundCalls();
  struct Case {
    int effects;
    int n;
  } cases[] = {{0, 2},    {-5, 2},       {50, 9},
               {50, 0},   {50, 200},     {50, -1},
               {50, 201}, {50, 1000000}, {50, std::numeric_limits<int>::min()}};
  for (const auto& c : cases) {
    Options[OPT_EFFECTS_VOLUME] = c.effects;
    PlaySFX(c.n, 1, 1, 0);
    EXPECT_EQ(LChan, 21) << c.effects << " " << c.n;
  }
  EXPECT_TRUE(SoundCalls().empty());
  Options[OPT_EFFECTS_VOLUME] = 50;
  PlaySFX(2, 1, 1, 0);
  EXPECT_EQ(LChan, 22);  // the slot after the last one used
}

// PlaySFX and NextEffectSlot advance the same LChan, so a slot taken by one is passed over by the
// other.
TEST_F(SoundTest, SharedRotationWithOtherUsers) {
  PlaySFX(2, 1, 1, 0);
  EXPECT_EQ(NextEffectSlot(), 22);  // e.g. a badge sound between two effects
  EXPECT_NE(Channel[22], 0);
  PlaySFX(2, 1, 1, 0);
  EXPECT_EQ(LChan, 23);
  LChan = 255;
  EXPECT_EQ(NextEffectSlot(), 20);
  // Values outside the pool restart at 20 instead of being used as an index; adding one to the
  // largest int would also overflow.
  for (int wild : {300, 256, -7, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    LChan = wild;
    EXPECT_EQ(NextEffectSlot(), 20) << wild;
  }
}

TEST_F(SoundTest, PlayMusicKeepsOneChannelOfItsOwn) {
  Options[OPT_MUSIC_VOLUME] = 40;
  Options[OPT_MASTER_VOLUME] = 50;
  PlayMusic(sfx[1]);
  const int first = MusicChannel;
  ASSERT_NE(first, 0);
  std::vector<std::string> ops;
  for (const auto& c : SoundCalls()) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"alloc", "cue", "volume", "resume"}));
  // 50 * 40 / 10000 = 0.2, the same rule as for effects but with the music volume.
  EXPECT_FLOAT_EQ(LastVolume(), 0.2f);
  headless::ClearSoundCalls();
  PlayMusic(sfx[2]);
  ASSERT_FALSE(CallsOf("stop").empty());
  EXPECT_EQ(CallsOf("stop")[0].channel, first);  // cut off whether or not it still plays
  EXPECT_NE(MusicChannel, first);
  EXPECT_EQ(LChan, 20);  // outside the pool
  for (int s = 0; s < 260; ++s) EXPECT_EQ(Channel[s], 0);

  headless::ClearSoundCalls();
  // Neither a music volume of 0 nor a sound of 0 makes any channel call, so the music already
  // playing is not stopped either.
  Options[OPT_MUSIC_VOLUME] = 0;
  PlayMusic(sfx[3]);
  Options[OPT_MUSIC_VOLUME] = 50;
  PlayMusic(0);
  EXPECT_TRUE(SoundCalls().empty());
}

// The slot is emptied in both cases, but a stop call is made only for the long sound, which is
// still playing when it is released.
TEST_F(SoundTest, ReleasedSlotStopsOnlyWhatStillSounds) {
  struct Case {
    int lengthMs;
    size_t stops;
  } cases[] = {{100000, 1}, {0, 0}};
  for (const auto& c : cases) {
    headless::SetSoundLength(c.lengthMs);
    PlaySFX(2, 1, 1, 0);
    const int slot = LChan;
    const int channel = Channel[slot];
    ASSERT_NE(channel, 0);
    headless::ClearSoundCalls();
    ReleaseChannel(slot);
    ASSERT_EQ(CallsOf("stop").size(), c.stops) << c.lengthMs;
    if (c.stops > 0) {
      EXPECT_EQ(CallsOf("stop")[0].channel, channel);
    }
    EXPECT_EQ(Channel[slot], 0) << c.lengthMs;
  }
  headless::ClearSoundCalls();
  // -1 and 260 lie just outside the slot range 0 to 259, so these calls must return without
  // touching a channel.
  for (int wild : {-1, 260, std::numeric_limits<int>::min()}) ReleaseChannel(wild);
  EXPECT_TRUE(SoundCalls().empty());
}

TEST_F(SoundTest, EffectSoundsOutsideTheTableAreIgnored) {
  // Comparing a copy of the whole table also catches a write that lands in a wrong but valid
  // entry. 200 is the last number accepted.
  const auto before = sfx;
  for (int wild : {0, -1, 201, std::numeric_limits<int>::max()}) SetEffectSound(wild, 77);
  EXPECT_EQ(sfx, before);
  SetEffectSound(200, 77);
  EXPECT_EQ(sfx[200], 77);
}

// The audio layer on SDL's dummy output (a real mixer thread, no sound card).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "platform/audio.h"
#include "wav_fixture.h"

namespace {

class MixerDriver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(SetAudioDriver("FreeAudio SDL")); }
  void SetUp() override { ASSERT_EQ(CurrentAudioDriver(), "FreeAudio SDL"); }
};

// OpenAL Soft's null backend opens, so its default device leads the list;
// the settings' default choice still takes the last "FREE" name.
TEST(AudioDrivers, OpenALFirstThenTheMixerDriversThenSilence) {
  EXPECT_EQ(AudioDrivers(), (std::vector<std::string>{"OpenAL Default", "FreeAudio", "FreeAudio SDL", "Null"}));
  EXPECT_TRUE(AudioDriverExists("freeaudio sdl"));
  EXPECT_TRUE(AudioDriverExists("openal default"));
  EXPECT_TRUE(AudioDriverExists("NULL"));
  EXPECT_FALSE(AudioDriverExists("FreeAudio Nowhere"));
  EXPECT_FALSE(AudioDriverExists(""));
}

// Tests in this file run in order; this one must see the process untouched.
TEST(AudioDrivers, FirstChannelStartsTheFirstMixerDriver) {
  ASSERT_EQ(CurrentAudioDriver(), "");
  EXPECT_NE(AllocChannel(), 0);
  EXPECT_EQ(CurrentAudioDriver(), "FreeAudio");
}

TEST(AudioDrivers, UnknownNameLeavesSilenceCurrent) {
  EXPECT_FALSE(SetAudioDriver("DirectSound"));
  EXPECT_EQ(CurrentAudioDriver(), "Null");
  EXPECT_TRUE(SetAudioDriver("FREEAUDIO"));  // letter case does not matter
  EXPECT_EQ(CurrentAudioDriver(), "FreeAudio");
}

TEST_F(MixerDriver, LoadSoundRefusesMissingAndBrokenFiles) {
  EXPECT_EQ(LoadSound(TempAudioDir() + "absent.wav"), 0);
  EXPECT_EQ(LoadSound(WriteJunkFile("junk.wav")), 0);
  EXPECT_EQ(LoadSound(TempAudioDir()), 0);  // a folder
  int a = LoadSound(WriteToneWAV("load.wav", 50));
  EXPECT_NE(a, 0);
  // Reloading the unchanged file (every display change does) gives no new copy.
  EXPECT_EQ(LoadSound(TempAudioDir() + "load.wav"), a);
}

TEST_F(MixerDriver, CuedSoundWaitsForResumeThenEndsAfterItsLength) {
  int s = LoadSound(WriteToneWAV("tone300.wav", 300));
  ASSERT_NE(s, 0);
  int c = CueSound(s);
  ASSERT_NE(c, 0);
  SDL_Delay(500);  // longer than the sound: a cued sound must not have run
  EXPECT_FALSE(ChannelPlaying(c)) << "cued is not sounding";
  ResumeChannel(c);
  EXPECT_TRUE(ChannelPlaying(c));
  int took = MsUntil([&] { return !ChannelPlaying(c); }, kEndBound);
  ASSERT_GE(took, 0) << "the sound never ended";
  EXPECT_GE(took, 200);
}

TEST_F(MixerDriver, RateSetBeforeResumeChangesTheLength) {
  int s = LoadSound(WriteToneWAV("tone600.wav", 600));
  ASSERT_NE(s, 0);
  int fast = AllocChannel(), slow = AllocChannel();
  ASSERT_NE(fast, 0);
  ASSERT_NE(slow, 0);
  EXPECT_EQ(CueSound(s, fast), fast);
  EXPECT_EQ(CueSound(s, slow), slow);
  SetChannelRate(fast, 4.0f);
  SetChannelPan(fast, -1.0f);
  ResumeChannel(fast);
  ResumeChannel(slow);
  // Compared with each other, so a slow machine does not matter.
  int fastEnd = -1, slowEnd = -1;
  int both = MsUntil(
      [&] {
        int now = static_cast<int>(SDL_GetTicks64());
        if (fastEnd < 0 && !ChannelPlaying(fast)) fastEnd = now;
        if (slowEnd < 0 && !ChannelPlaying(slow)) slowEnd = now;
        return fastEnd >= 0 && slowEnd >= 0;
      },
      kEndBound);
  ASSERT_GE(both, 0);
  int start = static_cast<int>(SDL_GetTicks64()) - both;
  EXPECT_LT(fastEnd - start, (slowEnd - start) / 2)
      << "fast " << fastEnd - start << " ms, slow " << slowEnd - start << " ms";
}

TEST_F(MixerDriver, StopAndPause) {
  int s = LoadSound(WriteToneWAV("tone400.wav", 400));
  ASSERT_NE(s, 0);
  int c = PlaySound(s);
  ASSERT_NE(c, 0);
  EXPECT_TRUE(ChannelPlaying(c));
  StopChannel(c);
  EXPECT_FALSE(ChannelPlaying(c));

  int p = PlaySound(s);
  PauseChannel(p);
  EXPECT_FALSE(ChannelPlaying(p));
  SDL_Delay(600);
  ResumeChannel(p);
  EXPECT_TRUE(ChannelPlaying(p)) << "a paused channel keeps its sound";
  EXPECT_GE(MsUntil([&] { return !ChannelPlaying(p); }, kEndBound), 100);
}

TEST_F(MixerDriver, RateZeroNoteEndsAndFreesItsChannelButALoopHolds) {
  std::string path = WriteToneWAV("tone100.wav", 100);
  int once = LoadSound(path), loop = LoadSound(path, SOUND_LOOP);
  ASSERT_NE(once, 0);
  ASSERT_NE(loop, 0);
  int c = CueSound(once);
  SetChannelRate(c, 0.0f);
  ResumeChannel(c);
  EXPECT_GE(MsUntil([&] { return !ChannelPlaying(c); }, kEndBound), 0) << "a silent note keeps its channel";

  int held = CueSound(loop);
  SetChannelRate(held, 0.0f);
  ResumeChannel(held);
  SDL_Delay(400);
  EXPECT_TRUE(ChannelPlaying(held)) << "a loop at rate 0 holds its place";
  StopChannel(held);
}

TEST_F(MixerDriver, ReloadedSoundLeavesItsPlayingChannelsSounding) {
  // An "Apply" loads every sound again while music plays; a changed file gives
  // a new handle and the notes still playing the old one go on to their end.
  std::string path = WriteToneWAV("reload.wav", 400);
  int before = LoadSound(path);
  ASSERT_NE(before, 0);
  int c = PlaySound(before);
  ASSERT_NE(c, 0);
  SDL_Delay(20);
  WriteToneWAV("reload.wav", 150);
  int after = LoadSound(path);
  ASSERT_NE(after, 0);
  EXPECT_NE(after, before);
  EXPECT_TRUE(ChannelPlaying(c));
  int other = PlaySound(before);
  EXPECT_NE(other, 0) << "the old handle still plays";
  EXPECT_GE(MsUntil([&] { return !ChannelPlaying(c) && !ChannelPlaying(other); }, kEndBound), 0);
}

TEST_F(MixerDriver, EndedChannelIsReusedUnderItsHandle) {
  int s = LoadSound(WriteToneWAV("tone50.wav", 50));
  int c = PlaySound(s, AllocChannel());
  ASSERT_NE(c, 0);
  ASSERT_GE(MsUntil([&] { return !ChannelPlaying(c); }, kEndBound), 0);
  EXPECT_EQ(CueSound(s, c), c);
  EXPECT_FALSE(ChannelPlaying(c));
  ResumeChannel(c);
  EXPECT_TRUE(ChannelPlaying(c));
  EXPECT_GE(MsUntil([&] { return !ChannelPlaying(c); }, kEndBound), 0);
}

TEST_F(MixerDriver, BadHandlesAreRefusedQuietly) {
  int s = LoadSound(WriteToneWAV("tone20.wav", 20));
  EXPECT_EQ(CueSound(0), 0);
  int idle = AllocChannel();
  EXPECT_EQ(CueSound(0, idle), 0);
  EXPECT_EQ(CueSound(12345, idle), 0);
  EXPECT_EQ(CueSound(s, -5), 0);
  EXPECT_EQ(CueSound(s, 1 << 30), 0);  // never handed out
  SetChannelVolume(12345678, 0.5f);
  SetChannelPan(0, 1.0f);
  ResumeChannel(-1);
  StopChannel(0);
  EXPECT_FALSE(ChannelPlaying(0));
  EXPECT_FALSE(ChannelPlaying(987654));
}

TEST(NullDriver, ChannelsWorkAndNothingSounds) {
  ASSERT_TRUE(SetAudioDriver("Null"));
  int s = LoadSound(WriteToneWAV("null.wav", 500));
  ASSERT_NE(s, 0);
  int c = AllocChannel();
  ASSERT_NE(c, 0);
  EXPECT_EQ(CueSound(s, c), c);
  SetChannelVolume(c, 0.5f);
  ResumeChannel(c);
  EXPECT_FALSE(ChannelPlaying(c));
}

// Run on their own, with an OpenAL Soft that has no backend to open.
TEST(NoOpenAL, ListHoldsTheMixerDriversAndSilenceOnly) {
  EXPECT_EQ(AudioDrivers(), (std::vector<std::string>{"FreeAudio", "FreeAudio SDL", "Null"}));
  EXPECT_FALSE(EnableOpenALAudio());
  EXPECT_FALSE(SetAudioDriver("OpenAL Default"));
  EXPECT_EQ(CurrentAudioDriver(), "Null");
}

// Run on their own, with an SDL audio driver that cannot open.
TEST(NoDevice, FirstSoundStartsSilenceWhenNoMixerOpens) {
  ASSERT_EQ(CurrentAudioDriver(), "");
  EXPECT_NE(LoadSound(WriteToneWAV("nodev.wav", 100)), 0);
  EXPECT_EQ(CurrentAudioDriver(), "Null");
}

TEST(NoDevice, MixerRefusesToStartAndChannelsStillWork) {
  EXPECT_FALSE(SetAudioDriver("FreeAudio SDL"));
  EXPECT_EQ(CurrentAudioDriver(), "Null");
  int s = LoadSound(WriteToneWAV("nodev2.wav", 100));
  EXPECT_NE(s, 0);
  int c = PlaySound(s);
  EXPECT_NE(c, 0);
  EXPECT_FALSE(ChannelPlaying(c));
}

}  // namespace

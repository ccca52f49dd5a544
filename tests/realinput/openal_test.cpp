// OpenAL Soft drivers (run with ALSOFT_DRIVERS=null: a device with no output).
#include <gtest/gtest.h>

#include <AL/al.h>
#include <SDL.h>

#include <functional>

#include "platform/audio.h"
#include "wav_fixture.h"

namespace {

// Checks how the driver list grows when OpenAL is enabled, then plays sounds through its devices.
// The names are picked out of AudioDrivers by their prefix, so the tests hold for any number of
// devices. Enabling comes first, and the playing test is skipped when it fails. The last test ends
// on the Null driver, so no OpenAL device stays current.
std::vector<std::string> OpenALNames() {
  std::vector<std::string> out;
  for (const std::string& n : AudioDrivers())
    if (n.rfind("OpenAL", 0) == 0) out.push_back(n);
  return out;
}

TEST(OpenAL, EnablingWorksOnceAndGivesTheSameResultLater) {
  std::vector<std::string> before = AudioDrivers();
  // Before enabling, only the default device is listed, ahead of the mixer.
  EXPECT_EQ(OpenALNames(), std::vector<std::string>{"OpenAL Default"});
  EXPECT_EQ(before.front(), "OpenAL Default");
  bool first = EnableOpenALAudio();
  std::vector<std::string> after = AudioDrivers();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(EnableOpenALAudio(), first);
  EXPECT_EQ(AudioDrivers(), after) << "later calls add nothing";
  EXPECT_EQ(after.back(), "Null");
  // When enabling fails, the list must be just as it was.
  if (!first) {
    EXPECT_EQ(after, before);
    return;
  }
  std::vector<std::string> al = OpenALNames();
  ASSERT_FALSE(al.empty());
  EXPECT_EQ(al.front(), "OpenAL Default");
  EXPECT_EQ(after.front(), "OpenAL Default");
  // The default device was listed before and is counted again in al, hence the 1 taken off: 4
  // names before and 3 OpenAL names after make 6.
  EXPECT_EQ(after.size(), before.size() + al.size() - 1);
  for (const std::string& n : al) EXPECT_TRUE(AudioDriverExists(n));
}

TEST(OpenAL, DriverPlaysCuedSoundsToTheirEnd) {
  if (!EnableOpenALAudio()) GTEST_SKIP() << "OpenAL cannot open a device here";
  ASSERT_TRUE(SetAudioDriver("openal default"));
  EXPECT_EQ(CurrentAudioDriver(), "OpenAL Default");
  int s = LoadSound(WriteToneWAV("al300.wav", 300));
  ASSERT_NE(s, 0);

  int c = AllocChannel();
  ASSERT_NE(c, 0);
  EXPECT_EQ(CueSound(s, c), c);
  SetChannelVolume(c, 0.5f);
  SetChannelPan(c, -0.5f);
  SetChannelRate(c, 1.0f);
  // Longer than the 300 ms sound, so one that had started by mistake would have run.
  SDL_Delay(400);
  EXPECT_FALSE(ChannelPlaying(c)) << "cued, not started";
  ResumeChannel(c);
  EXPECT_TRUE(ChannelPlaying(c));
  // alGetError keeps the first error until it is read, so this covers the calls above it too.
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  int took = MsUntil([&] { return !ChannelPlaying(c); }, kEndBound);
  ASSERT_GE(took, 0);
  // Well under 300, to leave room for coarse timing while still catching a sound cut short.
  EXPECT_GE(took, 200);

  int silent = CueSound(s);
  SetChannelRate(silent, 0.0f);
  ResumeChannel(silent);
  EXPECT_FALSE(ChannelPlaying(silent)) << "a note at rate 0 has ended and frees its source";
  int held = CueSound(LoadSound(TempAudioDir() + "al300.wav", SOUND_LOOP));
  SetChannelRate(held, 0.0f);
  ResumeChannel(held);
  // Again longer than the sound, so only the loop flag can explain a channel that still plays.
  SDL_Delay(500);
  EXPECT_TRUE(ChannelPlaying(held)) << "a loop at rate 0 holds its place";
  StopChannel(held);
  EXPECT_FALSE(ChannelPlaying(held));
  EXPECT_EQ(alGetError(), AL_NO_ERROR);

  // Every OpenAL device listed can be chosen and gives channels.
  for (const std::string& name : OpenALNames()) {
    // A listed device may still fail to open, and is passed over.
    if (!SetAudioDriver(name)) continue;
    // The handle from the first device is used again without loading, so it has to stay good
    // across a driver change.
    int p = PlaySound(s);
    EXPECT_NE(p, 0) << name;
    EXPECT_TRUE(ChannelPlaying(p)) << name;
  }
  EXPECT_TRUE(SetAudioDriver("Null"));
}

}  // namespace

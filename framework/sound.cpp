// Sound effects on the shared channel pool, and the volume rule that turns the
// player's percent settings into a channel volume.
#include <cstdint>

#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/audio.h"

float VolumeRule(int category, int master, float factor) {
  // The settings file may hold any numbers: multiply in 64 bits and clamp.
  const std::int64_t product = static_cast<std::int64_t>(category) * master;
  const float rule = static_cast<float>(static_cast<double>(product) / 100.0) / 100.0f;
  return LimitF(rule * factor, 0, 1);
}

int NextEffectSlot() {
  if (LChan < 20 || LChan >= 255) LChan = 20;
  else ++LChan;
  int& slot = Channel[LChan];
  if (slot != 0 && ChannelPlaying(slot)) {
    // A stopped channel is gone for good; the slot gets a fresh one.
    StopChannel(slot);
    slot = 0;
  }
  if (slot == 0) slot = AllocChannel();
  return LChan;
}

void ReleaseChannel(int slot) {
  if (slot < 0 || slot >= static_cast<int>(Channel.size())) return;
  if (Channel[slot] != 0 && ChannelPlaying(Channel[slot])) StopChannel(Channel[slot]);
  Channel[slot] = 0;
}

void HoldJingleChannel(int channel) { Channel[256] = channel; }

void SetEffectSound(int n, int sound) {
  if (n >= 1 && n < static_cast<int>(sfx.size())) sfx[n] = sound;
}

int PlaySFX(int n, float rate, float vol, float pan) {
  if (Options[OPT_EFFECTS_VOLUME] <= 0) return 0;
  if (n < 0 || n >= static_cast<int>(sfx.size()) || sfx[n] == 0) return 0;
  vol = LimitF(vol, 0, 1);
  rate = LimitF(rate, 0.25f, 4);
  pan = LimitF(pan, -1, 1);
  const int channel = Channel[NextEffectSlot()];
  if (channel == 0) return 0;  // the audio layer had none to give
  CueSound(sfx[n], channel);
  SetChannelVolume(channel, VolumeRule(Options[OPT_EFFECTS_VOLUME], Options[OPT_MASTER_VOLUME], vol));
  SetChannelPan(channel, pan);
  SetChannelRate(channel, rate);
  ResumeChannel(channel);
  return 0;
}

int PlayMusic(int sound) {
  if (Options[OPT_MUSIC_VOLUME] <= 0 || sound == 0) return 0;
  if (MusicChannel != 0) {
    StopChannel(MusicChannel);
    MusicChannel = 0;
  }
  MusicChannel = AllocChannel();
  if (MusicChannel == 0) return 0;
  CueSound(sound, MusicChannel);
  SetChannelVolume(MusicChannel, VolumeRule(Options[OPT_MUSIC_VOLUME], Options[OPT_MASTER_VOLUME], 1));
  ResumeChannel(MusicChannel);
  return 0;
}

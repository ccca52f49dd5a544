// Badge bits and the badge award: badge n is bit n-1 of a badge-bit integer.
#include "framework/assets.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/audio.h"
#include "records/records.h"

int GetFlag(int flags, int n) {
  if (n < 1 || n > 30) return 0;
  return (static_cast<unsigned>(flags) >> (n - 1)) & 1u;
}

int SetFlag(int flags, int n, int v) {
  int mask = 0x3FFFFFFF;
  if (n < 1 || n > 30) return flags & mask;
  int bit = 1 << (n - 1);
  return (flags & (mask - bit)) + (v ? bit : 0);
}

int GiveBadge(int n) {
  if (n < 1 || n > GameBadges || n >= static_cast<int>(BadgeT.size())) return 0;
  Mybadges = SetFlag(Mybadges, n, 1);
  AddComment(BadgeT[n] + " : Badge earned!", 1);
  if (BadgeGet == 0) return 0;
  const int channel = Channel[NextEffectSlot()];
  if (channel == 0) return 0;  // the audio layer had none to give
  CueSound(BadgeGet, channel);
  // Played as the splash plays it: plain effect volume, centred, recorded rate.
  SetChannelVolume(channel, VolumeRule(Options[OPT_EFFECTS_VOLUME], Options[OPT_MASTER_VOLUME], 1));
  SetChannelPan(channel, 0);
  SetChannelRate(channel, 1);
  ResumeChannel(channel);
  return 0;
}

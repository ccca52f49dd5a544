// Row sequencer: the music's clock and its five voices.
#include "framework/framework.h"
#include "framework/settings.h"
#include "musicgen/musicgen.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

// Pan side of each voice; the lead keeps a new channel's centre.
constexpr int kPanSide[5] = {1, -1, -1, 0, 1};

bool VoiceOpen(int v, int stage) {
  if (QelM_Mute[v] == 0) return true;
  if (QelM_MuteAhead[v] != 0) return false;
  return (stage == 1 && QelM_MuteAheadGo[v] == 1) || (stage == 2 && QelM_MuteAheadGo[v] > 0);
}

// Bank slot of the voice's note on this cell, 0 for no note.
int NoteSlot(int v, float cell) {
  if (v < 2) {
    const int k = static_cast<int>(cell);
    return k >= 1 && k <= 8 ? v * 10 + k : 0;
  }
  if (cell == 0.0f) return 0;
  const int slot = v * 10 + QelM_PatternUse[static_cast<size_t>(v - 1)];
  return slot >= 0 && slot < static_cast<int>(QelM_inst.size()) ? slot : 0;
}

}  // namespace

int QelM_Play() {
  if (QelM_Playing == 0) return 0;
  // Differences, so a clock wrap neither stalls the song nor bursts it.
  if (MillisecsBetween(QelM_BeatAt, MilliSecs()) <= 0) return 0;
  // the notes start as of the row's due time, not this frame's
  const int due = QelM_BeatAt;
  QelM_BeatAt = WrappingAdd(QelM_BeatAt, QelM_Tempo);
  // a row below 0 would read outside the grid, so it starts a pattern too
  if (++QelM_RowAt >= 64 || QelM_RowAt < 0) {
    QelM_RowAt = 0;
    QelM_NextPattern();
  }

  const int row = QelM_RowAt;
  const int pattern = QelM_PatternAt;
  const int chordLength = static_cast<int>(QelM_Chord.size());
  int stage = 0;
  if (row / 8 + (pattern - 1) * 8 >= 2 * chordLength - 1) stage = 2;
  const int chordAt = row / 16 + (pattern - 1) * 4;
  const float chordRate = QelM_NoteVal(Mid(QelM_Chord, chordAt + 1, 1));
  if (chordAt >= chordLength - 1 && stage == 0) stage = 1;

  const float S = QelM_StereoSeperation;
  const float V = VolumeRule(Options[OPT_MUSIC_VOLUME], Options[OPT_MASTER_VOLUME], 1);
  const float accompaniment = VolumeRule(Options[OPT_MUSIC_VOLUME], Options[OPT_MASTER_VOLUME], 0.5f);

  for (int v = 0; v < 5; ++v) {
    const float cell = QelM_Pattern[static_cast<size_t>(v * 70 + row)];
    if (!VoiceOpen(v, stage)) continue;
    const int slot = NoteSlot(v, cell);
    // A missing sample starts nothing and leaves the voice's ringing note be.
    if (slot == 0 || QelM_inst[static_cast<size_t>(slot)] == 0) continue;

    int& channel = Channel[static_cast<size_t>(v)];
    if (channel != 0 && ChannelPlaying(channel)) {
      StopChannel(channel);
      channel = 0;
    }
    channel = AllocChannel();
    if (channel == 0) continue;
    CueSound(QelM_inst[static_cast<size_t>(slot)], channel);
    if (kPanSide[v] != 0) SetChannelPan(channel, static_cast<float>(kPanSide[v]) * S);
    if (v >= 2) SetChannelRate(channel, cell * chordRate);
    SetChannelVolume(channel, v == 4 ? accompaniment : V);
    ResumeChannel(channel, due);
  }
  return 0;
}

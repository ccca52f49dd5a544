// The software mixer's arithmetic, kept apart from any device so it can be
// checked sample by sample.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct MixSound {
  int rate = 44100;                   // frames per second
  int channels = 1;                   // 1 or 2
  std::vector<std::int16_t> samples;  // interleaved, full scale 32768
  bool loop = false;
  int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

struct MixVoice {
  std::shared_ptr<const MixSound> sound;
  double pos = 0;  // in source frames
  float volume = 1, pan = 0, rate = 1;
  long long startFrame = -1;  // stream frame it starts at; -1 at once
  long long endFrame = -1;    // stream frame it is cut at; -1 never
};

// Samples of -1..1 as a sound holds them: times 32768, rounded, kept inside
// 16 bits; anything not a number becomes 0.
std::vector<std::int16_t> MixSamples(const std::vector<float>& x);

// Settings as the channel operations store them: volume 0..1, pan -1..1,
// rate 0..64; anything not a number becomes 0.
float MixClampVolume(float v);
float MixClampPan(float p);
float MixClampRate(float r);

// Adds frames of the voice into out (interleaved stereo) at outRate, with
// linear interpolation; advances the voice. False once the sound has ended
// (a looping sound never ends). Rate 0 adds nothing; a looping sound stays in
// place, any other ends at once.
bool MixVoiceInto(MixVoice& v, float* out, int frames, int outRate);

// Left and right gains of a pan: the far side fades, the near side stays full.
void MixPanGains(float volume, float pan, float& left, float& right);

// As MixVoiceInto, for the buffer that begins at stream frame firstFrame: a
// voice due inside it starts at its frame, one due later adds nothing yet,
// one already overdue starts at the buffer's first frame; a voice with an
// end frame sounds up to it and has then ended.
bool MixVoiceFrom(MixVoice& v, float* out, int frames, long long firstFrame, int outRate);

// Keeps the mixed sum under full scale without clipping it. A buffer whose
// frames all stay under full scale, with no reduction still fading out, is
// left exactly as it is; otherwise the gain falls, ahead of each frame that
// would pass full scale within the buffer, far enough to bring it to
// kMixCeiling, and recovers over about a tenth of a second.
constexpr float kMixCeiling = 0.95f;
class MixLimiter {
 public:
  void Apply(float* out, int frames, int rate);
  float Gain() const { return gain_; }

 private:
  float gain_ = 1;
  std::vector<float> need_;
};

// Where a sound asked for at a clock time (seconds) starts in the mixed
// stream: at the stream's frame for that time plus a fixed latency. The
// frame for a time comes from the buffers mixed in the last second, by the
// earliest of them: a mixer thread is only ever late.
class MixClock {
 public:
  MixClock(int rate = 44100, long long latencyFrames = 0) : rate_(rate), latency_(latencyFrames) {}
  // Called as each buffer is mixed, with the time and its first frame.
  void Mixing(double now, long long firstFrame);
  // -1 before the first buffer: then it starts with the next one.
  long long StartFrame(double askedAt) const;

 private:
  struct Seen {
    double time, offset;  // offset: first frame less time x rate
  };
  double rate_;
  long long latency_;
  std::deque<Seen> recent_;  // offsets falling from front to back
};

// The software mixer's arithmetic, kept apart from any device so it can be
// checked sample by sample.
#pragma once
#include <memory>
#include <vector>

struct MixSound {
  int rate = 44100;            // frames per second
  int channels = 1;            // 1 or 2
  std::vector<float> samples;  // interleaved, -1..1
  bool loop = false;
  int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

struct MixVoice {
  std::shared_ptr<const MixSound> sound;
  double pos = 0;  // in source frames
  float volume = 1, pan = 0, rate = 1;
};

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

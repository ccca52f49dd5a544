// The software mixer's arithmetic: voices into a stereo float buffer, the
// 16-bit sample store, the output limiter and the stream clock.
#include "audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Adds voices into a stereo float buffer, limits the sum and converts float samples to 16 bits.
// MixVoiceFrom narrows a buffer to the frames a voice is due in and passes that span to
// MixVoiceInto, which adds to whatever out already holds. MixLimiter scales the sum in place and
// carries its gain from one buffer to the next, while MixClock turns request times into stream
// frames of the kind MixVoice::startFrame holds.
float Clamp(float v, float lo, float hi) {
  // Without this a NaN would come out as lo, since std::max keeps its first argument when the
  // comparison fails.
  if (std::isnan(v)) return 0;
  return std::min(hi, std::max(lo, v));
}

}  // namespace

std::vector<std::int16_t> MixSamples(const std::vector<float>& x) {
  std::vector<std::int16_t> out(x.size());
  // Clamping precedes the narrowing: 1.0 scales to 32768, one too many for 16 bits, and is stored
  // as 32767.
  for (std::size_t i = 0; i < x.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(Clamp(x[i] * 32768.0f, -32768.0f, 32767.0f)));
  return out;
}

float MixClampVolume(float v) { return Clamp(v, 0, 1); }
float MixClampPan(float p) { return Clamp(p, -1, 1); }
float MixClampRate(float r) { return Clamp(r, 0, 64); }

void MixPanGains(float volume, float pan, float& left, float& right) {
  left = volume * std::min(1.0f, 1.0f - pan);
  right = volume * std::min(1.0f, 1.0f + pan);
}

bool MixVoiceInto(MixVoice& v, float* out, int frames, int outRate) {
  const MixSound* s = v.sound.get();
  if (!s || outRate <= 0) return false;
  const int total = s->Frames();
  if (total <= 0) return false;
  if (v.pos >= total && !s->loop) return false;
  // Rate 0 adds nothing: a looping sound holds its place, any other has ended,
  // so a note at rate 0 never keeps its channel.
  if (v.rate <= 0) return s->loop;

  // A 22050 Hz sound at rate 1 into 44100 Hz output steps 0.5 source frames per output frame.
  const double step = static_cast<double>(v.rate) * s->rate / outRate;
  float gl, gr;
  MixPanGains(v.volume, v.pan, gl, gr);
  const std::int16_t* data = s->samples.data();
  const int ch = s->channels;

  for (int f = 0; f < frames; ++f) {
    if (v.pos >= total) {
      if (!s->loop) return false;
      // fmod, not one subtraction, because a step can pass several loops; the fraction survives:
      // 250.5 in 100 frames becomes 50.5.
      v.pos = std::fmod(v.pos, static_cast<double>(total));
    }
    int i = static_cast<int>(v.pos);
    float frac = static_cast<float>(v.pos - i);
    // The frame after the last is silence, or the start again when looping.
    int j = i + 1;
    bool haveNext = j < total || s->loop;
    if (j >= total) j = 0;
    // With one channel ch - 1 is 0, so both sides read the same sample.
    float l0 = data[i * ch] / 32768.0f, r0 = data[i * ch + ch - 1] / 32768.0f;
    float l1 = haveNext ? data[j * ch] / 32768.0f : 0.0f, r1 = haveNext ? data[j * ch + ch - 1] / 32768.0f : 0.0f;
    float l = l0 + (l1 - l0) * frac;
    float r = r0 + (r1 - r0) * frac;
    out[2 * f] += l * gl;
    out[2 * f + 1] += r * gr;
    v.pos += step;
  }
  return v.pos < total || s->loop;
}

bool MixVoiceFrom(MixVoice& v, float* out, int frames, long long firstFrame, int outRate) {
  long long to = firstFrame + frames;
  const bool cut = v.endFrame >= 0 && v.endFrame < to;
  if (cut) to = v.endFrame;
  const long long begin = std::max(firstFrame, v.startFrame);
  if (begin >= to) return !cut && v.sound && v.sound->Frames() > 0;
  // Cleared once the voice sounds, so later buffers carry on from their first frame.
  v.startFrame = -1;
  const bool more = MixVoiceInto(v, out + 2 * (begin - firstFrame), static_cast<int>(to - begin), outRate);
  return more && !cut;
}

void MixLimiter::Apply(float* out, int frames, int rate) {
  if (frames <= 0) return;
  need_.assign(static_cast<size_t>(frames), 1.0f);
  bool loud = false;
  for (int f = 0; f < frames; ++f) {
    const float peak = std::max(std::fabs(out[2 * f]), std::fabs(out[2 * f + 1]));
    if (peak >= 1.0f) {
      need_[static_cast<size_t>(f)] = kMixCeiling / peak;
      loud = true;
    }
  }
  if (!loud && gain_ >= 1.0f) return;
  // Falls over a millisecond ahead of a loud frame, rises back slowly.
  const float attack = 1000.0f / static_cast<float>(std::max(rate, 1000));
  const float release = 1.0f - std::exp(-10.0f / static_cast<float>(std::max(rate, 1)));
  // Runs backwards so a loud frame's need spreads to the frames before it, at 44100 Hz by about
  // 0.023 a frame.
  for (int f = frames - 2; f >= 0; --f)
    need_[static_cast<size_t>(f)] = std::min(need_[static_cast<size_t>(f)], need_[static_cast<size_t>(f) + 1] + attack);
  for (int f = 0; f < frames; ++f) {
    gain_ = std::min(need_[static_cast<size_t>(f)], gain_ + (1.0f - gain_) * release);
    // The rise only approaches 1; snapping to it lets later quiet buffers take the early return.
    if (gain_ > 0.999f && need_[static_cast<size_t>(f)] >= 1.0f) gain_ = 1.0f;
    out[2 * f] *= gain_;
    out[2 * f + 1] *= gain_;
  }
}

void MixClock::Mixing(double now, long long firstFrame) {
  const double offset = static_cast<double>(firstFrame) - now * rate_;
  while (!recent_.empty() && recent_.back().offset <= offset) recent_.pop_back();
  // Entries with smaller or equal offsets are gone by now, so the front holds the largest offset,
  // that of the least late buffer.
  recent_.push_back({now, offset});
  while (recent_.front().time < now - 1.0) recent_.pop_front();
}

long long MixClock::StartFrame(double askedAt) const {
  if (recent_.empty()) return -1;
  return std::llround(askedAt * rate_ + recent_.front().offset) + latency_;
}

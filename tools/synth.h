// Sound building blocks for the asset generator: oscillators, envelopes,
// filters and a deterministic noise source, mixed into mono float buffers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Buf = std::vector<float>;

inline int Samples(double seconds) { return int(seconds * kRate + 0.5); }

// Reproducible white noise in -1..1.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1u) {}
  float next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return float(double(s_) / 2147483648.0 - 1.0);
  }

 private:
  std::uint32_t s_;
};

// Band-limited-ish waveforms by phase (0..1); polyBLEP keeps saws clean.
float SawBLEP(double phase, double dphase);
float SquareBLEP(double phase, double dphase, double width = 0.5);
float Tri(double phase);

// Attack/decay/sustain/release envelope over a note of the given length.
float ADSR(double t, double a, double d, double s, double r, double noteLen);
// Exponential decay with time constant tau, after a short linear attack.
float Perc(double t, double attack, double tau);

// State-variable filter (Chamberlin, stable at the cutoffs used here).
class SVF {
 public:
  void set(double cutoff, double q);
  float lp(float in);  // returns low-pass, keeps band and high in members
  float band = 0, high = 0;

 private:
  float f_ = 0.1f, q_ = 1.f, low_ = 0;
};

class OnePole {
 public:
  void setLP(double cutoff);
  float lp(float in);
  float hp(float in) { return in - lp(in); }

 private:
  float a_ = 0.5f, z_ = 0;
};

void Normalise(Buf& b, float peak);
// Scales to the given loudness (RMS) unless that would push the peak past
// maxPeak; removes any DC first so the level is measured fairly.
void Level(Buf& b, float rms, float maxPeak);
void FadeOut(Buf& b, double seconds);
void Mixin(Buf& dst, const Buf& src, float gain, int offset = 0);
// Feedback-delay "room" for a little space around tones.
void Echo(Buf& b, double delaySec, float feedback, float wet);

// 16-bit PCM mono at kRate; false on any error.
bool WriteWAV(const std::string& path, const Buf& b);

}  // namespace gen

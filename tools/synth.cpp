/*
 * Generates sound sample by sample, then processes whole buffers and writes them as WAV.
 * Oscillators and envelopes keep no state, so the caller advances phase and time. The filters
 * carry state between samples, so each signal needs its own object, fed in order.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gen {

// Smooths a jump over one phase step dt on either side of the wrap; t must be in 0..1. At t = 0 it
// returns -1, which puts the saw at 0, midway through its jump.
static double BLEP(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

float SawBLEP(double ph, double dph) {
  ph -= std::floor(ph);
  return float(2.0 * ph - 1.0 - BLEP(ph, dph));
}

float SquareBLEP(double ph, double dph, double width) {
  ph -= std::floor(ph);
  double v = ph < width ? 1.0 : -1.0;
  v += BLEP(ph, dph);
  // Shifts the phase so the falling edge at width lands on 0, where BLEP expects a jump.
  double p2 = ph - width;
  p2 -= std::floor(p2);
  v -= BLEP(p2, dph);
  return float(v);
}

float Tri(double ph) {
  ph -= std::floor(ph);
  return float(ph < 0.5 ? 4.0 * ph - 1.0 : 3.0 - 4.0 * ph);
}

float ADSR(double t, double a, double d, double s, double r, double len) {
  auto level = [&](double tt) {
    if (tt < a) return tt / a;
    if (tt < a + d) return 1.0 - (1.0 - s) * (tt - a) / d;
    return s;
  };
  if (t < 0) return 0;
  if (t < len) return float(level(t));
  double rel = (t - len) / r;
  // Release starts from the level reached at len, so a note ending halfway through its attack
  // fades from 0.5 instead of jumping to s.
  return rel >= 1 ? 0.f : float(level(len) * (1.0 - rel));
}

float Perc(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return float(t / attack);
  return float(std::exp(-(t - attack) / tau));
}

void SVF::set(double cutoff, double q) {
  // The upper limit of 7350 Hz keeps f_ at 1 or below.
  cutoff = std::clamp(cutoff, 20.0, kRate / 6.0);
  f_ = float(2.0 * std::sin(kTau * 0.5 * cutoff / kRate));
  q_ = float(1.0 / std::max(q, 0.5));
}

float SVF::lp(float in) {
  // Order matters: low_ uses the previous band, high the new low_, and band the new high.
  low_ += f_ * band;
  high = in - low_ - q_ * band;
  band += f_ * high;
  return low_;
}

void OnePole::setLP(double cutoff) { a_ = float(1.0 - std::exp(-kTau * std::clamp(cutoff, 5.0, kRate / 2.0) / kRate)); }

float OnePole::lp(float in) {
  z_ += a_ * (in - z_);
  return z_;
}

void Normalise(Buf& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : b) v *= peak / m;
}

void Level(Buf& b, float rms, float maxPeak) {
  OnePole dc;
  dc.setLP(18);
  for (float& v : b) v = dc.hp(v);
  double e = 0;
  float m = 0;
  for (float v : b) {
    e += double(v) * v;
    m = std::max(m, std::fabs(v));
  }
  if (m <= 0 || e <= 0) return;
  float now = float(std::sqrt(e / double(b.size())));
  // The smaller gain wins: for target 0.2, RMS 0.1, peak 0.8 and maxPeak 0.9, it is 1.125, not 2.
  float g = std::min(rms / now, maxPeak / m);
  for (float& v : b) v *= g;
}

void FadeOut(Buf& b, double seconds) {
  int n = std::min<int>(Samples(seconds), int(b.size()));
  for (int i = 0; i < n; i++) b[b.size() - 1 - size_t(i)] *= float(i) / float(n);
}

void Mixin(Buf& dst, const Buf& src, float gain, int offset) {
  if (dst.size() < src.size() + size_t(offset)) dst.resize(src.size() + size_t(offset), 0.f);
  for (size_t i = 0; i < src.size(); i++) dst[i + size_t(offset)] += src[i] * gain;
}

void Echo(Buf& b, double delaySec, float fb, float wet) {
  size_t d = size_t(Samples(delaySec));
  if (d == 0) return;
  Buf line(b.size(), 0.f);
  for (size_t i = 0; i < b.size(); i++) {
    float back = i >= d ? line[i - d] : 0.f;
    // Stored before b[i] changes, so wet does not affect the feedback. Echoes past the buffer's
    // end are dropped.
    line[i] = b[i] + back * fb;
    b[i] += back * wet;
  }
}

static void Put16(FILE* f, unsigned v) {
  unsigned char c[2] = {static_cast<unsigned char>(v & 255), static_cast<unsigned char>((v >> 8) & 255)};
  std::fwrite(c, 1, 2, f);
}
static void Put32(FILE* f, unsigned v) {
  Put16(f, v & 0xFFFF);
  Put16(f, v >> 16);
}

bool WriteWAV(const std::string& path, const Buf& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  unsigned bytes = unsigned(b.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, kRate);
  Put32(f, kRate * 2);
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, bytes);
  for (float v : b) {
    long s = std::lround(std::clamp(v, -1.f, 1.f) * 32767.f);
    Put16(f, unsigned(s) & 0xFFFF);
  }
  // The error flag must be read before fclose, which can itself fail while flushing.
  bool ok = !std::ferror(f);
  return (std::fclose(f) == 0) && ok;
}

}  // namespace gen

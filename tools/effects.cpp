// Sound effects of the game folder (002 shot, 003-007 bursts, 008 a hole
// about to appear) and the splash jingle "badgeget.wav".
#include <cmath>
#include <cstdio>
#include <string>

#include "assets.h"

namespace gen {
namespace {

// Peaks staged for the loudest moment at full volume, with a song peaking
// near 0.6 (music.cpp): a shot and two bursts (each a pop at half volume and
// a shot) with the badge sound in one frame, or the swells of a round start,
// which every hole plays once, up to ten of 40 holes sounding at once.
constexpr float kShotPeak = 0.16f;
constexpr float kBurstPeak = 0.32f;
constexpr float kSwellPeak = 0.032f;
constexpr float kJinglePeak = 0.25f;

Buf Shot() {
  // "Pew": a bright pulse sweeping down fast, through a closing filter.
  const double len = 0.26;
  Buf b(size_t(Samples(len)));
  Noise nz(2);
  SVF f;
  OnePole hp;
  hp.setLP(2500);
  double ph = 0, ph2 = 0;
  for (size_t i = 0; i < b.size(); i++) {
    double t = double(i) / kRate;
    double freq = 230 + 1550 * std::exp(-t / 0.048);
    double dph = freq / kRate;
    ph += dph;
    ph2 += dph * 1.5;
    float osc = 0.6f * SquareBLEP(ph, dph, 0.3) + 0.4f * float(std::sin(kTau * ph2));
    f.set(1200 + 6000 * std::exp(-t / 0.05), 1.4);
    float s = f.lp(osc) * Perc(t, 0.002, 0.075);
    float click = hp.hp(nz.next()) * Perc(t, 0.0005, 0.006);
    b[i] = s + 0.5f * click;
  }
  FadeOut(b, 0.03);
  Normalise(b, kShotPeak);
  return b;
}

Buf Burst(int k) {
  // A pop: pitched thump, a band of noise and a few sparkles; brighter as k rises.
  const double len = 0.42 + 0.06 * k;
  Buf b(size_t(Samples(len)));
  Noise nz(100u + unsigned(k));
  SVF band;
  band.set(800 * std::pow(1.45, k), 1.3);
  SVF air;
  air.set(5000 + 1200 * k, 0.8);
  const double base = 150 + 45 * k;
  double ph = 0;
  double sp[4] = {0, 0, 0, 0};
  const double spf[4] = {1870, 2490, 3120, 3960};
  for (size_t i = 0; i < b.size(); i++) {
    double t = double(i) / kRate;
    double f = base * (1 + 1.8 * std::exp(-t / 0.025));
    ph += f / kRate;
    float thump = float(std::sin(kTau * ph)) * Perc(t, 0.001, 0.06);
    float n = nz.next();
    band.lp(n);
    float pop = band.band * Perc(t, 0.0008, 0.07 + 0.015 * k);
    air.lp(n);
    float hiss = air.high * Perc(t, 0.001, 0.02 + 0.01 * k) * float(0.1 + 0.08 * k);
    float sparkle = 0;
    for (int s = 0; s < 4; s++) {
      if (s > k) break;
      double start = 0.02 + 0.035 * s;
      double ts = t - start;
      if (ts < 0) continue;
      sp[s] += spf[s] * std::pow(1.12, k) / kRate;
      sparkle += float(std::sin(kTau * sp[s])) * Perc(ts, 0.002, 0.05 + 0.01 * k);
    }
    b[i] = 0.9f * thump + 1.1f * pop + hiss + 0.18f * sparkle;
  }
  Echo(b, 0.055, 0.3f, 0.25f);
  FadeOut(b, 0.05);
  Normalise(b, kBurstPeak);
  return b;
}

Buf HoleWhoosh() {
  // Rising swirl of filtered noise with a shimmer that climbs with it.
  const double len = 0.95;
  Buf b(size_t(Samples(len)));
  Noise nz(8);
  SVF f, f2;
  double ph = 0;
  for (size_t i = 0; i < b.size(); i++) {
    double t = double(i) / kRate, u = t / len;
    double centre = 250 * std::pow(14.0, u);
    f.set(centre, 2.2);
    f2.set(centre * 1.5, 3.0);
    float n = nz.next();
    f.lp(n);
    f2.lp(n);
    // a soft opening breath so the warning is heard at once, then the swell
    float env = float(std::pow(std::sin(kPi * std::min(1.0, u * 1.15)), 1.6)) + 0.45f * Perc(t, 0.004, 0.12);
    double sf = 220 * std::pow(4.0, u) * (1 + 0.01 * std::sin(kTau * 7 * t));
    ph += sf / kRate;
    float shimmer = float(std::sin(kTau * ph) + 0.3 * std::sin(kTau * 2 * ph));
    b[i] = env * (0.9f * f.band + 0.5f * f2.band) + 0.12f * env * shimmer;
  }
  Echo(b, 0.09, 0.35f, 0.3f);
  FadeOut(b, 0.08);
  Normalise(b, kSwellPeak);
  return b;
}

// Bell-like FM tone with harmonic partials.
float Bell(double t, double f, double tau) {
  if (t < 0) return 0;
  double idx = 2.2 * std::exp(-t / 0.12);
  double mod = std::sin(kTau * 2 * f * t) * idx;
  return float(std::sin(kTau * f * t + mod)) * Perc(t, 0.003, tau);
}

Buf Jingle() {
  // Rising arpeggio into a held major chord.
  const double len = 1.45;
  Buf b(size_t(Samples(len)));
  const double notes[4] = {523.25, 659.26, 783.99, 1046.50};
  const double chord[3] = {1046.50, 1318.51, 1567.98};
  for (size_t i = 0; i < b.size(); i++) {
    double t = double(i) / kRate;
    float s = 0;
    for (int n = 0; n < 4; n++) s += Bell(t - 0.085 * n, notes[n], 0.16) * 0.55f;
    for (int n = 0; n < 3; n++) {
      double tc = t - 0.36 - 0.012 * n;
      s += Bell(tc, chord[n], 0.42) * 0.42f;
      s += float(std::sin(kTau * chord[n] * 0.5 * tc)) * Perc(tc, 0.02, 0.5) * 0.18f;
    }
    b[i] = s;
  }
  Echo(b, 0.11, 0.35f, 0.3f);
  FadeOut(b, 0.15);
  Normalise(b, kJinglePeak);
  return b;
}

}  // namespace

void MakeEffects(Output& out) {
  out.wav(out.game, "002.wav", Shot());
  for (int k = 0; k < 5; k++) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.wav", 3 + k);
    out.wav(out.game, name, Burst(k));
  }
  out.wav(out.game, "008.wav", HoleWhoosh());
  out.wav(out.common, "badgeget.wav", Jingle());
}

}  // namespace gen

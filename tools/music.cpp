// Instrument samples of music/: two drum kits (d1-N, d2-N) and eight bass,
// lead and accompaniment voices. Rate 1 plays the note "q", which we take as
// a C: bass samples sound C3, lead and accompaniment samples C4.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "assets.h"

namespace gen {
namespace {

// This is exactly half of kLeadPitch, so at equal playback rates the bass voices sit one octave
// below the lead and accompaniment voices.
constexpr double kBassPitch = 130.8128;  // C3
constexpr double kLeadPitch = 261.6256;  // C4

// Calls f once per sample, in ascending order, with the time in seconds and the sample index. The
// order matters: the voices below keep oscillator phases, noise and filter state in captured
// variables that move on by one sample per call.
template <class F>
Buf Render(double len, F f) {
  Buf b(size_t(Samples(len)));
  for (size_t i = 0; i < b.size(); i++) b[i] = f(double(i) / kRate, i);
  return b;
}

// ---- drums -------------------------------------------------------------

Buf Kick(double top, double bottom, double tau, double len, unsigned seed) {
  // The generator is local and seeded by the caller, so a given set of arguments renders the same
  // hit on each run.
  Noise nz(seed);
  OnePole click;
  click.setLP(3000);
  double ph = 0;
  Buf b = Render(len, [&](double t, size_t) {
    // The pitch falls exponentially from top to bottom. With top 160 and bottom 48 it starts at
    // 160 Hz and has reached about 89 Hz after 35 ms.
    double f = bottom + (top - bottom) * std::exp(-t / 0.035);
    // The phase is summed step by step, in cycles, because the frequency changes; multiplying the
    // current frequency by t would bend the pitch wrongly.
    ph += f / kRate;
    float body = float(std::sin(kTau * ph));
    // Soft clipping thickens the sine. Dividing by tanh(1.6) brings a full-scale peak of 1 back to
    // exactly 1.
    body = std::tanh(1.6f * body) / std::tanh(1.6f);
    float c = click.lp(nz.next()) * Perc(t, 0.0003, 0.004);
    return body * Perc(t, 0.001, tau) + 0.8f * c;
  });
  // The level is set after the fade, so it is measured on the shape that is actually stored.
  FadeOut(b, 0.02);
  Normalise(b, 0.9f);
  return b;
}

// The drum body is two sines at the ratio 1.72, mixed with filtered noise for the wires. The body
// has a fixed short envelope, while tau sets how long the noise rings.
Buf Snare(double tone, double tau, double bright, double len, unsigned seed) {
  Noise nz(seed);
  SVF f;
  f.set(bright, 0.9);
  double ph1 = 0, ph2 = 0;
  Buf b = Render(len, [&](double t, size_t) {
    // Both sines start half as high again and settle within a few hundredths of a second: a tone
    // of 190 starts at 285 Hz and is near 225 Hz after 10 ms.
    double drop = 1 + 0.5 * std::exp(-t / 0.01);
    ph1 += tone * drop / kRate;
    ph2 += tone * 1.72 * drop / kRate;
    float body = float(0.6 * std::sin(kTau * ph1) + 0.35 * std::sin(kTau * ph2)) * Perc(t, 0.001, 0.05);
    // Called only to move the filter on by one sample; its return value is dropped and the band
    // and high outputs are read afterwards.
    f.lp(nz.next());
    float rattle = (f.band + 0.5f * f.high) * Perc(t, 0.001, tau);
    return 0.8f * body + rattle;
  });
  FadeOut(b, 0.02);
  Normalise(b, 0.85f);
  return b;
}

// Metallic source: six square waves at inharmonic ratios, as cymbals have.
float Metal(double t, double base) {
  // With a base of 410 the six squares run from 410 Hz up to about 882 Hz.
  static const double ratios[6] = {1.0, 1.342, 1.2312, 1.6532, 1.9523, 2.1523};
  float s = 0;
  for (double r : ratios) {
    // The frequencies are constant, so the phase follows straight from t and the function keeps no
    // state between calls.
    double ph = base * r * t;
    s += (ph - std::floor(ph)) < 0.5 ? 1.f : -1.f;
  }
  // The mean of six values of plus or minus 1 stays within -1 to 1.
  return s / 6.f;
}

Buf Hat(double tau, double len, double cutoff, unsigned seed, double metalMix = 0.5) {
  Noise nz(seed);
  SVF f;
  f.set(cutoff, 1.2);
  OnePole hp;
  hp.setLP(6000);
  Buf b = Render(len, [&](double t, size_t) {
    float src = float(metalMix) * Metal(t, 410) + float(1 - metalMix) * nz.next();
    f.lp(src);
    float s = hp.hp(f.high + f.band);
    return s * Perc(t, 0.0008, tau);
  });
  // The fade may take at most a third of the sample. A hat of 0.08 s gets about 27 ms, while one
  // of 0.12 s gets the full 30 ms.
  FadeOut(b, std::min(0.03, len / 3));
  Normalise(b, 0.7f);
  return b;
}

// ping is the frequency in Hz of a quiet sine laid under the noise wash. Its envelope uses 0.6 of
// tau, so the wash outlasts it.
Buf Cymbal(double tau, double len, unsigned seed, double ping) {
  Noise nz(seed);
  SVF f;
  f.set(7000, 0.8);
  double ph = 0;
  Buf b = Render(len, [&](double t, size_t) {
    f.lp(0.55f * Metal(t, 520) + 0.45f * nz.next());
    ph += ping / kRate;
    float bell = float(std::sin(kTau * ph)) * Perc(t, 0.001, tau * 0.6) * 0.25f;
    return (f.high + 0.4f * f.band) * Perc(t, 0.002, tau) + bell;
  });
  FadeOut(b, 0.2);
  Normalise(b, 0.65f);
  return b;
}

// Three short bursts start at 0, 11 and 22 ms, and a longer one follows at 33 ms as the tail.
Buf Clap(unsigned seed) {
  Noise nz(seed);
  SVF f;
  f.set(1300, 1.6);
  Buf b = Render(0.35, [&](double t, size_t) {
    float env = 0;
    // Taking the maximum rather than the sum keeps overlapping bursts from piling up. Before a
    // burst starts, Perc receives a negative time, so the gaps depend on it giving nothing there.
    for (int k = 0; k < 3; k++) env = std::max(env, Perc(t - 0.011 * k, 0.0005, 0.008));
    env = std::max(env, Perc(t - 0.033, 0.001, 0.09));
    f.lp(nz.next());
    return f.band * env;
  });
  // The echo goes in before the fade, so that the repeats are faded out too.
  Echo(b, 0.03, 0.2f, 0.2f);
  FadeOut(b, 0.03);
  Normalise(b, 0.8f);
  return b;
}

// Works like the kick but with a slower glide and a little noise in place of the click. From 180
// to 95 Hz, the pitch is near 126 Hz after 60 ms.
Buf Tom(double top, double bottom, double tau, double len, unsigned seed) {
  Noise nz(seed);
  SVF f;
  f.set(900, 1);
  double ph = 0;
  Buf b = Render(len, [&](double t, size_t) {
    double fr = bottom + (top - bottom) * std::exp(-t / 0.06);
    ph += fr / kRate;
    f.lp(nz.next());
    return float(std::sin(kTau * ph)) * Perc(t, 0.001, tau) + 0.25f * f.band * Perc(t, 0.001, 0.03);
  });
  FadeOut(b, 0.05);
  Normalise(b, 0.85f);
  return b;
}

// A steady 1700 Hz sine gives the knock, and narrow noise around 2200 Hz rings slightly longer
// than it.
Buf Rim(unsigned seed) {
  Noise nz(seed);
  SVF f;
  f.set(2200, 4);
  double ph = 0;
  Buf b = Render(0.12, [&](double t, size_t) {
    ph += 1700.0 / kRate;
    f.lp(nz.next());
    return float(std::sin(kTau * ph)) * Perc(t, 0.0003, 0.012) + 0.6f * f.band * Perc(t, 0.0003, 0.02);
  });
  FadeOut(b, 0.02);
  Normalise(b, 0.75f);
  return b;
}

// Two square waves at 562 and 845 Hz, each of height 0.5, add up to -1, 0 or 1 before the filter.
// No noise is used, hence no seed.
Buf Cowbell() {
  SVF f;
  f.set(1100, 2.5);
  Buf b = Render(0.35, [&](double t, size_t) {
    double a = 562 * t, c = 845 * t;
    float sq = ((a - std::floor(a)) < 0.5 ? 0.5f : -0.5f) + ((c - std::floor(c)) < 0.5 ? 0.5f : -0.5f);
    f.lp(sq);
    // Two decays are mixed: most of the level drops quickly as the strike, and the remaining 0.3
    // rings on.
    return f.band * (0.7f * Perc(t, 0.001, 0.03) + 0.3f * Perc(t, 0.001, 0.12));
  });
  FadeOut(b, 0.05);
  Normalise(b, 0.7f);
  return b;
}

// The 0.012 passed to Perc is several times what the other drums use, which gives a soft swish
// instead of a hard hit.
Buf Shaker(unsigned seed) {
  Noise nz(seed);
  SVF f;
  f.set(6500, 1.5);
  Buf b = Render(0.16, [&](double t, size_t) {
    f.lp(nz.next());
    return f.high * Perc(t, 0.012, 0.04);
  });
  FadeOut(b, 0.03);
  Normalise(b, 0.6f);
  return b;
}

// ---- tonal voices ------------------------------------------------------

struct Osc {
  // Phase in cycles, kept from 0 up to but not including 1.
  double ph = 0;
  // Advances the phase by one sample and returns the step, which the BLEP functions need along
  // with the phase. One subtraction is enough to wrap only while f is from 0 up to below kRate.
  double step(double f) {
    double d = f / kRate;
    ph += d;
    if (ph >= 1) ph -= 1;
    return d;
  }
};

// The step must come first, so that the phase and the step handed to SawBLEP belong to the same
// sample.
float Saw(Osc& o, double f) {
  double d = o.step(f);
  return SawBLEP(o.ph, d);
}
float Pulse(Osc& o, double f, double w) {
  double d = o.step(f);
  return SquareBLEP(o.ph, d, w);
}

// Returns a factor for the pitch. It is 1 until delay, then the 5.5 Hz swing grows to full depth
// over 0.2 s. With depth 0.004 and delay 0.15, the swing is at most 0.002 either way at 0.25 s.
float Vibrato(double t, double depth, double delay) {
  double ramp = Clamp01(float((t - delay) / 0.2));
  return float(1 + depth * ramp * std::sin(kTau * 5.5 * t));
}

// Renders voice n; 1 to 7 have their own cases and any other number gets the last one. Oscillators
// and filter live outside the lambda because the switch runs afresh for each sample.
Buf Bass(int n) {
  const double f0 = kBassPitch;
  const double len = 0.6;
  Osc o, o2;
  SVF flt;
  Noise nz(40u + unsigned(n));
  double fm = 0;
  Buf b = Render(len, [&](double t, size_t) -> float {
    // The last two times add up to 0.59 s, just inside the 0.6 s sample.
    float env = ADSR(t, 0.004, 0.18, 0.45, 0.12, len - 0.13);
    switch (n) {
      case 1: {  // sub pluck: sine with a filtered saw edge
        double d = o.step(f0);
        // The cutoff is moved for each sample, before the filter runs: it drops from 1620 Hz
        // towards 220 Hz, so the edge fades and the sine remains.
        flt.set(220 + 1400 * std::exp(-t / 0.08), 1.0);
        return env * float(0.75 * std::sin(kTau * o.ph) + 0.45 * flt.lp(SawBLEP(o.ph, d)));
      }
      case 2: {  // square bass
        double d = o.step(f0);
        flt.set(300 + 1100 * std::exp(-t / 0.12), 1.2);
        return env * flt.lp(SquareBLEP(o.ph, d));
      }
      case 3: {  // FM bass
        o.step(f0);
        // The modulation index falls from 3.2 towards 0.6, so the note starts bright and mellows.
        // Carrier and modulator share one phase, which keeps the overtones harmonic.
        double idx = 0.6 + 2.6 * std::exp(-t / 0.09);
        return env * float(std::sin(kTau * o.ph + idx * std::sin(kTau * o.ph)));
      }
      case 4: {  // resonant saw
        double d = o.step(f0);
        flt.set(260 + 2600 * std::exp(-t / 0.1), 5.0);
        return env * 0.7f * flt.lp(SawBLEP(o.ph, d));
      }
      case 5: {  // round, softly driven sine
        o.step(f0);
        float s = float(std::sin(kTau * o.ph) + 0.3 * std::sin(2 * kTau * o.ph));
        return env * std::tanh(1.8f * s);
      }
      case 6: {  // picked string, upper partials dying first
        o.step(f0);
        float s = 0;
        // Partial h decays at 2.0 + 1.6h per second: 3.6 for the first, 21.2 for the twelfth. Only
        // whole multiples of the phase may be used, since these stay continuous when it wraps from
        // 1 to 0.
        for (int h = 1; h <= 12; h++) s += float(std::sin(kTau * h * o.ph) / h * std::exp(-t * (2.0 + 1.6 * h)));
        float pick = nz.next() * Perc(t, 0.0005, 0.004) * 0.3f;
        return s * Perc(t, 0.002, 1.0) + pick;
      }
      case 7: {  // two detuned saws
        // The saws lie 0.3 percent either side of the pitch and beat at about 0.8 Hz, so they
        // drift apart slowly within the sample.
        double d = o.step(f0 * 1.003), d2 = o2.step(f0 * 0.997);
        flt.set(500 + 900 * std::exp(-t / 0.2), 1.1);
        return env * 0.6f * flt.lp(SawBLEP(o.ph, d) + SawBLEP(o2.ph, d2));
      }
      default: {  // growl: pulse with a moving width
        double d = o.step(f0);
        // Counts cycles at 5 Hz and is deliberately left unwrapped: the filter below uses 0.7 of
        // it, which would jump at a wrap.
        fm += 5.0 / kRate;
        // The pulse width swings between 0.15 and 0.45.
        double w = 0.3 + 0.15 * std::sin(kTau * fm);
        flt.set(700 + 300 * std::sin(kTau * fm * 0.7), 1.6);
        return env * flt.lp(SquareBLEP(o.ph, d, w));
      }
    }
  });
  FadeOut(b, 0.03);
  Level(b, 0.26f, 0.9f);
  return b;
}

// Built like Bass, one octave higher. The bell and the pluck take the fixed pitch f0; the other
// voices follow f, which carries the vibrato.
Buf Lead(int n) {
  const double f0 = kLeadPitch;
  const double len = 0.7;
  Osc o, o2;
  SVF flt, breath;
  // Used by the flute alone. It is tuned once, an octave above the note, because its cutoff never
  // moves.
  breath.set(f0 * 2, 3);
  Noise nz(60u + unsigned(n));
  Buf b = Render(len, [&](double t, size_t) -> float {
    float env = ADSR(t, 0.008, 0.12, 0.55, 0.15, len - 0.17);
    double f = f0 * Vibrato(t, 0.004, 0.15);
    switch (n) {
      case 1: {  // square lead
        double d = o.step(f);
        flt.set(3800, 0.9);
        return env * 0.6f * flt.lp(SquareBLEP(o.ph, d));
      }
      case 2: {  // bright saw pair
        double d = o.step(f * 1.002), d2 = o2.step(f * 0.998);
        flt.set(2200 + 1500 * std::exp(-t / 0.15), 1.0);
        return env * 0.45f * flt.lp(SawBLEP(o.ph, d) + SawBLEP(o2.ph, d2));
      }
      case 3: {  // FM bell
        o.step(f0);
        double idx = 2.0 * std::exp(-t / 0.15);
        return float(std::sin(kTau * o.ph + idx * std::sin(2 * kTau * o.ph))) * Perc(t, 0.002, 0.35);
      }
      case 4: {  // pluck
        o.step(f0);
        float s = 0;
        for (int h = 1; h <= 10; h++) s += float(std::sin(kTau * h * o.ph) / h * std::exp(-t * (3.0 + 2.5 * h)));
        return s * Perc(t, 0.001, 1.5);
      }
      case 5: {  // flute: near-sine with breath
        o.step(f);
        float s = float(std::sin(kTau * o.ph) + 0.12 * std::sin(2 * kTau * o.ph));
        breath.lp(nz.next());
        float fl = ADSR(t, 0.03, 0.1, 0.75, 0.15, len - 0.17);
        return fl * (s + 0.08f * breath.band);
      }
      case 6: {  // pulse-width sweep
        double d = o.step(f);
        // The width narrows from 0.5 to 0.15 over 0.6 s, passing 0.325 at 0.3 s, and the clamp
        // holds it there for the rest.
        double w = 0.5 - 0.35 * Clamp01(float(t / 0.6));
        flt.set(4000, 0.8);
        return env * 0.6f * flt.lp(SquareBLEP(o.ph, d, w));
      }
      case 7: {  // chip triangle
        o.step(f);
        return env * 0.9f * Tri(o.ph);
      }
      default: {  // brass: the filter opens with the swell
        double d = o.step(f);
        float sw = ADSR(t, 0.03, 0.15, 0.7, 0.15, len - 0.17);
        // The cutoff climbs from 450 Hz to about 3050 Hz in the first 80 ms, then sinks slowly
        // towards 2410 Hz.
        flt.set(450 + 2800 * Clamp01(float(t / 0.08)) * (0.7 + 0.3 * std::exp(-t / 0.3)), 1.0);
        return sw * 0.6f * flt.lp(SawBLEP(o.ph, d));
      }
    }
  });
  FadeOut(b, 0.04);
  Level(b, 0.2f, 0.85f);
  return b;
}

// Longer than the other voices, with slower envelopes for chords. Up to three oscillators are kept
// because detuned copies each need a phase of their own.
Buf Accompany(int n) {
  const double f0 = kLeadPitch;
  const double len = 1.1;
  Osc o[3];
  SVF flt, fa, fb, fc;
  fa.set(800, 6);
  fb.set(1150, 7);
  fc.set(2900, 8);
  Buf b = Render(len, [&](double t, size_t) -> float {
    float pad = ADSR(t, 0.05, 0.25, 0.7, 0.35, len - 0.36);
    switch (n) {
      case 1: {  // detuned saw pad
        const double det[3] = {1.0, 1.0035, 0.9965};
        float s = 0;
        for (int k = 0; k < 3; k++) s += Saw(o[k], f0 * det[k]);
        flt.set(1600, 0.8);
        return pad * 0.4f * flt.lp(s);
      }
      case 2: {  // strings with vibrato
        double f = f0 * Vibrato(t, 0.003, 0.1);
        float s = Saw(o[0], f) + Saw(o[1], f * 1.002);
        flt.set(2400, 0.7);
        return ADSR(t, 0.06, 0.25, 0.75, 0.35, len - 0.36) * 0.45f * flt.lp(s);
      }
      case 3: {  // organ drawbars
        o[0].step(f0);
        // All six harmonics come from one phase, so they stay locked together. The amplitudes sum
        // to 2.7, which the factor 0.4 brings to about 1.08 at most.
        const int hs[6] = {1, 2, 3, 4, 6, 8};
        const float amp[6] = {1.f, 0.6f, 0.45f, 0.3f, 0.2f, 0.15f};
        float s = 0;
        for (int k = 0; k < 6; k++) s += amp[k] * float(std::sin(kTau * hs[k] * o[0].ph));
        return ADSR(t, 0.01, 0.1, 0.8, 0.2, len - 0.22) * 0.4f * s;
      }
      case 4: {  // choir: a saw through "ah" formants
        double f = f0 * Vibrato(t, 0.004, 0.2);
        float s = Saw(o[0], f);
        // The three filters run side by side on the same input, and a little of the raw saw is
        // added to their band outputs.
        fa.lp(s);
        fb.lp(s);
        fc.lp(s);
        return ADSR(t, 0.06, 0.25, 0.75, 0.35, len - 0.36) * (fa.band + 0.7f * fb.band + 0.25f * fc.band + 0.15f * s);
      }
      case 5: {  // electric piano
        o[0].step(f0);
        double idx = 1.6 * std::exp(-t / 0.25);
        float body = float(std::sin(kTau * o[0].ph + idx * std::sin(kTau * o[0].ph)));
        float tine = float(std::sin(kTau * 7 * o[0].ph)) * Perc(t, 0.001, 0.03) * 0.25f;
        return (body * Perc(t, 0.002, 0.9) + tine);
      }
      case 6: {  // soft bell pad
        o[0].step(f0);
        float s = float(std::sin(kTau * o[0].ph) + 0.4 * std::sin(2 * kTau * o[0].ph) * std::exp(-t / 0.5) +
                        0.2 * std::sin(3 * kTau * o[0].ph) * std::exp(-t / 0.3));
        return s * ADSR(t, 0.03, 0.45, 0.5, 0.35, len - 0.36);
      }
      case 7: {  // marimba
        o[0].step(f0);
        float s = float(std::sin(kTau * o[0].ph) * std::exp(-t / 0.45) +
                        0.35 * std::sin(4 * kTau * o[0].ph) * std::exp(-t / 0.07));
        // The 10 s decay is far longer than the sample, so the fall of the note comes from the two
        // exponentials above, the fourth harmonic dying first.
        return s * Perc(t, 0.002, 10);
      }
      default: {  // warm pulse pad with a slow filter sweep
        float s = Pulse(o[0], f0, 0.4) + Pulse(o[1], f0 * 1.004, 0.4);
        // The cutoff rises from 500 to 1900 Hz over 0.8 s and then holds.
        flt.set(500 + 1400 * Clamp01(float(t / 0.8)), 1.3);
        return pad * 0.35f * flt.lp(s);
      }
    }
  });
  Echo(b, 0.124, 0.25f, 0.2f);  // two rows
  FadeOut(b, 0.1);
  Level(b, 0.18f, 0.8f);
  return b;
}

}  // namespace

// Every sample sounds at the music's full channel volume and five voices
// play at once: at this level a song at Music and Master 100 peaks near 0.6
// and leaves the rest of full scale to the effects.
constexpr float kMusicLevel = 0.27f;

// Renders all voices and writes 40 files, five for each number from 1 to 8. The position in a kit
// array decides the file number, so reordering the entries changes which drum a song plays.
void MakeMusicSamples(Output& out) {
  // Takes the buffer by value, so the kits stay untouched. One common gain keeps the balance set
  // by each voice's own levelling.
  auto staged = [](Buf b) {
    for (float& v : b) v *= kMusicLevel;
    return b;
  };
  // Each drum voice cuts its last hit, most often two rows (124 ms) later, so
  // the hits speak at once and have mostly died away by then.
  const Buf kitA[8] = {Kick(160, 48, 0.11, 0.35, 11), Snare(190, 0.09, 3500, 0.28, 12), Hat(0.035, 0.12, 8000, 13),
                       Hat(0.16, 0.4, 7500, 14),      Kick(120, 38, 0.18, 0.45, 15),    Clap(16),
                       Tom(180, 95, 0.14, 0.4, 17),   Tom(300, 170, 0.12, 0.35, 18)};
  const Buf kitB[8] = {Kick(220, 60, 0.09, 0.25, 21),
                       Snare(240, 0.07, 5200, 0.22, 22),
                       Hat(0.02, 0.08, 9500, 23, 0.7),
                       Shaker(24),
                       Cymbal(0.5, 1.3, 25, 2800),
                       Cymbal(0.8, 1.9, 26, 1900),
                       Rim(27),
                       Cowbell()};
  for (int n = 1; n <= 8; n++) {
    std::string k = std::to_string(n) + ".wav";
    out.wav(out.music, "d1-" + k, staged(kitA[n - 1]));
    out.wav(out.music, "d2-" + k, staged(kitB[n - 1]));
    out.wav(out.music, "bass" + k, staged(Bass(n)));
    out.wav(out.music, "lead" + k, staged(Lead(n)));
    out.wav(out.music, "accompany" + k, staged(Accompany(n)));
  }
}

}  // namespace gen

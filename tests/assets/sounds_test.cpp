// The generated sounds: format, length, level, a clean start and end, and
// the pitch that the music's note "q" (rate 1) stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "decode.h"

namespace {

// Levels are staged for mixing at full volume: the music's samples and the
// swell that every hole plays sound many at once, so they are quieter.
struct SoundCase {
  std::string path;
  double minSec, maxSec, minPeak;
};

std::vector<SoundCase> SoundCases() {
  std::vector<SoundCase> v = {{CommonDir() + "badgeget.wav", 0.5, 3.0, 0.2},
                              {GameDir() + "002.wav", 0.08, 0.6, 0.1},
                              {GameDir() + "008.wav", 0.3, 2.0, 0.02}};
  for (int n = 3; n <= 7; n++) v.push_back({GameDir() + "00" + std::to_string(n) + ".wav", 0.15, 1.5, 0.2});
  const std::string m = GameDir() + "music/";
  for (int n = 1; n <= 8; n++) {
    std::string k = std::to_string(n) + ".wav";
    v.push_back({m + "d1-" + k, 0.05, 2.5, 0.1});
    v.push_back({m + "d2-" + k, 0.05, 2.5, 0.1});
    v.push_back({m + "bass" + k, 0.3, 2.0, 0.1});
    v.push_back({m + "lead" + k, 0.3, 2.0, 0.1});
    v.push_back({m + "accompany" + k, 0.5, 3.0, 0.1});
  }
  return v;
}

std::vector<double> AsFloat(const Wav& w) {
  std::vector<double> x(w.samples.size());
  for (size_t i = 0; i < x.size(); i++) x[i] = w.samples[i] / 32768.0;
  return x;
}

class SoundFiles : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFiles, IsMonoPcmOfSensibleLengthAndLevel) {
  const SoundCase& c = GetParam();
  Wav w;
  ASSERT_EQ(ReadWav(c.path, w), "") << c.path;
  EXPECT_EQ(w.format, 1) << c.path;
  EXPECT_EQ(w.channels, 1) << c.path;
  EXPECT_EQ(w.rate, 44100) << c.path;
  EXPECT_EQ(w.bits, 16) << c.path;
  EXPECT_GE(w.seconds(), c.minSec) << c.path;
  EXPECT_LE(w.seconds(), c.maxSec) << c.path;

  std::vector<double> x = AsFloat(w);
  ASSERT_FALSE(x.empty());
  double peak = 0, energy = 0;
  size_t atLimit = 0;
  for (double v : x) {
    peak = std::max(peak, std::fabs(v));
    energy += v * v;
    if (std::abs(int(v * 32768.0)) >= 32767) atLimit++;
  }
  double rms = std::sqrt(energy / double(x.size()));
  EXPECT_GT(rms, 0.06 * peak) << c.path << " is nearly silent: a click, not a sound";
  EXPECT_GT(peak, c.minPeak) << c.path << " is too quiet";
  EXPECT_EQ(atLimit, 0u) << c.path << " is clipped";

  // Sounds start on the event that plays them and end without a click.
  size_t onset = 0;
  while (onset < x.size() && std::fabs(x[onset]) < 0.1 * peak) onset++;
  EXPECT_LT(double(onset) / w.rate, 0.03) << c.path << " starts late";
  size_t tail = size_t(w.rate * 0.004);
  double endPeak = 0;
  for (size_t i = x.size() - tail; i < x.size(); i++) endPeak = std::max(endPeak, std::fabs(x[i]));
  EXPECT_LT(endPeak, 0.05 * peak) << c.path << " ends abruptly";
}

INSTANTIATE_TEST_SUITE_P(Generated, SoundFiles, ::testing::ValuesIn(SoundCases()),
                         [](const auto& info) { return CaseName(info.param.path); });

// Fundamental by normalised autocorrelation over a steady stretch: the
// shortest lag that comes within 10% of the best one, refined by a parabola.
double Fundamental(const std::vector<double>& x, int rate, double lowHz, double highHz) {
  size_t start = size_t(rate * 0.06), n = size_t(rate * 0.12);
  if (x.size() < start + n + size_t(rate / lowHz) + 2) return 0;
  int minLag = int(rate / highHz), maxLag = int(rate / lowHz) + 1;
  std::vector<double> r(size_t(maxLag + 2), 0.0);
  for (int lag = minLag - 1; lag <= maxLag + 1; lag++) {
    double num = 0, e1 = 0, e2 = 0;
    for (size_t i = start; i < start + n; i++) {
      num += x[i] * x[i + size_t(lag)];
      e1 += x[i] * x[i];
      e2 += x[i + size_t(lag)] * x[i + size_t(lag)];
    }
    r[size_t(lag)] = (e1 > 0 && e2 > 0) ? num / std::sqrt(e1 * e2) : 0;
  }
  double best = *std::max_element(r.begin() + minLag, r.begin() + maxLag + 1);
  for (int lag = minLag; lag <= maxLag; lag++) {
    bool peak = r[size_t(lag)] >= r[size_t(lag - 1)] && r[size_t(lag)] >= r[size_t(lag + 1)];
    if (peak && r[size_t(lag)] >= 0.9 * best) {
      double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
      double den = a - 2 * b + c;
      double shift = den != 0 ? 0.5 * (a - c) / den : 0;
      return rate / (lag + shift);
    }
  }
  return 0;
}

struct PitchCase {
  std::string file;
  double hz;
};

class TonalSamples : public ::testing::TestWithParam<PitchCase> {};

TEST_P(TonalSamples, SoundAtThePitchOfNoteQ) {
  const PitchCase& c = GetParam();
  Wav w;
  ASSERT_EQ(ReadWav(GameDir() + "music/" + c.file, w), "") << c.file;
  // Search an octave either side, so an octave slip is caught.
  double f = Fundamental(AsFloat(w), w.rate, c.hz / 2.2, c.hz * 2.2);
  EXPECT_NEAR(f, c.hz, c.hz * 0.015) << c.file;  // a quarter of a semitone
}

std::vector<PitchCase> PitchCases() {
  // Note "q" is C: bass samples sound C3, lead and accompaniment C4.
  std::vector<PitchCase> v;
  for (int n = 1; n <= 8; n++) {
    std::string k = std::to_string(n) + ".wav";
    v.push_back({"bass" + k, 130.81});
    v.push_back({"lead" + k, 261.63});
    v.push_back({"accompany" + k, 261.63});
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Music, TonalSamples, ::testing::ValuesIn(PitchCases()),
                         [](const auto& info) { return CaseName(info.param.file); });

// Rough brightness: the RMS frequency from the energy of the first difference.
double Brightness(const std::vector<double>& x) {
  double e = 0, d = 0;
  for (size_t i = 1; i < x.size(); i++) {
    e += x[i] * x[i];
    d += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
  }
  return e > 0 ? std::sqrt(d / e) : 0;
}

TEST(BurstSounds, GetBrighterFromThreeToSeven) {
  double last = 0;
  for (int n = 3; n <= 7; n++) {
    Wav w;
    std::string f = GameDir() + "00" + std::to_string(n) + ".wav";
    ASSERT_EQ(ReadWav(f, w), "") << f;
    double b = Brightness(AsFloat(w));
    EXPECT_GT(b, last) << f << " is not brighter than the one before";
    last = b;
  }
}

}  // namespace

// What SDL's disk audio driver wrote (float stereo at 44100 Hz), with time
// counted in its own samples:
//   music_signal FILE A B C D: between byte offsets A and B (after a song key)
//     and B and C (after another) both songs sound, the first from at least
//     150 ms after its key, and they differ; the first is louder than
//     -24 dBFS; and no sample from A to D (a round's start after them) is at
//     full scale.
//   music_signal rhythm FILE A B: the onsets between A and B lie on a row
//     grid (62 ms of the game's clock, its length in the driver's samples
//     fitted around each onset): the distances' median and 90th percentile,
//     at most 10 ms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kRate = 44100;

std::vector<float> ReadSpan(const char* path, long from, long to) {
  from -= from % 8;
  to -= to % 8;
  std::vector<float> s(to > from ? static_cast<size_t>(to - from) / 4 : 0);
  FILE* f = std::fopen(path, "rb");
  if (!f) return {};
  if (std::fseek(f, from, SEEK_SET) != 0 || std::fread(s.data(), 4, s.size(), f) != s.size()) s.clear();
  std::fclose(f);
  return s;
}

// Energy of each millisecond, both sides together.
std::vector<double> Energy(const std::vector<float>& s) {
  std::vector<double> e;
  const size_t frames = s.size() / 2;
  for (size_t ms = 0; (ms + 1) * kRate / 1000 <= frames; ++ms) {
    double x = 0;
    for (size_t j = ms * kRate / 1000; j < (ms + 1) * kRate / 1000; ++j)
      x += s[2 * j] * s[2 * j] + s[2 * j + 1] * s[2 * j + 1];
    e.push_back(x);
  }
  return e;
}

struct Report {
  double rms = 0;
  int firstSound = -1;  // ms
  double grid = 0;      // -1..1: rises recurring at whole rows rather than half rows
  std::vector<double> envelope;
};

Report Look(const std::vector<float>& s, int skipMs) {
  Report r;
  const std::vector<double> e = Energy(s);
  for (size_t i = 0; i < e.size() && r.firstSound < 0; ++i)
    if (e[i] > 1e-3) r.firstSound = static_cast<int>(i);
  double sum = 0;
  size_t n = 0;
  for (size_t i = static_cast<size_t>(skipMs); i < e.size(); ++i, ++n) sum += e[i];
  r.rms = n ? std::sqrt(sum / (static_cast<double>(n) * kRate / 1000 * 2)) : 0;
  // rises of the energy over 16 ms, and how they correlate at row lags
  std::vector<double> rise;
  double window = 0, last = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    window += e[i] - (i >= 16 ? e[i - 16] : 0);
    if (i >= static_cast<size_t>(skipMs)) rise.push_back(std::max(0.0, window - last));
    last = window;
  }
  double mean = 0;
  for (double x : rise) mean += x;
  mean /= rise.empty() ? 1 : static_cast<double>(rise.size());
  auto lagSum = [&](int lag) {
    double x = 0;
    for (size_t i = 0; i + static_cast<size_t>(lag) < rise.size(); ++i)
      x += (rise[i] - mean) * (rise[i + static_cast<size_t>(lag)] - mean);
    return x;
  };
  double on = 0, off = 0;
  for (int k = 1; k <= 16; ++k)
    for (int d = -4; d <= 4; ++d) {
      on += lagSum(62 * k + d);
      off += lagSum(62 * k + 31 + d);
    }
  r.grid = (on - off) / (std::fabs(on) + std::fabs(off) + 1e-12);
  for (size_t i = static_cast<size_t>(skipMs); i + 10 <= e.size(); i += 10) {
    double x = 0;
    for (size_t j = i; j < i + 10; ++j) x += e[j];
    r.envelope.push_back(x);
  }
  return r;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = std::min(a.size(), b.size());
  if (n == 0) return 1;
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
  ma /= static_cast<double>(n);
  mb /= static_cast<double>(n);
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1;
}

// Onsets, in ms: where the energy of the signal's changes over the next
// 4 ms rises 6 dB or more above that of the 12 ms before, at least 30 ms
// apart and above a floor.
std::vector<double> Onsets(const std::vector<float>& s) {
  std::vector<double> e;
  const size_t frames = s.size() / 2;
  for (size_t ms = 0; (ms + 1) * kRate / 1000 < frames; ++ms) {
    double x = 0;
    for (size_t j = ms * kRate / 1000 + 1; j <= (ms + 1) * kRate / 1000; ++j) {
      const double d = double(s[2 * j] - s[2 * j - 2]) + double(s[2 * j + 1] - s[2 * j - 1]);
      x += d * d;
    }
    e.push_back(x);
  }
  double mean = 0;
  for (double x : e) mean += x;
  mean /= e.empty() ? 1 : double(e.size());
  std::vector<double> onsets;
  double lastAt = -1000;
  for (size_t i = 12; i + 4 < e.size(); ++i) {
    double before = 0, after = 0;
    for (size_t j = i - 12; j < i; ++j) before += e[j] / 12;
    for (size_t j = i; j < i + 4; ++j) after += e[j] / 4;
    if (after < 0.05 * mean || after < 4 * before || double(i) - lastAt < 30) continue;
    onsets.push_back(double(i));
    lastAt = double(i);
  }
  return onsets;
}

double Distance(double t, double row, double phase) {
  const double r = std::fmod(t - phase + 1000 * row, row);
  return std::min(r, row - r);
}

// The row grid that suits the onsets best, by their summed distance: the
// row's length in the driver's own milliseconds (near 62 ms: its clock may
// run apart from the game's) and the phase.
void FitGrid(const std::vector<double>& onsets, double& row, double& phase) {
  double best = 1e300;
  for (double r = 58.0; r <= 66.0; r += 0.02)
    for (double p = 0; p < r; p += 0.5) {
      double sum = 0;
      for (double t : onsets) sum += Distance(t, r, p);
      if (sum < best) best = sum, row = r, phase = p;
    }
}

struct Rows {
  double row = 0, median = 0, p90 = 0;  // ms
};

// Each onset's distance to the grid fitted to the onsets of the two seconds
// around it, so a driver whose clock wanders slowly is not held against the
// game; the fitted row's mean length.
Rows OnGrid(const std::vector<double>& onsets) {
  Rows out;
  std::vector<double> d;
  for (double t : onsets) {
    std::vector<double> near;
    for (double u : onsets)
      if (std::fabs(u - t) <= 1000) near.push_back(u);
    double row = 62, phase = 0;
    FitGrid(near, row, phase);
    d.push_back(Distance(t, row, phase));
    out.row += row / static_cast<double>(onsets.size());
  }
  if (d.empty()) return out;
  std::sort(d.begin(), d.end());
  out.median = d[d.size() / 2];
  out.p90 = d[d.size() * 9 / 10];
  return out;
}

int Rhythm(const char* file, long a, long b) {
  const auto song = ReadSpan(file, a, b);
  if (song.size() < 2 * kRate * 4) {
    std::fprintf(stderr, "FAIL: less than four seconds recorded after the key\n");
    return 1;
  }
  const Report r = Look(song, 600);
  std::vector<double> onsets;
  for (double t : Onsets(song))
    if (t >= 600) onsets.push_back(t);
  const Rows g = OnGrid(onsets);
  std::printf("%zu onsets; rows of %.2f ms, distances median %.1f ms, 90th percentile %.1f ms; grid score %.2f\n",
              onsets.size(), g.row, g.median, g.p90, r.grid);
  bool ok = onsets.size() >= 40 && g.p90 <= 10 && r.grid > 0.15;
  if (!ok) std::fprintf(stderr, "FAIL: the onsets do not keep to the 62 ms row grid\n");
  return ok ? 0 : 1;
}

// The largest magnitude from byte offset a to b, read in pieces.
float PeakOf(const char* file, long a, long b) {
  float peak = 0;
  for (long at = a; at < b; at += 8L * kRate) {
    for (float v : ReadSpan(file, at, std::min(b, at + 8L * kRate))) peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "rhythm") == 0) return Rhythm(argv[2], std::atol(argv[3]), std::atol(argv[4]));
  if (argc != 6) {
    std::fprintf(stderr, "usage: music_signal FILE A B C D | music_signal rhythm FILE A B\n");
    return 2;
  }
  const auto first = ReadSpan(argv[1], std::atol(argv[2]), std::atol(argv[3]));
  const auto second = ReadSpan(argv[1], std::atol(argv[3]), std::atol(argv[4]));
  if (first.size() < 2 * kRate * 4 || second.size() < 2 * kRate * 4) {
    std::fprintf(stderr, "FAIL: less than four seconds recorded after a key\n");
    return 1;
  }
  const Report m = Look(first, 600), n = Look(second, 600);
  const double alike = Correlation(m.envelope, n.envelope);
  const float peak = PeakOf(argv[1], std::atol(argv[2]), std::atol(argv[5]));
  std::printf("first song: rms %.1f dBFS, first sound %d ms after the key\n", 20 * std::log10(m.rms + 1e-12),
              m.firstSound);
  std::printf("second song: rms %.1f dBFS; envelopes correlate %.2f; peak up to the round's start %.3f\n",
              20 * std::log10(n.rms + 1e-12), alike, peak);
  bool ok = true;
  auto check = [&](bool good, const char* what) {
    if (!good) std::fprintf(stderr, "FAIL: %s\n", what);
    ok = ok && good;
  };
  check(m.rms > 0.02 && n.rms > 0.02, "a song is silent");
  check(m.rms > std::pow(10.0, -24.0 / 20), "the first song is quieter than -24 dBFS");
  check(m.firstSound >= 150, "the first song started sooner than 150 ms after its key");
  check(alike < 0.8, "the second key gave the same signal");
  check(peak < 32767.0f / 32768.0f, "a sample at full scale");
  return ok ? 0 : 1;
}

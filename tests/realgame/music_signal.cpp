// music_signal FILE A B C: checks what SDL's disk audio driver wrote (float
// stereo at 44100 Hz) between byte offsets A and B (after a song key) and B
// and C (after another): both sound, the first from about a quarter of a
// second after its key, their onsets recur on the 62 ms row grid, and they
// differ.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    for (size_t j = ms * kRate / 1000; j < (ms + 1) * kRate / 1000; ++j) x += s[2 * j] * s[2 * j] + s[2 * j + 1] * s[2 * j + 1];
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
    for (size_t i = 0; i + static_cast<size_t>(lag) < rise.size(); ++i) x += (rise[i] - mean) * (rise[i + static_cast<size_t>(lag)] - mean);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: music_signal FILE A B C\n");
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
  std::printf("first song: rms %.3f, first sound %d ms after the key, row grid %.2f\n", m.rms, m.firstSound, m.grid);
  std::printf("second song: rms %.3f, row grid %.2f; envelopes correlate %.2f\n", n.rms, n.grid, alike);
  bool ok = true;
  auto check = [&](bool good, const char* what) {
    if (!good) std::fprintf(stderr, "FAIL: %s\n", what);
    ok = ok && good;
  };
  check(m.rms > 0.02 && n.rms > 0.02, "a song is silent");
  check(m.firstSound >= 150 && m.firstSound < 1500, "the first song did not start about 250 ms after its key");
  check(m.grid > 0.15 && n.grid > 0.15, "the onsets do not recur on the 62 ms row grid");
  check(alike < 0.8, "the second key gave the same signal");
  return ok ? 0 : 1;
}

// The program's one seeded generator: 31-bit Park-Miller, multiplier 48271,
// stepped with Schrage's method so nothing overflows.
#include "platform/random.h"

#include <cstdint>

namespace {

constexpr std::int64_t kModulus = 2147483647;  // 2^31 - 1
constexpr std::int64_t kMul = 48271, kQ = 44488, kR = 3399;
constexpr int kDefaultState = 4660;

struct RandomState {
  std::int64_t state = kDefaultState;
} rng;

}  // namespace

void SeedRnd(int seed) {
  // The sign bit is dropped, so -1 becomes 2147483647. That value steps to 0, and 0 steps to
  // itself for ever, so both are replaced by the default state.
  std::int64_t s = static_cast<std::uint32_t>(seed) & 0x7FFFFFFFu;
  if (s == 0 || s == kModulus) s = kDefaultState;
  rng.state = s;
}

int RndSeed() { return static_cast<int>(rng.state); }

int RndStep() {
  std::int64_t s = rng.state;
  // Equals kMul * s modulo kModulus without forming the full product. State 4660 is below kQ, so
  // the next is simply 48271 * 4660 = 224942860.
  s = kMul * (s % kQ) - kR * (s / kQ);
  if (s < 0) s += kModulus;
  rng.state = s;
  return static_cast<int>(s);
}

double RndDouble() {
  std::uint32_t s1 = static_cast<std::uint32_t>(RndStep());
  std::uint32_t s2 = static_cast<std::uint32_t>(RndStep());
  // The first step gives the upper 27 bits and the second the lower 26, which fills a double's 53
  // bits and keeps the result below 1.
  return (static_cast<double>(s1 & 0x1FFFFFFCu) + static_cast<double>(s2 & 0x1FFFFFF8u) / 134217728.0) / 536870912.0;
}

double Rnd(double a, double b) {
  if (b < a) {
    double t = a;
    a = b;
    b = t;
  }
  return a + RndDouble() * (b - a);
}

int Rand(int a, int b) {
  double r = RndDouble();  // taken whatever the bounds
  std::int64_t lo = a, hi = b;
  if (hi <= lo) {
    lo = b;
    hi = a;
  }
  std::int64_t span = hi - lo + 1;
  // Both ends can come up: Rand(1, 6) has span 6, and r = 0.5 gives 1 + 3 = 4.
  return static_cast<int>(lo + static_cast<std::int64_t>(r * static_cast<double>(span)));
}

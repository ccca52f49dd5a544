// An independent model of the shared generator, written from its published
// formula, so layout tests do not lean on the code they check.
#pragma once
#include <cstdint>

struct ParkMiller {
  std::int32_t state = 4660;

  void Seed(std::int32_t s) {
    s &= 0x7FFFFFFF;
    if (s == 0 || s == 0x7FFFFFFF) s = 4660;
    state = s;
  }
  std::int32_t Step() {
    state = 48271 * (state % 44488) - 3399 * (state / 44488);
    if (state < 0) state += 0x7FFFFFFF;
    return state;
  }
  double Real() {
    const std::int32_t s1 = Step();
    const std::int32_t s2 = Step();
    return ((s1 & 0x1FFFFFFC) + (s2 & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
  }
  int Int(int a, int b) { return a + static_cast<int>(Real() * (b - a + 1)); }
  double Range(double a, double b) {
    if (b < a) {
      const double t = a;
      a = b;
      b = t;
    }
    return a + Real() * (b - a);
  }
};

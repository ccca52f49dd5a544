// What both benchmarks measure: CPU time of the process and of the calling
// thread, and the host's share of the machine's ticks.
#pragma once
#include <cstdio>
#include <ctime>

namespace bench {

inline double ClockMs(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
// All the process's threads (the software rasteriser's included).
inline double ProcessCpuMs() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }
inline double ThreadCpuMs() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }

// Ticks of all CPUs from /proc/stat: total and stolen by the hypervisor. On a
// shared virtual machine the stolen share says how far the wall-clock figures
// fall short of what the machine does alone.
struct CpuTicks {
  unsigned long long total = 0, steal = 0;
};
inline CpuTicks ReadCpuTicks() {
  CpuTicks t;
  std::FILE* f = std::fopen("/proc/stat", "r");
  if (!f) return t;
  unsigned long long v[8] = {};
  if (std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                  &v[7]) == 8) {
    for (unsigned long long x : v) t.total += x;
    t.steal = v[7];
  }
  std::fclose(f);
  return t;
}
// Stolen share between two readings, in percent.
inline double StealShare(const CpuTicks& a, const CpuTicks& b) {
  const unsigned long long total = b.total - a.total;
  return total ? 100.0 * static_cast<double>(b.steal - a.steal) / static_cast<double>(total) : 0;
}

}  // namespace bench

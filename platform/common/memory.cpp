// Memory statistics for the diagnostics overlay, from glibc's allocator.
#include "platform/memory.h"

#include <malloc.h>

#include <climits>
#include <cstddef>

namespace {

int ClampInt(std::size_t v) { return v > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(v); }

// What the allocator holds from the system (heap plus mapped blocks).
std::size_t HeldBytes() {
  struct mallinfo2 mi = mallinfo2();
  return mi.arena + mi.hblkhd;
}

// Trimming and the allocator statistics both walk the heap (about a
// millisecond on a fragmented one); the per-frame service asks every other
// frame, so only every 64th call really trims.
constexpr int kTrimEvery = 64;

struct MemoryState {
  int calls = 0;
} mem;

}  // namespace

void GCSetMode(int mode) { (void)mode; }  // ownership is explicit; nothing to switch

int GCCollect() {
  if (mem.calls++ % kTrimEvery != 0) return 0;
  std::size_t before = HeldBytes();
  malloc_trim(0);
  std::size_t after = HeldBytes();
  return before > after ? ClampInt(before - after) : 0;
}

int GCMemAlloced() {
  struct mallinfo2 mi = mallinfo2();
  return ClampInt(mi.uordblks + mi.hblkhd);
}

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
}  // namespace

void GCSetMode(int mode) { (void)mode; }  // ownership is explicit; nothing to switch

int GCCollect() {
  std::size_t before = HeldBytes();
  malloc_trim(0);
  std::size_t after = HeldBytes();
  return before > after ? ClampInt(before - after) : 0;
}

int GCMemAlloced() { return ClampInt(mallinfo2().uordblks + mallinfo2().hblkhd); }

// Badge bits: badge n is bit n-1 of a badge-bit integer.
#include "framework/tables.h"
#include "records/records.h"

int GetFlag(int flags, int n) {
  if (n < 1 || n > 30) return 0;
  return (static_cast<unsigned>(flags) >> (n - 1)) & 1u;
}

int SetFlag(int flags, int n, int v) {
  int mask = 0x3FFFFFFF;
  if (n < 1 || n > 30) return flags & mask;
  int bit = 1 << (n - 1);
  return (flags & (mask - bit)) + (v ? bit : 0);
}

int GiveBadge(int n) {
  if (n < 1 || n >= static_cast<int>(BadgeT.size())) return 0;
  Mybadges = SetFlag(Mybadges, n, 1);
  return 0;
}

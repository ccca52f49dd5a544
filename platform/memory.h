// Memory statistics for the diagnostics overlay.
#pragma once

enum { GC_AUTOMATIC = 1, GC_MANUAL = 2 };
void GCSetMode(int mode);
// The clean-up step; returns the bytes it released.
int GCCollect();
// Bytes in use by the process.
int GCMemAlloced();

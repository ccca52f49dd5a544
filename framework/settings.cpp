// The changes another layer makes to the shell's settings.
#include "framework/settings.h"

#include <algorithm>
#include <cstddef>

void SetOption(int slot, int value) {
  // The range is tested while slot is still signed, because the cast would turn a negative one
  // into a huge index.
  if (slot < 0 || slot >= static_cast<int>(Options.size())) return;
  Options[static_cast<std::size_t>(slot)] = value;
}

void SetVolume(int kind, int value) {
  // kind doubles as the Options slot, so this test keeps a volume change from overwriting another
  // setting.
  if (kind != OPT_MASTER_VOLUME && kind != OPT_EFFECTS_VOLUME && kind != OPT_MUSIC_VOLUME) return;
  Options[static_cast<std::size_t>(kind)] = value;
}

void ChooseDisplayMode(int slot) {
  // Slot 0 holds no size, so 2500 entries give at most 2499 choices, whatever MostResses says.
  const int count = std::min(MostResses, static_cast<int>(ResolutionW.size()) - 1);
  if (slot < 1 || slot > count) return;
  Options[OPT_MODE_INDEX] = slot;
  Options[OPT_WIDTH] = ResolutionW[static_cast<std::size_t>(slot)];
  Options[OPT_HEIGHT] = ResolutionH[static_cast<std::size_t>(slot)];
}

void BindControl(int slot, int code) {
  if (slot < 0 || slot >= static_cast<int>(KeyV.size())) return;
  KeyV[static_cast<std::size_t>(slot)] = code;
}

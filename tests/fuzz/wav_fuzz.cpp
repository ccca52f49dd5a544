// A WAV sound file.
#include "platform/common/wavio.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzz::Scratch() + "sound.wav";
  fuzz::Put(path, data, size);
  DecodedSound snd;
  if (!DecodeWAVFile(path, snd)) return 0;
  // The channel bounds come first, so the remainder never divides by zero.
  if (snd.channels < 1 || snd.channels > 2 || snd.samples.size() % static_cast<std::size_t>(snd.channels) != 0)
    std::abort();
  // NaN fails both comparisons, so the negated form catches it.
  for (float v : snd.samples)
    if (!(v >= -1.0f && v <= 1.0f)) std::abort();
  return 0;
}

// A font file. Its last byte picks the pixel size (6..69) and, by its top
// bit, smoothed or monochrome glyphs; fonts ignore bytes past their tables.
#include "platform/common/fontface.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = fuzz::Scratch() + "font.ttf";
  fuzz::Put(path, data, size);
  const int pick = data[size - 1];
  const int pixels = 6 + (pick & 0x3F);
  auto face = LoadFontFace(path, pixels, (pick & 0x80) == 0);
  if (!face) return 0;
  for (const GlyphBitmap& g : face->glyphs) {
    if (g.coverage.size() != static_cast<std::size_t>(g.width) * g.height) std::abort();
    if (g.width > 4 * pixels + 8 || g.height > 4 * pixels + 8) std::abort();
  }
  return 0;
}

// Small TrueType fonts made on the spot: a box outline for every printable
// ASCII character and, when asked, one strike of embedded bitmaps.
#pragma once
#include <string>

namespace support {

struct FontSpec {
  int unitsPerEm = 1000;
  // Embedded bitmaps: the strike's size (0 none), bits a pixel (1, 2, 4, 8)
  // and the size of every glyph's bitmap. Pixel (x, y) holds (x + y) modulo
  // the number of levels.
  int strikePpem = 0;
  int bitDepth = 1;
  int bitmapWidth = 7, bitmapHeight = 9;
  // When set, this character's outline spans 32000 units each way.
  char hugeChar = 0;

  int levels() const { return 1 << bitDepth; }
};

std::string BuildFont(const FontSpec& spec);

// The grey level (0..levels-1) the strike stores at (x, y).
inline int StrikeLevel(const FontSpec& spec, int x, int y) { return (x + y) % spec.levels(); }

}  // namespace support

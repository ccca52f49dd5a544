// Glyph rasterising and metrics shared by both backends (FreeType). Characters
// are bytes 0..255 mapped to the same Unicode code points.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GlyphBitmap {
  bool present = false;  // the font has a glyph for this character
  int width = 0, height = 0;
  int left = 0, top = 0;               // offset of the bitmap from the pen, top relative to the line top
  float advance = 0;                   // pen advance in pixels
  std::vector<std::uint8_t> coverage;  // width*height, 0..255
};

struct FontFace {
  int pixelSize = 0;
  int lineHeight = 0;  // TextHeight
  GlyphBitmap glyphs[256];
};

// Rasterises all 256 characters; nullptr when the file is missing or unreadable.
std::unique_ptr<FontFace> LoadFontFace(const std::string& path, int pixelSize, bool smooth);
// The built-in fallback font (used for font handle 0), always available.
const FontFace& BuiltinFontFace();
// Width as TextWidth defines it: advances of present glyphs, truncated after each add.
int FontTextWidth(const FontFace& face, const std::string& text);

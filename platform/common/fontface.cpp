// TrueType glyphs through FreeType: bytes 0..255 are rasterised once at load,
// as the same Unicode code points.
#include "fontface.h"

#include "platform/files.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace {

struct FreeTypeLib {
  FT_Library lib = nullptr;
  bool tried = false;
} ft;

FT_Library Library() {
  if (!ft.tried) {
    ft.tried = true;
    if (FT_Init_FreeType(&ft.lib) != 0) ft.lib = nullptr;
  }
  return ft.lib;
}

constexpr int kMaxPixelSize = 1024;
constexpr long long kMaxFontBytes = 64LL << 20;

// A face that opens but draws no printable ASCII (a file cut short keeps its
// tables and loses its outlines) is no use: the caller falls back.
bool DrawsPrintableAscii(const FontFace& f) {
  for (int c = 33; c <= 126; ++c)
    if (!f.glyphs[c].present || f.glyphs[c].coverage.empty()) return false;
  return f.glyphs[32].present;
}

void CopyBitmap(const FT_Bitmap& bm, GlyphBitmap& g) {
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      std::uint8_t v;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays > 1 && bm.num_grays != 256) {
        v = static_cast<std::uint8_t>(row[x] * 255 / (bm.num_grays - 1));
      } else {
        v = row[x];
      }
      g.coverage[static_cast<size_t>(y) * g.width + x] = v;
    }
  }
}

}  // namespace

namespace {

std::unique_ptr<FontFace> Rasterise(const std::string& path, int pixelSize, bool smooth) {
  FT_Library lib = Library();
  if (!lib || path.empty() || pixelSize <= 0 || pixelSize > kMaxPixelSize) return nullptr;
  // Read whole first: only a regular file, never a pipe that would block.
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, kMaxFontBytes) || bytes.empty()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);

  auto out = std::make_unique<FontFace>();
  out->pixelSize = pixelSize;
  const FT_Size_Metrics& m = face->size->metrics;
  // 26.6 fixed point; the line box runs from the ascender to the descender.
  long ascender = m.ascender, descender = m.descender;
  if (ascender <= descender) {
    ascender = static_cast<long>(pixelSize) * 64 * 4 / 5;
    descender = -static_cast<long>(pixelSize) * 64 / 5;
  }
  out->lineHeight = static_cast<int>((ascender - descender + 63) / 64);
  const int baseline = static_cast<int>((ascender + 32) / 64);

  const FT_Int32 loadFlags = FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
  for (int c = 0; c < 256; ++c) {
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    if (index == 0) continue;
    if (FT_Load_Glyph(face, index, loadFlags) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    GlyphBitmap& g = out->glyphs[c];
    g.present = true;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = baseline - slot->bitmap_top;
    if (slot->bitmap.buffer && slot->bitmap.width > 0 && slot->bitmap.rows > 0) CopyBitmap(slot->bitmap, g);
  }
  FT_Done_Face(face);
  if (!DrawsPrintableAscii(*out)) return nullptr;
  return out;
}

}  // namespace

std::unique_ptr<FontFace> LoadFontFace(const std::string& path, int pixelSize, bool smooth) {
  auto face = Rasterise(path, pixelSize, smooth);
  if (!face && pixelSize > 0 && pixelSize <= kMaxPixelSize) ReportUnloadable(path, "a font that draws text");
  return face;
}

int FontTextWidth(const FontFace& face, const std::string& text) {
  float w = 0;
  for (unsigned char c : text) {
    const GlyphBitmap& g = face.glyphs[c];
    if (g.present) w = std::trunc(w + g.advance);
  }
  return static_cast<int>(w);
}

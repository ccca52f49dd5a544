// TrueType glyphs through FreeType: bytes 0..255 are rasterised once at load,
// as the same Unicode code points.
#include "fontface.h"

#include "platform/files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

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

// Any pixel mode (1, 2, 4 or 8 bits, colour) through FreeType's own
// conversion to one byte a pixel, its grey levels spread over 0..255.
bool CopyBitmap(FT_Library lib, const FT_Bitmap& bm, GlyphBitmap& g) {
  FT_Bitmap gray;
  FT_Bitmap_Init(&gray);
  if (FT_Bitmap_Convert(lib, &bm, &gray, 1) != 0 || !gray.buffer) {
    FT_Bitmap_Done(lib, &gray);
    return false;
  }
  const int levels = gray.num_grays;
  const unsigned stride = static_cast<unsigned>(gray.pitch < 0 ? -gray.pitch : gray.pitch);
  g.width = static_cast<int>(gray.width);
  g.height = static_cast<int>(gray.rows);
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    // A negative pitch stores the bottom row first.
    const int stored = gray.pitch < 0 ? g.height - 1 - y : y;
    const unsigned char* row = gray.buffer + static_cast<size_t>(stored) * stride;
    for (int x = 0; x < g.width; ++x) {
      const int v = (levels > 1 && levels < 256) ? row[x] * 255 / (levels - 1) : row[x];
      g.coverage[static_cast<size_t>(y) * g.width + x] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
  FT_Bitmap_Done(lib, &gray);
  return true;
}

// A glyph of a text font stays within a few ems of its pen; a bitmap of more
// than four ems a side (a few pixels more for hinting) is refused unmade.
bool SpanFits(long pixels, int pixelSize) { return pixels >= 0 && pixels <= 4L * pixelSize + 8; }

bool GlyphFits(FT_GlyphSlot slot, int pixelSize) {
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // 26.6 fixed point, out to whole pixels.
    const long w = ((box.xMax + 63) & -64L) / 64 - (box.xMin & -64L) / 64;
    const long h = ((box.yMax + 63) & -64L) / 64 - (box.yMin & -64L) / 64;
    return SpanFits(w, pixelSize) && SpanFits(h, pixelSize);
  }
  if (slot->format == FT_GLYPH_FORMAT_BITMAP)
    return SpanFits(static_cast<long>(slot->bitmap.width), pixelSize) &&
           SpanFits(static_cast<long>(slot->bitmap.rows), pixelSize);
  return false;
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

  const FT_Int32 loadFlags = smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  const FT_Render_Mode renderMode = smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  for (int c = 0; c < 256; ++c) {
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    if (index == 0) continue;
    if (FT_Load_Glyph(face, index, loadFlags) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    // Measured before it is drawn: a huge outline would cost its whole bitmap.
    if (!GlyphFits(slot, pixelSize)) continue;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, renderMode) != 0) continue;
    GlyphBitmap& g = out->glyphs[c];
    if (slot->bitmap.buffer && slot->bitmap.width > 0 && slot->bitmap.rows > 0 && !CopyBitmap(lib, slot->bitmap, g))
      continue;
    g.present = true;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = baseline - slot->bitmap_top;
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

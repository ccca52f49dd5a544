// Image fonts: FreeType glyphs placed in the shared atlas, drawn as quads.
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/common/fontface.h"
#include "platform/common/loadcache.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_state.h"

namespace gfx {
namespace {

struct FontData {
  std::unique_ptr<FontFace> owned;  // metrics only
  const FontFace* face = nullptr;
  bool smooth = true;
  // The glyphs go into the atlas at the font's first draw: many of the fonts
  // the loaders ask for are never drawn. Their pixels are rasterised again then.
  bool placed = false;
  std::string path;
  int pixelSize = 0;
  std::array<AtlasRect, 256> glyphs{};
};

struct Fonts {
  std::vector<FontData> list;  // handle = index + 1
  FontData builtin;
  // One face per file, pixel size and style: the display-mode set-up asks
  // for the same fonts again, and fonts stay usable after their display closed.
  LoadCache loaded;
};
Fonts fonts;

// Places the glyphs of pixels that match the font's metrics.
void PlaceGlyphs(FontData& f, const FontFace& pixels) {
  for (int c = 0; c < 256; ++c) {
    const GlyphBitmap& g = pixels.glyphs[c];
    const GlyphBitmap& m = f.face->glyphs[c];
    if (!g.present || g.width <= 0 || g.height <= 0 || g.width != m.width || g.height != m.height ||
        g.coverage.size() < static_cast<std::size_t>(g.width) * g.height)
      continue;
    f.glyphs[static_cast<std::size_t>(c)] = AtlasAlloc(g.width, g.height, f.smooth, true);
    AtlasWrite(f.glyphs[static_cast<std::size_t>(c)], g.coverage.data());
  }
}

FontData& Current() {
  if (draw.font > 0 && draw.font <= static_cast<int>(fonts.list.size()))
    return fonts.list[static_cast<std::size_t>(draw.font) - 1];
  if (!fonts.builtin.face) fonts.builtin.face = &BuiltinFontFace();
  return fonts.builtin;
}

FontData& CurrentPlaced() {
  FontData& f = Current();
  if (!f.placed) {
    f.placed = true;
    if (!f.owned) {
      PlaceGlyphs(f, *f.face);
    } else if (std::unique_ptr<FontFace> pixels = LoadFontFace(f.path, f.pixelSize, f.smooth)) {
      PlaceGlyphs(f, *pixels);
    }
  }
  return f;
}

}  // namespace
}  // namespace gfx

int LoadImageFont(const std::string& path, int pixelSize, int style) {
  if (pixelSize <= 0 || pixelSize > 1024) return 0;
  const bool smooth = (style & SMOOTHFONT) != 0;
  if (!gfx::fonts.loaded.Stamp(path, std::to_string(pixelSize) + (smooth ? " smooth" : ""))) return 0;
  if (int cached = gfx::fonts.loaded.Find()) return cached;
  std::unique_ptr<FontFace> face = LoadFontFace(path, pixelSize, smooth);
  if (!face) return 0;
  gfx::FontData f;
  f.face = face.get();
  f.smooth = smooth;
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  f.path = ec ? path : abs.string();  // the current folder may change before the first draw
  f.pixelSize = pixelSize;
  for (GlyphBitmap& g : face->glyphs) std::vector<std::uint8_t>().swap(g.coverage);
  f.owned = std::move(face);
  gfx::fonts.list.push_back(std::move(f));
  const int handle = static_cast<int>(gfx::fonts.list.size());
  gfx::fonts.loaded.Remember(handle);
  return handle;
}

void SetImageFont(int font) {
  gfx::draw.font = (font > 0 && font <= static_cast<int>(gfx::fonts.list.size())) ? font : 0;
}

int GetImageFont() { return gfx::draw.font; }

int TextWidth(const std::string& text) { return FontTextWidth(*gfx::Current().face, text); }

int TextHeight(const std::string&) { return gfx::Current().face->lineHeight; }

void DrawText(const std::string& text, float x, float y) {
  const gfx::FontData& f = gfx::CurrentPlaced();
  // The pen moves in whole units, as TextWidth counts them.
  float pen = 0;
  for (unsigned char c : text) {
    const GlyphBitmap& g = f.face->glyphs[c];
    if (!g.present) continue;
    const gfx::AtlasRect& r = f.glyphs[c];
    if (r.page >= 0) {
      gfx::Instance* q = gfx::RendererPush(r.page, gfx::draw.blend);
      if (!q) return;
      q->x = x;
      q->y = y;
      std::memcpy(q->m, gfx::draw.m, sizeof q->m);
      q->lx = pen + static_cast<float>(g.left);
      q->ly = static_cast<float>(g.top);
      q->lw = static_cast<float>(r.w);
      q->lh = static_cast<float>(r.h);
      q->u0 = static_cast<std::uint16_t>(r.x);
      q->v0 = static_cast<std::uint16_t>(r.y);
      q->u1 = static_cast<std::uint16_t>(r.x + r.w);
      q->v1 = static_cast<std::uint16_t>(r.y + r.h);
      q->rgba = gfx::draw.rgba;
    }
    pen = std::trunc(pen + g.advance);
  }
}

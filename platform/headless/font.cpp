// Fonts really rasterised through FreeType, so text measures are true.
#include <map>
#include <memory>
#include <string>

#include "fontface.h"
#include "internal.h"
#include "loadcache.h"
#include "platform/font.h"

namespace {

// Keeps loaded faces under int handles and measures text with the selected one, or with the
// built-in face when none is selected. LoadImageFont asks the cache before it rasterises a file,
// and a load does not change the selection.
struct FontArea {
  std::map<int, std::unique_ptr<FontFace>> fonts;
  LoadCache loaded;  // one face per file, pixel size and style, as the real backend
  int nextHandle = 1;
  int current = 0;
} fnt;

const FontFace& Current() {
  auto it = fnt.fonts.find(fnt.current);
  return it == fnt.fonts.end() ? BuiltinFontFace() : *it->second;
}

}  // namespace

namespace headless::detail {
void ResetFonts() { fnt = FontArea{}; }
}  // namespace headless::detail

int LoadImageFont(const std::string& path, int pixelSize, int style) {
  const bool smooth = (style & SMOOTHFONT) != 0;
  // Of the style only smoothness enters the key, so bold and plain requests at one size share a
  // handle.
  if (!fnt.loaded.Stamp(path, std::to_string(pixelSize) + (smooth ? " smooth" : ""))) return 0;
  if (int cached = fnt.loaded.Find()) return cached;
  auto face = LoadFontFace(path, pixelSize, smooth);
  if (!face || fnt.nextHandle == 2147483647) return 0;
  int h = fnt.nextHandle++;
  fnt.fonts[h] = std::move(face);
  fnt.loaded.Remember(h);
  return h;
}

// An unknown handle is stored as 0, so GetImageFont and the draw records report 0 too.
void SetImageFont(int font) { fnt.current = fnt.fonts.count(font) ? font : 0; }
int GetImageFont() { return fnt.current; }
int TextWidth(const std::string& text) { return FontTextWidth(Current(), text); }
int TextHeight(const std::string& text) {
  (void)text;
  return Current().lineHeight;
}

namespace headless {
int LiveFonts() { return static_cast<int>(fnt.fonts.size()); }
}  // namespace headless

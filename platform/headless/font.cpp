// Fonts really rasterised through FreeType, so text measures are true.
#include <map>
#include <memory>

#include "fontface.h"
#include "internal.h"
#include "platform/font.h"

namespace {

struct FontArea {
  std::map<int, std::unique_ptr<FontFace>> fonts;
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
  auto face = LoadFontFace(path, pixelSize, (style & SMOOTHFONT) != 0);
  if (!face || fnt.nextHandle == 2147483647) return 0;
  int h = fnt.nextHandle++;
  fnt.fonts[h] = std::move(face);
  return h;
}

void SetImageFont(int font) { fnt.current = fnt.fonts.count(font) ? font : 0; }
int GetImageFont() { return fnt.current; }
int TextWidth(const std::string& text) { return FontTextWidth(Current(), text); }
int TextHeight(const std::string& text) {
  (void)text;
  return Current().lineHeight;
}

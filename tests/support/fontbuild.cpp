#include "support/fontbuild.h"

#include <cstdint>
#include <map>

namespace support {
namespace {

// Big-endian table bytes.
struct Out {
  std::string b;
  void U8(int v) { b.push_back(static_cast<char>(v & 0xFF)); }
  void U16(int v) {
    U8(v >> 8);
    U8(v);
  }
  void U32(std::uint32_t v) {
    U16(static_cast<int>(v >> 16));
    U16(static_cast<int>(v & 0xFFFF));
  }
};

constexpr int kFirstChar = 32, kLastChar = 126;
constexpr int kGlyphs = kLastChar - kFirstChar + 2;  // .notdef, then one per character

std::string Head(int upem) {
  Out o;
  o.U32(0x00010000);
  o.U32(0x00010000);
  o.U32(0);           // checksum adjustment
  o.U32(0x5F0F3CF5);  // magic
  o.U16(0x000B);
  o.U16(upem);
  for (int i = 0; i < 4; ++i) o.U32(0);  // created, modified
  o.U16(0);
  o.U16(0);
  o.U16(upem);
  o.U16(upem);
  o.U16(0);  // mac style
  o.U16(8);  // lowest readable size
  o.U16(2);
  o.U16(0);  // short loca
  o.U16(0);
  return o.b;
}

std::string Hhea(int upem) {
  Out o;
  o.U32(0x00010000);
  o.U16(upem * 4 / 5);
  o.U16(-upem / 5);
  o.U16(0);
  o.U16(upem);
  for (int i = 0; i < 3; ++i) o.U16(0);
  o.U16(1);  // caret rise
  for (int i = 0; i < 6; ++i) o.U16(0);
  o.U16(0);  // metric data format
  o.U16(kGlyphs);
  return o.b;
}

std::string Maxp() {
  Out o;
  o.U32(0x00010000);
  o.U16(kGlyphs);
  o.U16(4);  // points
  o.U16(1);  // contours
  o.U16(0);
  o.U16(0);
  o.U16(2);  // zones
  for (int i = 0; i < 8; ++i) o.U16(0);
  return o.b;
}

std::string Hmtx(int upem) {
  Out o;
  for (int g = 0; g < kGlyphs; ++g) {
    o.U16(upem * 3 / 5);
    o.U16(upem / 10);
  }
  return o.b;
}

std::string Cmap() {
  Out o;
  o.U16(0);
  o.U16(1);
  o.U16(3);  // Windows, Unicode BMP
  o.U16(1);
  o.U32(12);
  // Format 4: one segment of characters, then the closing one.
  o.U16(4);
  o.U16(16 + 2 * 8);
  o.U16(0);
  o.U16(4);  // two segments
  o.U16(4);
  o.U16(1);
  o.U16(0);
  o.U16(kLastChar);
  o.U16(0xFFFF);
  o.U16(0);
  o.U16(kFirstChar);
  o.U16(0xFFFF);
  o.U16(1 - kFirstChar);
  o.U16(1);
  o.U16(0);
  o.U16(0);
  return o.b;
}

// Glyph 1 (space) and .notdef are empty; every other one is a box.
void Glyphs(const FontSpec& spec, std::string& glyf, std::string& loca) {
  Out g, l;
  const int upem = spec.unitsPerEm;
  for (int i = 0; i < kGlyphs; ++i) {
    l.U16(static_cast<int>(g.b.size() / 2));
    if (i < 2) continue;
    int x0 = upem / 10, x1 = upem / 2, y0 = 0, y1 = upem * 7 / 10;
    if (spec.hugeChar && i == spec.hugeChar - kFirstChar + 1) {
      x0 = y0 = 0;
      x1 = y1 = 32000;
    }
    g.U16(1);
    g.U16(x0);
    g.U16(y0);
    g.U16(x1);
    g.U16(y1);
    g.U16(3);                                // last point of the contour
    g.U16(0);                                // no instructions
    for (int p = 0; p < 4; ++p) g.U8(0x01);  // on the curve, 16-bit deltas
    for (int d : {x0, 0, x1 - x0, 0}) g.U16(d);
    for (int d : {y0, y1 - y0, 0, y0 - y1}) g.U16(d);
  }
  l.U16(static_cast<int>(g.b.size() / 2));
  glyf = g.b;
  loca = l.b;
}

// One strike covering glyphs 1..kGlyphs-1: index format 1, image format 1
// (small metrics, rows padded to whole bytes).
void Strike(const FontSpec& spec, std::string& eblc, std::string& ebdt) {
  const int w = spec.bitmapWidth, h = spec.bitmapHeight, depth = spec.bitDepth;
  const int pitch = (w * depth + 7) / 8;
  Out d;
  d.U32(0x00020000);
  std::string image;
  {
    Out img;
    img.U8(h);
    img.U8(w);
    img.U8(0);      // bearing x
    img.U8(h);      // bearing y: the top sits h above the baseline
    img.U8(w + 1);  // advance
    for (int y = 0; y < h; ++y) {
      std::string row(static_cast<size_t>(pitch), '\0');
      for (int x = 0; x < w; ++x) {
        const int bit = x * depth;
        const int shift = 8 - depth - bit % 8;
        row[static_cast<size_t>(bit / 8)] =
            static_cast<char>(row[static_cast<size_t>(bit / 8)] | (StrikeLevel(spec, x, y) << shift));
      }
      img.b += row;
    }
    image = img.b;
  }
  const int first = 1, last = kGlyphs - 1;
  for (int g = first; g <= last; ++g) d.b += image;

  Out e;
  e.U32(0x00020000);
  e.U32(1);
  const int arrayOffset = 8 + 48;
  const int subtableBytes = 8 + 4 * (last - first + 2);
  e.U32(arrayOffset);
  e.U32(8 + subtableBytes);
  e.U32(1);  // one index subtable
  e.U32(0);
  // horizontal line metrics, then vertical
  for (int m = 0; m < 2; ++m) {
    e.U8(h + 1);
    e.U8(-2);
    e.U8(w + 1);
    e.U8(1);
    e.U8(0);
    for (int i = 0; i < 7; ++i) e.U8(0);
  }
  e.U16(first);
  e.U16(last);
  e.U8(spec.strikePpem);
  e.U8(spec.strikePpem);
  e.U8(depth);
  e.U8(1);  // horizontal
  // index subtable array
  e.U16(first);
  e.U16(last);
  e.U32(8);
  // index subtable: format 1, image format 1, images from byte 4 of EBDT
  e.U16(1);
  e.U16(1);
  e.U32(4);
  for (int g = first; g <= last + 1; ++g) e.U32(static_cast<std::uint32_t>((g - first) * image.size()));
  eblc = e.b;
  ebdt = d.b;
}

}  // namespace

std::string BuildFont(const FontSpec& spec) {
  std::map<std::string, std::string> tables;  // sorted by tag, as the directory wants
  tables["head"] = Head(spec.unitsPerEm);
  tables["hhea"] = Hhea(spec.unitsPerEm);
  tables["maxp"] = Maxp();
  tables["hmtx"] = Hmtx(spec.unitsPerEm);
  tables["cmap"] = Cmap();
  Glyphs(spec, tables["glyf"], tables["loca"]);
  if (spec.strikePpem > 0) Strike(spec, tables["EBLC"], tables["EBDT"]);

  Out o;
  const int n = static_cast<int>(tables.size());
  int pow2 = 1, log2 = 0;
  while (pow2 * 2 <= n) {
    pow2 *= 2;
    ++log2;
  }
  o.U32(0x00010000);
  o.U16(n);
  o.U16(pow2 * 16);
  o.U16(log2);
  o.U16(n * 16 - pow2 * 16);
  std::uint32_t offset = 12 + 16 * n;
  std::string body;
  for (const auto& [tag, bytes] : tables) {
    o.b += tag;
    o.U32(0);  // checksum: FreeType does not check it
    o.U32(offset);
    o.U32(static_cast<std::uint32_t>(bytes.size()));
    std::string padded = bytes;
    padded.resize((padded.size() + 3) / 4 * 4, '\0');
    body += padded;
    offset += static_cast<std::uint32_t>(padded.size());
  }
  return o.b + body;
}

}  // namespace support

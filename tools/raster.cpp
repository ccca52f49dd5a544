/*
 * Draws antialiased pictures in floating point and saves them as PNG. Shapes are functions giving
 * a signed distance in pixels, negative inside, and can be combined before Rasterise samples them
 * into a Mask of coverage. Masks, including those RenderText makes from a font, can be blurred,
 * shifted or merged, and are then painted into an Image through Compose. Image pixels hold
 * premultiplied RGBA from the top row down, whereas paints give straight colour; WritePNG divides
 * the alpha out again at the end.
 */
#include "raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

namespace gen {

// t is not clamped here, so values outside 0 to 1 run past the end colours; LinearY and Radial
// clamp it first.
RGBA Mix(RGBA a, RGBA b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
RGBA Grey(float v, float a) { return {v, v, v, a}; }
// Only the low 24 bits count, as red, green and blue; opacity comes from a alone.
RGBA Hex(unsigned rgb, float a) {
  return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}

SDF Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// hw is half the band's width: the ring covers radii from r - hw to r + hw.
SDF Ring(float cx, float cy, float r, float hw) {
  return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - hw; };
}
// hw and hh are half sizes that include the rounding, so rad should not exceed either. For half
// sizes 180 and 66 with rad 28, a point 180 to the right of the centre gives qx 28 and qy -38,
// hence 28 + 0 - 28 = 0: exactly on the edge.
SDF RoundBox(float cx, float cy, float hw, float hh, float rad) {
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hw + rad, qy = std::fabs(y - cy) - hh + rad;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - rad;
  };
}
SDF Capsule(V2 a, V2 b, float r) {
  return [=](float x, float y) {
    V2 p{x, y};
    V2 pa = p - a, ba = b - a;
    float dd = Dot(ba, ba);
    // Position of the nearest point on the segment, from 0 at a to 1 at b. If both ends coincide
    // it is 0 and the shape becomes a circle.
    float t = dd > 0 ? std::clamp(Dot(pa, ba) / dd, 0.f, 1.f) : 0.f;
    return Len(pa - ba * t) - r;
  };
}
// Needs at least one vertex, and neighbouring vertices must differ, because each edge is divided
// by its squared length. The vertices are moved into the returned function, which owns them.
SDF Polygon(std::vector<V2> v) {
  return [v = std::move(v)](float x, float y) {
    V2 p{x, y};
    size_t n = v.size();
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    // j trails i and starts at the last vertex, so the closing edge is covered too. Squared
    // distances are compared, leaving a single square root for the end.
    for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
      V2 e = v[j] - v[i], w = p - v[i];
      float t = std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
      V2 b = w - e * t;
      d = std::min(d, Dot(b, b));
      // Each edge crossed by a horizontal ray from the point flips the sign, so an odd count means
      // inside, for either winding order. Pairing >= with < counts a vertex shared by two edges
      // only once.
      const bool c1 = p.y >= v[i].y;
      const bool c2 = p.y < v[j].y;
      const bool c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
SDF Union(SDF a, SDF b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Inside means inside a and outside b. Like the other combinations, it holds its own copies of the
// operands, so they may go out of scope.
SDF Subtract(SDF a, SDF b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
SDF Intersect(SDF a, SDF b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// A positive amount grows the shape and a negative one shrinks it. Subtracting Offset(s, -3) from
// s leaves a rim 3 pixels wide inside the edge.
SDF Offset(SDF a, float by) {
  return [=](float x, float y) { return a(x, y) - by; };
}

// Degrees clockwise from straight up, with y pointing down: right is 90, left is 270.
static float AngleOf(float dx, float dy) {
  float a = std::atan2(dx, -dy) * 180.f / kPi;
  return a < 0 ? a + 360.f : a;
}

// The sweep runs clockwise from one angle to the other, and to must not be less than from. From
// -30 to 30 gives f = 330 and span = 60; a point at 10 degrees wraps to 40, which is within the
// span.
SDF ArcBand(float cx, float cy, float r, float hw, float from, float to) {
  auto wrap = [](float a) {
    a = std::fmod(a, 360.f);
    return a < 0 ? a + 360.f : a;
  };
  float f = wrap(from), span = to - from;
  float fr = from * kPi / 180.f, tr = to * kPi / 180.f;
  V2 ea{cx + r * std::sin(fr), cy - r * std::cos(fr)};
  V2 eb{cx + r * std::sin(tr), cy - r * std::cos(tr)};
  return [=](float x, float y) {
    float a = wrap(AngleOf(x - cx, y - cy) - f);
    if (a <= span) return std::fabs(std::hypot(x - cx, y - cy) - r) - hw;
    // Beyond the sweep, the distance to the nearer end point less hw gives the band round caps.
    float da = std::hypot(x - ea.x, y - ea.y), db = std::hypot(x - eb.x, y - eb.y);
    return std::min(da, db) - hw;
  };
}

// Outer and inner vertices alternate, starting with an outer one at the top when rot is 0. Four
// points make eight vertices 45 degrees apart; n must be at least 1.
SDF StarShape(float cx, float cy, float ro, float ri, int n, float rot) {
  std::vector<V2> pts;
  for (int i = 0; i < 2 * n; i++) {
    float a = (rot + 180.f * float(i) / float(n)) * kPi / 180.f;
    float r = (i % 2 == 0) ? ro : ri;
    pts.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
  }
  return Polygon(pts);
}

Mask Rasterise(int w, int h, const SDF& shape, int ss) {
  Mask m(w, h);
  float inv = 1.f / float(ss);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float acc = 0;
      for (int sy = 0; sy < ss; sy++)
        for (int sx = 0; sx < ss; sx++) {
          float d = shape(float(x) + (float(sx) + 0.5f) * inv, float(y) + (float(sy) + 0.5f) * inv);
          // Each of the ss * ss samples gets a soft edge one subpixel wide. With ss = 3, a
          // distance of 0 counts as 0.5 and one of -1/6 or less as 1.
          acc += Clamp01(0.5f - d * float(ss));
        }
      m.ref(x, y) = acc * inv * inv;
    }
  return m;
}

Mask Blur(const Mask& m, float sigma) {
  if (sigma <= 0) return m;
  // The kernel is cut off at three sigma: a sigma of 7 gives a radius of 21 and 43 weights.
  int rad = int(std::ceil(sigma * 3));
  std::vector<float> k(size_t(2 * rad + 1));
  float sum = 0;
  for (int i = -rad; i <= rad; i++) {
    k[size_t(i + rad)] = std::exp(-float(i * i) / (2 * sigma * sigma));
    sum += k[size_t(i + rad)];
  }
  // Scaling the weights to a sum of 1 keeps flat areas at their value despite the cut tails.
  for (auto& v : k) v /= sum;
  // A Gaussian can be split into a horizontal and a vertical pass, so the cost grows with the
  // radius and not with its square.
  Mask t(m.w, m.h), o(m.w, m.h);
  for (int y = 0; y < m.h; y++)
    for (int x = 0; x < m.w; x++) {
      float a = 0;
      // The index runs past the borders here, as it does in Shift, so at must accept coordinates
      // outside the mask.
      for (int i = -rad; i <= rad; i++) a += k[size_t(i + rad)] * m.at(x + i, y);
      t.ref(x, y) = a;
    }
  for (int y = 0; y < m.h; y++)
    for (int x = 0; x < m.w; x++) {
      float a = 0;
      for (int i = -rad; i <= rad; i++) a += k[size_t(i + rad)] * t.at(x, y + i);
      o.ref(x, y) = a;
    }
  return o;
}

// Pixels are matched by their index in the flat array, so both masks need the same width for the
// result to line up.
Mask Max(const Mask& a, const Mask& b) {
  Mask o = a;
  for (size_t i = 0; i < o.v.size() && i < b.v.size(); i++) o.v[i] = std::max(a.v[i], b.v[i]);
  return o;
}
// Multiplying keeps soft edges soft: where a is 1 and b is 0.25, 0.75 remains.
Mask Minus(const Mask& a, const Mask& b) {
  Mask o = a;
  for (size_t i = 0; i < o.v.size() && i < b.v.size(); i++) o.v[i] = a.v[i] * (1 - b.v[i]);
  return o;
}
Mask Shift(const Mask& m, int dx, int dy) {
  Mask o(m.w, m.h);
  for (int y = 0; y < m.h; y++)
    for (int x = 0; x < m.w; x++) o.ref(x, y) = m.at(x - dx, y - dy);
  return o;
}

Paint Solid(RGBA c) {
  return [=](float, float) { return c; };
}
// y0 and y1 must differ. Beyond them the end colours continue.
Paint LinearY(float y0, RGBA c0, float y1, RGBA c1) {
  return [=](float, float y) { return Mix(c0, c1, Clamp01((y - y0) / (y1 - y0))); };
}
Paint Radial(float cx, float cy, float r, RGBA inner, RGBA outer) {
  return [=](float x, float y) { return Mix(inner, outer, Clamp01(std::hypot(x - cx, y - cy) / r)); };
}

// ox and oy place the mask in the image, and whatever falls outside is skipped.
static void Compose(Image& img, const Mask& m, const Paint& p, float opacity, int ox, int oy, bool additive) {
  for (int y = 0; y < m.h; y++)
    for (int x = 0; x < m.w; x++) {
      int X = x + ox, Y = y + oy;
      if (X < 0 || Y < 0 || X >= img.w || Y >= img.h) continue;
      float cov = m.at(x, y) * opacity;
      if (cov <= 0) continue;
      // The paint is evaluated at the pixel centre in image coordinates, so moving a mask does not
      // move its gradient.
      RGBA c = p(float(X) + 0.5f, float(Y) + 0.5f);
      float a = Clamp01(c.a * cov);
      float* d = &img.px[(size_t(Y) * img.w + X) * 4];
      if (additive) {
        d[0] += c.r * a;
        d[1] += c.g * a;
        d[2] += c.b * a;
        d[3] += a;
        for (int i = 0; i < 4; i++) d[i] = std::min(d[i], 1.f);
        // keep premultiplied colour within its alpha
        for (int i = 0; i < 3; i++) d[i] = std::min(d[i], d[3]);
      } else {
        // Normal blending: the paint colour is multiplied by its coverage here, and what lies
        // below is dimmed by the remainder.
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
      }
    }
}

void Fill(Image& img, const Mask& m, const Paint& p, float opacity, int ox, int oy) {
  Compose(img, m, p, opacity, ox, oy, false);
}
void Fill(Image& img, const SDF& shape, const Paint& p, float opacity) {
  Compose(img, Rasterise(img.w, img.h, shape), p, opacity, 0, 0, false);
}
void Glow(Image& img, const Mask& m, const Paint& p, float opacity, int ox, int oy) {
  Compose(img, m, p, opacity, ox, oy, true);
}

// The source is already premultiplied, so its colour is added as it stands, unlike a paint in
// Compose.
void Blit(Image& dst, const Image& src, int ox, int oy) {
  for (int y = 0; y < src.h; y++)
    for (int x = 0; x < src.w; x++) {
      int X = x + ox, Y = y + oy;
      if (X < 0 || Y < 0 || X >= dst.w || Y >= dst.h) continue;
      const float* s = &src.px[(size_t(y) * src.w + x) * 4];
      float* d = &dst.px[(size_t(Y) * dst.w + X) * 4];
      for (int i = 0; i < 4; i++) d[i] = s[i] + d[i] * (1 - s[3]);
    }
}

Mask AlphaOf(const Image& img) {
  Mask m(img.w, img.h);
  for (size_t i = 0; i < m.v.size(); i++) m.v[i] = img.px[i * 4 + 3];
  return m;
}

// Draws the text into a mask cropped to its ink. The result is reset first, so it is empty
// whenever false is returned: for a font that cannot be opened, a size that is refused, or text
// without any visible glyph.
bool RenderText(const std::string& fontFile, int pixelSize, const std::string& text, TextMask& out, float tracking) {
  out = TextMask{};
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return false;
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libGuard(lib, FT_Done_FreeType);
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontFile.c_str(), 0, &face)) return false;
  // Declared after the library guard, so it is destroyed before it; FreeType needs a face released
  // while its library still exists.
  std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceGuard(face, FT_Done_Face);
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize))) return false;

  struct Glyph {
    int x, y, w, h;
    std::vector<float> cov;
  };
  std::vector<Glyph> glyphs;
  float pen = 0;
  FT_UInt prev = 0;
  int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
  // Each byte is looked up as one character, so the text should be plain ASCII.
  for (unsigned char ch : text) {
    FT_UInt gi = FT_Get_Char_Index(face, ch);
    if (prev && gi && FT_HAS_KERNING(face)) {
      FT_Vector k;
      // FreeType gives distances in 1/64 pixel.
      if (!FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k)) pen += float(k.x) / 64.f;
    }
    // A glyph that fails to load is left out and takes no space.
    if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
    FT_GlyphSlot g = face->glyph;
    Glyph gl;
    // Only the drawing position is rounded; the pen keeps its fraction, so rounding errors do not
    // add up along the line.
    gl.x = int(std::lround(pen)) + g->bitmap_left;
    // bitmap_top counts upwards from the baseline, while rows here count downwards.
    gl.y = -g->bitmap_top;
    gl.w = int(g->bitmap.width);
    gl.h = int(g->bitmap.rows);
    gl.cov.resize(size_t(gl.w) * gl.h);
    for (int yy = 0; yy < gl.h; yy++)
      for (int xx = 0; xx < gl.w; xx++)
        gl.cov[size_t(yy) * gl.w + xx] = float(g->bitmap.buffer[yy * g->bitmap.pitch + xx]) / 255.f;
    // A space has no bitmap and must not affect the bounds, but it still advances the pen below.
    if (gl.w > 0 && gl.h > 0) {
      minX = std::min(minX, gl.x);
      maxX = std::max(maxX, gl.x + gl.w);
      minY = std::min(minY, gl.y);
      maxY = std::max(maxY, gl.y + gl.h);
      glyphs.push_back(std::move(gl));
    }
    pen += float(g->advance.x) / 64.f + tracking;
    prev = gi;
  }
  if (glyphs.empty()) return false;
  out.m = Mask(maxX - minX, maxY - minY);
  // Row of the baseline within the mask: if the tallest glyph reaches 40 pixels above it, minY is
  // -40 and this is 40.
  out.baseline = -minY;
  for (const Glyph& gl : glyphs)
    for (int yy = 0; yy < gl.h; yy++)
      for (int xx = 0; xx < gl.w; xx++) {
        float& d = out.m.ref(gl.x - minX + xx, gl.y - minY + yy);
        // Neighbouring glyphs may overlap, so coverage is added up and capped at 1.
        d = std::min(1.f, d + gl.cov[size_t(yy) * gl.w + xx]);
      }
  return true;
}

bool WritePNG(const std::string& path, const Image& img) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    return false;
  }
  std::vector<std::uint8_t> rows(size_t(img.w) * img.h * 4);
  for (size_t i = 0; i < size_t(img.w) * img.h; i++) {
    float a = Clamp01(img.px[i * 4 + 3]);
    for (int c = 0; c < 3; c++) {
      // PNG stores straight colour, so alpha is divided out: 0.25 at alpha 0.5 becomes 0.5, stored
      // as 128. Fully clear pixels become 0, which avoids dividing by zero.
      float v = a > 0 ? Clamp01(img.px[i * 4 + c] / a) : 0.f;
      rows[i * 4 + c] = std::uint8_t(std::lround(v * 255.f));
    }
    rows[i * 4 + 3] = std::uint8_t(std::lround(a * 255.f));
  }
  // libpng reports errors by jumping back to this point. The pixel buffer is built beforehand, so
  // no C++ object is created in the stretch a jump would skip, and the buffer is freed on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(img.w), png_uint_32(img.h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.h; y++) png_write_row(png, &rows[size_t(y) * img.w * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may only reach the disk on closing, so a failed close counts as a failed write.
  return std::fclose(f) == 0;
}

}  // namespace gen

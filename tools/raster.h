// Small software rasteriser for the asset generator: coverage masks from
// signed distance functions and glyphs, blurs, and premultiplied RGBA images.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace gen {

constexpr float kPi = 3.14159265358979f;

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }

struct RGBA {
  float r = 1, g = 1, b = 1, a = 1;
};
RGBA Mix(RGBA a, RGBA b, float t);
RGBA Grey(float v, float a = 1);
RGBA Hex(unsigned rgb, float a = 1);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Signed distance in pixels: negative inside.
using SDF = std::function<float(float x, float y)>;
SDF Circle(float cx, float cy, float r);
SDF Ring(float cx, float cy, float r, float halfWidth);
SDF RoundBox(float cx, float cy, float hw, float hh, float radius);
SDF Capsule(V2 a, V2 b, float r);
SDF Polygon(std::vector<V2> pts);
SDF Union(SDF a, SDF b);
SDF Subtract(SDF a, SDF b);
SDF Intersect(SDF a, SDF b);
SDF Offset(SDF a, float by);  // grows (positive) or shrinks the shape
// Part of a ring between two angles (degrees, 0 = up, clockwise).
SDF ArcBand(float cx, float cy, float r, float halfWidth, float fromDeg, float toDeg);
// Regular star with n points.
SDF StarShape(float cx, float cy, float rOuter, float rInner, int n, float rotDeg = 0);

// Coverage 0..1 per pixel.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  Mask() = default;
  Mask(int w_, int h_) : w(w_), h(h_), v(size_t(w_) * h_, 0.f) {}
  float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : v[size_t(y) * w + x]; }
  float& ref(int x, int y) { return v[size_t(y) * w + x]; }
};
// Supersampled coverage of the shape (ss x ss samples per pixel).
Mask Rasterise(int w, int h, const SDF& shape, int ss = 4);
Mask Blur(const Mask& m, float sigma);
Mask Max(const Mask& a, const Mask& b);
Mask Minus(const Mask& a, const Mask& b);
Mask Shift(const Mask& m, int dx, int dy);

struct Image {
  int w = 0, h = 0;
  std::vector<float> px;  // premultiplied r, g, b, a
  Image() = default;
  Image(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0.f) {}
};
using Paint = std::function<RGBA(float x, float y)>;
Paint Solid(RGBA c);
Paint LinearY(float y0, RGBA c0, float y1, RGBA c1);
Paint Radial(float cx, float cy, float r, RGBA inner, RGBA outer);

// Source-over of paint through mask (scaled by opacity).
void Fill(Image& img, const Mask& m, const Paint& p, float opacity = 1, int ox = 0, int oy = 0);
void Fill(Image& img, const SDF& shape, const Paint& p, float opacity = 1);
// Additive light through mask.
void Glow(Image& img, const Mask& m, const Paint& p, float opacity = 1, int ox = 0, int oy = 0);
// Pastes src with its top-left at (ox, oy), source-over.
void Blit(Image& dst, const Image& src, int ox, int oy);
Mask AlphaOf(const Image& img);

// Glyph run rendered with FreeType; false (empty mask) when the font is missing.
struct TextMask {
  Mask m;
  int baseline = 0;  // row of the baseline inside m
};
bool RenderText(const std::string& fontFile, int pixelSize, const std::string& text, TextMask& out, float tracking = 0);

// Writes 8-bit RGBA PNG at compression 9; false on any error.
bool WritePNG(const std::string& path, const Image& img);

}  // namespace gen

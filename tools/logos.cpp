// "logo.png" (the maker, Morvath) and "Brimmel.png" (the framework): emblem
// plus lettering rasterised from the shipped fonts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "assets.h"
#include "shapes.h"

namespace gen {
namespace {

constexpr int W = 384, H = 192;

Mask R(const SDF& s) { return Rasterise(W, H, s, 3); }

// The text at the largest size up to maxSize that fits maxWidth, placed with
// its left edge at x (or centred on x) and its baseline at y.
Mask Lettering(const Output& out, const std::string& font, const std::string& text, int maxSize, int maxWidth, int x,
               int y, bool centred, float tracking = 0) {
  TextMask t;
  for (int size = maxSize; size >= 8; size -= 2) {
    if (!RenderText(out.font(font), size, text, t, tracking)) {
      std::fprintf(stderr, "assetgen: cannot render \"%s\" with %s; logo left without it\n", text.c_str(),
                   font.c_str());
      return Mask(W, H);
    }
    if (t.m.w <= maxWidth) break;
  }
  Mask m(W, H);
  int ox = centred ? x - t.m.w / 2 : x, oy = y - t.baseline;
  for (int yy = 0; yy < t.m.h; yy++)
    for (int xx = 0; xx < t.m.w; xx++) {
      int X = ox + xx, Y = oy + yy;
      if (X >= 0 && Y >= 0 && X < W && Y < H) m.ref(X, Y) = t.m.at(xx, yy);
    }
  return m;
}

// Grows a mask by about r pixels (for outlines).
Mask Dilate(const Mask& m, float r) {
  Mask b = Blur(m, r * 0.6f);
  for (float& v : b.v) v = Clamp01(v * 3.f);
  return Max(b, m);
}

Image MakerLogo(const Output& out) {
  Image img(W, H);
  // Emblem: a swirling hole in a hex frame, the game maker's mark.
  const float ex = 70, ey = 92;
  std::vector<V2> hex;
  for (int i = 0; i < 6; i++) {
    float a = (90.f + 60.f * float(i)) * kPi / 180.f;
    hex.push_back({ex + 54.f * std::cos(a), ey + 54.f * std::sin(a)});
  }
  SDF frame = Offset(Polygon(hex), -4.f);
  Mask frameM = R(frame);
  Glow(img, Blur(frameM, 7.f), Solid(Hex(0x36D1DC)), 0.55f);
  Fill(img, frameM, LinearY(ey - 50, Hex(0x2B5876), ey + 50, Hex(0x1B1F3B)));
  Fill(img, R(Subtract(frame, Offset(frame, -3.f))), LinearY(ey - 50, Hex(0x9FF3FF), ey + 50, Hex(0x5B7CFA)));
  // three arms winding into the centre, thick outside and thin inside
  SDF swirl = [ex, ey](float x, float y) {
    float best = 1e9f;
    for (int arm = 0; arm < 3; arm++) {
      V2 prev{};
      for (int i = 0; i <= 28; i++) {
        float t = float(i) / 28.f;
        float a = (float(arm) * 120.f + 320.f * t) * kPi / 180.f;
        float r = 36.f - 27.f * t;
        V2 p{ex + r * std::sin(a), ey - r * std::cos(a)};
        if (i > 0) best = std::min(best, Capsule(prev, p, 4.6f - 3.0f * t)(x, y));
        prev = p;
      }
    }
    return best;
  };
  Mask swirlM = R(swirl);
  Glow(img, Blur(swirlM, 4.f), Solid(Hex(0xFF8A5B)), 0.35f);
  Fill(img, swirlM, Radial(ex, ey, 38, Hex(0xFFE29A), Hex(0xFF5E62)));
  Mask core = R(Circle(ex, ey, 7.5f));
  Glow(img, Blur(core, 5.f), Solid(Hex(0xFFF6D5)), 0.9f);
  Fill(img, core, Solid(Hex(0xFFFDF2)));
  Mask dot = R(Circle(ex + 28, ey - 36, 4.5f));
  Glow(img, Blur(dot, 3.f), Solid(Hex(0x9FF3FF)), 0.9f);
  Fill(img, dot, Solid(Hex(0xE8FDFF)));

  // Name and line under it.
  Mask name = Lettering(out, "RobotoCondensed-Bold.ttf", "Morvath", 64, 236, 136, 108, false);
  Fill(img, Shift(Blur(Dilate(name, 3.f), 2.f), 2, 3), Solid(Grey(0.f, 0.7f)));
  Fill(img, Dilate(name, 2.5f), Solid(Hex(0x15172E)));
  Glow(img, Blur(name, 6.f), Solid(Hex(0xFF9E5E)), 0.6f);
  Fill(img, name, LinearY(60, Hex(0xFFF7D6), 108, Hex(0xFFB347)));
  Mask sub = Lettering(out, "LiberationSansNarrow-Bold.ttf", "GAMES", 26, 200, 254, 146, true, 9.f);
  Fill(img, Dilate(sub, 2.f), Solid(Hex(0x15172E, 0.9f)));
  Fill(img, sub, LinearY(126, Hex(0xBFF8FF), 146, Hex(0x5FD4E6)));
  Fill(img, R(Capsule({140, 158}, {370, 158}, 1.6f)), LinearY(150, Hex(0x5FD4E6), 160, Hex(0x5B7CFA)), 0.9f);
  return img;
}

Image FrameworkLogo(const Output& out) {
  Image img(W, H);
  SDF plate = RoundBox(192, 96, 180, 66, 28);
  Mask plateM = R(plate);
  Fill(img, Shift(Blur(plateM, 4.f), 3, 5), Solid(Grey(0.f, 0.6f)));
  Glow(img, Blur(plateM, 8.f), Solid(Hex(0x7B61FF)), 0.35f);
  Fill(img, plateM, LinearY(30, Hex(0x2D2A5A), 162, Hex(0x0E0C24)));
  Fill(img, R(Subtract(plate, Offset(plate, -4.f))), LinearY(30, Hex(0xE9E4FF), 162, Hex(0x6D5BD0)));
  Fill(img, R(Subtract(Offset(plate, -8.f), Offset(plate, -9.2f))), Solid(Hex(0xB8AEFF, 0.35f)));

  // Gear emblem on the left of the plate.
  SDF gear = Place(ShapeGear(), 30, 42, 108);
  Mask gearM = R(gear);
  Glow(img, Blur(gearM, 5.f), Solid(Hex(0xFFC857)), 0.45f);
  Fill(img, gearM, Radial(70, 80, 60, Hex(0xFFF0B3), Hex(0xD98E04)));
  Mask spark = R(StarShape(84, 96, 15, 4, 4));
  Glow(img, Blur(spark, 3.f), Solid(Hex(0xFFFFFF)), 0.9f);
  Fill(img, spark, Solid(Hex(0xFFFFFF)));

  Mask name = Lettering(out, "LiberationSansNarrow-Bold.ttf", "Brimmel", 74, 196, 254, 110, true, 1.f);
  Fill(img, Dilate(name, 2.5f), Solid(Hex(0x0B0A1C)));
  Glow(img, Blur(name, 5.f), Solid(Hex(0x9D8CFF)), 0.6f);
  Fill(img, name, [](float, float y) {
    // chrome: bright top, a dark band under the middle, lighter again at the foot
    float t = Clamp01((y - 58.f) / 54.f);
    if (t < 0.48f) return Mix(Hex(0xFFFFFF), Hex(0xCFC8FF), t / 0.48f);
    if (t < 0.56f) return Mix(Hex(0x8E7DF0), Hex(0x6A58D8), (t - 0.48f) / 0.08f);
    return Mix(Hex(0x8B7CF5), Hex(0xE6E0FF), (t - 0.56f) / 0.44f);
  });
  Mask sub = Lettering(out, "DejaVuSansCondensed-Bold.ttf", "GAME FRAMEWORK", 15, 200, 256, 138, true, 3.f);
  Fill(img, sub, Solid(Hex(0xFFD37A)));
  return img;
}

}  // namespace

void MakeLogos(Output& out) {
  out.png(out.common, "logo.png", MakerLogo(out));
  out.png(out.common, "Brimmel.png", FrameworkLogo(out));
}

}  // namespace gen

// The eight playing-field images. All of them are grey (r = g = b) so that the
// palette colour the game draws them with tints them.
#include <algorithm>
#include <cmath>

#include "assets.h"

namespace gen {
namespace {

// A grey image from a field giving (brightness, alpha) at a point,
// supersampled so small sprites stay smooth.
template <class F>
Image Field(int w, int h, F f, int ss = 4) {
  Image img(w, h);
  float inv = 1.f / float(ss);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float pv = 0, pa = 0;
      for (int sy = 0; sy < ss; sy++)
        for (int sx = 0; sx < ss; sx++) {
          auto [v, a] = f(float(x) + (float(sx) + 0.5f) * inv, float(y) + (float(sy) + 0.5f) * inv);
          a = Clamp01(a);
          pv += Clamp01(v) * a;
          pa += a;
        }
      float* d = &img.px[(size_t(y) * w + x) * 4];
      d[0] = d[1] = d[2] = pv * inv * inv;
      d[3] = pa * inv * inv;
    }
  return img;
}

struct VA {
  float v, a;
};

Image Ball() {
  // Upper layer: a lit sphere, highlight toward the top left.
  return Field(8, 8, [](float x, float y) {
    float dx = x - 4, dy = y - 4, r = std::hypot(dx, dy);
    float edge = Clamp01((2.9f - r) * 2.5f + 0.5f);
    float hl = std::exp(-(std::pow(x - 3.2f, 2.f) + std::pow(y - 3.1f, 2.f)) / 1.4f);
    float v = 0.72f + 0.28f * hl - 0.12f * Clamp01(r / 3.f);
    return VA{v, edge};
  });
}

Image Ball2() {
  // Lower layer: the soft halo under the sphere.
  return Field(8, 8, [](float x, float y) {
    float r = std::hypot(x - 4, y - 4);
    float a = std::exp(-r * r / 5.f) * Clamp01((4.f - r) * 1.2f);
    return VA{1.f, a * 0.95f};
  });
}

Image Spike() {
  // A spark stretched along y: rotation 0 is a heading straight up the screen.
  return Field(8, 8, [](float x, float y) {
    float dx = y - 4, dy = x - 4;
    float core = std::exp(-(dx * dx + dy * dy) / 1.6f);
    float streak = std::exp(-dy * dy / 0.6f) * Clamp01(1.f - std::fabs(dx) / 4.f);
    float cross = std::exp(-dx * dx / 0.5f) * Clamp01(1.f - std::fabs(dy) / 3.f) * 0.45f;
    float a = std::max({core, streak * 0.85f, cross});
    return VA{1.f, a};
  });
}

Image Star() {
  // Four long rays, four short ones, a bright core and a wide faint halo.
  return Field(
      128, 128,
      [](float x, float y) {
        float dx = x - 64, dy = y - 64, r = std::hypot(dx, dy);
        float fade = Clamp01((62.f - r) / 8.f);
        float core = std::exp(-r * r / 130.f);
        float halo = std::exp(-r * r / 700.f) * 0.4f;
        auto ray = [&](float ax, float ay, float len, float width) {
          float along = std::fabs(dx * ax + dy * ay), across = std::fabs(-dx * ay + dy * ax);
          float w = width * (1.f - along / len);
          if (w <= 0) return 0.f;
          return std::exp(-across * across / (w * w)) * std::pow(1.f - along / len, 1.5f);
        };
        const float d = 0.70710678f;
        float rays = std::max(
            {ray(1, 0, 62, 3.2f), ray(0, 1, 62, 3.2f), ray(d, d, 30, 2.2f) * 0.6f, ray(d, -d, 30, 2.2f) * 0.6f});
        return VA{1.f, std::max({core, halo, rays}) * fade};
      },
      2);
}

Image Hole() {
  // A vortex: bright rim, spiral arms sinking into a dark centre. The disc
  // fills the image to its edge so the drawn radius is the hole's size.
  return Field(
      128, 128,
      [](float x, float y) {
        float dx = x - 64, dy = y - 64, r = std::hypot(dx, dy);
        float rn = r / 64.f;
        if (rn >= 1.f) return VA{0, 0};
        float edge = Clamp01((63.5f - r) * 0.8f);
        float th = std::atan2(dy, dx);
        float arms = 0.5f + 0.5f * std::sin(3.f * th + 9.f * std::log(rn + 0.05f));
        float rim = std::exp(-std::pow((rn - 0.95f) / 0.035f, 2.f));
        float inner = std::exp(-std::pow((rn - 0.80f) / 0.03f, 2.f)) * 0.35f;
        float depth = Smooth(0.08f, 0.9f, rn);  // darker toward the centre
        float v = 0.14f + 0.62f * depth * (0.35f + 0.65f * arms) + 0.3f * rim + inner;
        float a = 0.55f + 0.25f * depth * arms + 0.4f * rim;
        a = std::max(a, 0.9f - rn);  // near-opaque eye
        return VA{std::min(v, 1.f), std::min(a, 1.f) * edge};
      },
      2);
}

Image HoleGlow() {
  // Added over the hole: a halo peaking just inside the rim.
  return Field(
      128, 128,
      [](float x, float y) {
        float r = std::hypot(x - 64, y - 64), rn = r / 64.f;
        if (rn >= 1.f) return VA{0, 0};
        float ring = std::exp(-std::pow((rn - 0.86f) / 0.09f, 2.f));
        float wide = (1.f - rn) * 0.35f;
        float edge = Smooth(1.f, 0.9f, rn);
        return VA{1.f, (ring * 0.85f + wide) * edge};
      },
      2);
}

Image Shooter() {
  // An arrowhead ship, nose up: swept wings, a bright spine and a lit cockpit.
  const int S = 32;
  // clang-format off
  SDF hullShape = Polygon({{16, 1.2f}, {20.2f, 12.5f}, {29.8f, 25.5f}, {29.0f, 27.6f}, {21.0f, 25.0f},
                           {19.2f, 29.2f}, {12.8f, 29.2f}, {11.0f, 25.0f}, {3.0f, 27.6f}, {2.2f, 25.5f},
                           {11.8f, 12.5f}});
  // clang-format on
  SDF spine = Polygon({{16, 3.5f}, {18.6f, 13.5f}, {17.8f, 27.8f}, {14.2f, 27.8f}, {13.4f, 13.5f}});
  Mask bodyM = Rasterise(S, S, hullShape);
  Image img(S, S);
  Glow(img, Blur(bodyM, 1.5f), Solid(Grey(1.f)), 0.4f);
  Fill(img, bodyM, Solid(Grey(0.36f)));
  Fill(img, Rasterise(S, S, Offset(hullShape, -1.0f)), LinearY(4, Grey(0.9f), 28, Grey(0.6f)));
  Fill(img, Rasterise(S, S, spine), LinearY(3, Grey(1.f), 28, Grey(0.78f)));
  Fill(img,
       Rasterise(S, S,
                 Union(Capsule({8.5f, 23.0f}, {13.0f, 17.0f}, 0.55f), Capsule({23.5f, 23.0f}, {19.0f, 17.0f}, 0.55f))),
       Solid(Grey(0.45f)));
  Mask cockpit = Rasterise(S, S, RoundBox(16, 13.5f, 1.9f, 3.6f, 1.9f));
  Fill(img, cockpit, Solid(Grey(0.3f)));
  Fill(img, Rasterise(S, S, RoundBox(15.6f, 12.6f, 0.8f, 1.9f, 0.8f)), Solid(Grey(1.f)), 0.9f);
  Mask engine = Rasterise(S, S, RoundBox(16, 28.6f, 2.6f, 1.1f, 1.0f));
  Fill(img, engine, Solid(Grey(1.f)));
  Glow(img, Blur(engine, 1.2f), Solid(Grey(1.f)), 0.7f);
  return img;
}

Image Arc() {
  // Highlight ring: three arcs with a pointer notch at the aim side (up).
  const int S = 64;
  SDF arcs = Union(Union(ArcBand(32, 32, 27, 1.5f, 22, 98), ArcBand(32, 32, 27, 1.5f, 142, 218)),
                   ArcBand(32, 32, 27, 1.5f, 262, 338));
  SDF notch = Polygon({{32, 1.5f}, {37.5f, 9.5f}, {26.5f, 9.5f}});
  SDF ticks = Union(ArcBand(32, 32, 22, 0.8f, 110, 130), ArcBand(32, 32, 22, 0.8f, 230, 250));
  Mask m = Max(Rasterise(S, S, Union(arcs, notch)), Rasterise(S, S, ticks));
  Image img(S, S);
  Glow(img, Blur(m, 2.2f), Solid(Grey(1.f)), 0.8f);
  Fill(img, m, Radial(32, 32, 30, Grey(0.8f), Grey(1.f)));
  return img;
}

}  // namespace

void MakeGameImages(Output& out) {
  out.png(out.game, "spike.png", Spike());
  out.png(out.game, "ball.png", Ball());
  out.png(out.game, "ball2.png", Ball2());
  out.png(out.game, "shooter.png", Shooter());
  out.png(out.game, "arc.png", Arc());
  out.png(out.game, "hole.png", Hole());
  out.png(out.game, "holeglow.png", HoleGlow());
  out.png(out.game, "star.png", Star());
}

}  // namespace gen

// "badges.png": 16 medals of 64 x 64 in a 4 x 4 sheet (badge n in cell n - 1),
// each with its own metal, enamel colour, outline and emblem, on a ribbon.
#include <array>
#include <cmath>
#include <vector>

#include "assets.h"
#include "shapes.h"

namespace gen {
namespace {

constexpr int B = 64;
// Medal coordinates are pixels within one cell, with y running down. The centre sits 5.5 below the
// middle to leave room for the ribbon: the round body of radius 22.5 spans y = 15 to 60.
constexpr float CX = 32, CY = 37.5f;

Mask R(const SDF& s) { return Rasterise(B, B, s, 4); }

// Keeps a only where b has coverage too. Both masks must have the same size, because b is read at
// a's indices.
Mask Product(const Mask& a, const Mask& b) {
  Mask o = a;
  for (size_t i = 0; i < o.v.size(); i++) o.v[i] = a.v[i] * b.v[i];
  return o;
}

// Returns a field that is negative inside the outline, so Medal can derive the rim, groove and
// enamel from one shape by offsetting it. Any kind other than 1 to 3 gives the circle.
SDF BodyShape(int kind) {
  switch (kind) {
    case 1:  // scalloped rosette
      return [](float x, float y) {
        float dx = x - CX, dy = y - CY, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        // The radius swings between 19.7 and 23.3 over 14 lobes. The factor 0.8 leaves the zero
        // outline in place and only flattens the field's slope, which the lobes make steeper than
        // a true distance.
        return (r - (21.5f + 1.8f * std::cos(14.f * a))) * 0.8f;
      };
    case 2: return Place(ShapeShield(), CX - 24, CY - 25, 48);
    case 3: {
      std::vector<V2> hex;
      for (int i = 0; i < 6; i++) {
        // Starting at 30 degrees puts corners at the top and bottom (y = 14.5 and 60.5) and flat
        // sides left and right.
        float a = (30.f + 60.f * float(i)) * kPi / 180.f;
        hex.push_back({CX + 23.f * std::cos(a), CY + 23.f * std::sin(a)});
      }
      return Polygon(hex);
    }
    default: return Circle(CX, CY, 22.5f);
  }
}

struct Metal {
  RGBA light, mid, dark;
};

// Paints strictly back to front, so the body hides the lower ends of the straps. n counts from 0
// and only sets the number of pips.
Image Medal(int n, SDF emblem, const Metal& metal, RGBA enamel, int body) {
  Image img(B, B);
  SDF shape = BodyShape(body);
  Mask bodyM = R(shape);

  // Ribbon: two straps meeting behind the medal, with a centre stripe.
  RGBA rib = Mix(enamel, Grey(0.1f), 0.25f), ribLight = Mix(enamel, Grey(1.f), 0.35f);
  SDF strapL = Polygon({{10, 0}, {24, 0}, {36, 26}, {26, 30}});
  SDF strapR = Polygon({{40, 0}, {54, 0}, {38, 30}, {28, 26}});
  // The straps are joined before blurring so that their shadow is not darkened twice where they
  // cross.
  Fill(img, Blur(R(Union(strapL, strapR)), 1.2f), Solid(Grey(0.f, 0.5f)));
  Fill(img, R(strapL), LinearY(0, ribLight, 28, rib));
  Fill(img, R(strapR), LinearY(0, ribLight, 28, Mix(rib, Grey(0.f), 0.15f)));
  Fill(img, R(Polygon({{15.5f, 0}, {18.5f, 0}, {31, 27}, {28.5f, 28}})), Solid(Grey(1.f, 0.55f)));
  Fill(img, R(Polygon({{45.5f, 0}, {48.5f, 0}, {35.5f, 28}, {33, 27}})), Solid(Grey(1.f, 0.55f)));

  // Drop shadow, metal rim, enamel face, engraved line.
  Fill(img, Shift(Blur(bodyM, 1.8f), 1, 2), Solid(Grey(0.f, 0.6f)));
  Fill(img, bodyM, [&](float x, float y) {
    // The gradient runs diagonally: light up to x + y = 26, mid at 61, dark from 96 on. The
    // medal's centre gives 43.5 / 70 = 0.62, already a little towards dark.
    float t = Clamp01((x - 10 + y - 16) / 70.f);
    return t < 0.5f ? Mix(metal.light, metal.mid, t * 2) : Mix(metal.mid, metal.dark, (t - 0.5f) * 2);
  });
  SDF face = Offset(shape, -4.0f);
  // Inset by 3 while the enamel is inset by 4, so about one pixel of this dark tone stays visible
  // as a groove between rim and face.
  Fill(img, R(Offset(shape, -3.0f)), Solid(Mix(metal.dark, Grey(0.f), 0.3f)), 0.8f);
  Fill(img, R(face), Radial(CX - 7, CY - 8, 30, Mix(enamel, Grey(1.f), 0.35f), Mix(enamel, Grey(0.f), 0.35f)));
  Fill(img, R(Subtract(Offset(face, -1.6f), Offset(face, -2.4f))), Solid(Grey(1.f, 0.25f)));

  // Emblem in the metal's light tone, embossed.
  SDF em = Place(emblem, CX - 13, CY - 13.5f, 26);
  Mask emM = R(em);
  Fill(img, Shift(Blur(emM, 1.0f), 1, 1), Solid(Grey(0.f, 0.6f)));
  Fill(img, emM, LinearY(CY - 13, Mix(metal.light, Grey(1.f), 0.5f), CY + 13, metal.mid));
  Glow(img, Blur(emM, 2.5f), Solid(Mix(metal.light, Grey(1.f), 0.4f)), 0.25f);

  // Shine across the upper left of the medal.
  Mask shine = Product(Blur(R(Circle(CX - 9, CY - 12, 12)), 4.f), bodyM);
  // The blurred highlight spills past the medal, so it was multiplied by the body mask to keep the
  // ribbon and the empty corners unlit.
  Glow(img, shine, Solid(Grey(1.f)), 0.28f);

  // Small pips mark the rank in its metal set of four.
  int pips = n % 4 + 1;
  for (int i = 0; i < pips; i++) {
    // Centres the row on CX in steps of 4: one pip lands at 32, four at 26, 30, 34 and 38.
    float px = CX + (float(i) - float(pips - 1) / 2.f) * 4.f;
    Fill(img, R(Circle(px, CY + 19.5f, 1.1f)), Solid(Mix(metal.light, Grey(1.f), 0.6f)), 0.9f);
  }
  return img;
}

}  // namespace

void MakeBadges(Output& out) {
  const std::array<Metal, 4> metals = {{
      {Hex(0xF6D7A7), Hex(0xC58545), Hex(0x7A4A22)},  // bronze
      {Hex(0xFFFFFF), Hex(0xB9C3CE), Hex(0x6A7480)},  // silver
      {Hex(0xFFF1A8), Hex(0xE9B737), Hex(0x94661A)},  // gold
      {Hex(0xE8FBFF), Hex(0x9FD4E6), Hex(0x4B7E96)},  // platinum
  }};
  const std::array<unsigned, 16> enamel = {0xD9453B, 0x2F9E5A, 0x3470C9, 0x8E44AD, 0xE67E22, 0x17A2B8,
                                           0xC2185B, 0x607D2B, 0xF1C40F, 0x2C3E99, 0x1ABC9C, 0xE74C3C,
                                           0x6D4C9F, 0x0E8C7F, 0xD35400, 0x283593};
  // Emblem and enamel are matched to a badge by position, so reordering either list changes
  // existing badges.
  const std::array<SDF, 16> emblems = {ShapeStar(),   ShapeHeart(),     ShapeBolt(),   ShapeCheck(),
                                       ShapeTarget(), ShapeNote(),      ShapeClock(),  ShapeFlame(),
                                       ShapeGem(),    ShapeShield(),    ShapeEye(),    ShapeFlag(),
                                       ShapeGear(),   ShapeHourglass(), ShapeTrophy(), ShapeCrown()};
  Image sheet(B * 4, B * 4);
  for (int n = 0; n < 16; n++) {
    // Each metal covers one row of four. Adding n / 4 shifts the outlines by one per row, so a row
    // shows all four and a column never repeats one: badge index 0 is round, 4 a rosette, 7 round
    // again.
    Image m = Medal(n, emblems[size_t(n)], metals[size_t(n / 4)], Hex(enamel[size_t(n)]), (n + n / 4) % 4);
    Blit(sheet, m, (n % 4) * B, (n / 4) * B);
  }
  out.png(out.game, "badges.png", sheet);
}

}  // namespace gen

/*
 * Builds emblems as signed distance functions: the gear's teeth and the spiral come from polar
 * formulas, the others from primitives used alone or combined with Union, Subtract and Intersect.
 * Calling a Shape function only assembles a function object; its distances are worked out when
 * that object is sampled. Coordinates grow downwards, so the flame's tip sits at y 0.6. Place
 * wraps a finished shape to move and scale it.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Maps the sample point back into the box, then multiplies by k so the result is a distance in
// target pixels again. With size 64, k is 4 and a distance of -1 becomes -4. size must not be
// zero, as the coordinates are divided by k.
SDF Place(SDF s16, float x, float y, float size) {
  float k = size / 16.f;
  return [=](float px, float py) { return s16((px - x) / k, (py - y) / k) * k; };
}

static SDF HalfPlaneLeft(float x0) {  // inside where x < x0
  return [=](float x, float) { return x - x0; };
}
static SDF HalfPlaneRight(float x0) {
  return [=](float x, float) { return x0 - x; };
}

SDF ShapeStar() { return StarShape(8, 8.7f, 7.6f, 3.2f, 5); }

SDF ShapeHeart() {
  return Union(Union(Circle(5.1f, 6.0f, 3.5f), Circle(10.9f, 6.0f, 3.5f)),
               Polygon({{1.85f, 7.2f}, {14.15f, 7.2f}, {8, 14.6f}}));
}

SDF ShapeBolt() {
  return Polygon(
      {{10.2f, 0.8f}, {3.2f, 9.3f}, {7.4f, 9.3f}, {5.6f, 15.2f}, {12.8f, 6.4f}, {8.6f, 6.4f}, {11.4f, 0.8f}});
}

SDF ShapeCrown() {
  SDF body =
      Polygon({{2.2f, 12.2f}, {1.4f, 4.6f}, {5.2f, 8.2f}, {8, 3.2f}, {10.8f, 8.2f}, {14.6f, 4.6f}, {13.8f, 12.2f}});
  SDF tips = Union(Union(Circle(1.5f, 4.3f, 1.2f), Circle(8, 2.8f, 1.2f)), Circle(14.5f, 4.3f, 1.2f));
  return Union(Union(body, tips), RoundBox(8, 13.4f, 6.0f, 1.2f, 0.6f));
}

SDF ShapeGem() {
  SDF g = Polygon({{4.6f, 2.6f}, {11.4f, 2.6f}, {14.8f, 6.4f}, {8, 14.6f}, {1.2f, 6.4f}});
  SDF facets = Union(Union(Capsule({1.8f, 6.4f}, {14.2f, 6.4f}, 0.4f), Capsule({6.0f, 6.6f}, {8, 13.6f}, 0.35f)),
                     Capsule({10.0f, 6.6f}, {8, 13.6f}, 0.35f));
  return Subtract(g, facets);
}

SDF ShapeShield() {
  return Polygon(
      {{8, 1.0f}, {13.8f, 2.6f}, {13.6f, 8.0f}, {12.2f, 11.2f}, {8, 15.0f}, {3.8f, 11.2f}, {2.4f, 8.0f}, {2.2f, 2.6f}});
}

SDF ShapeFlag() {
  SDF pole = Capsule({3.2f, 1.6f}, {3.2f, 15.0f}, 0.95f);
  SDF cloth =
      Polygon({{3.6f, 2.0f}, {8.5f, 3.2f}, {13.8f, 2.4f}, {11.6f, 5.8f}, {13.8f, 9.4f}, {8.5f, 10.2f}, {3.6f, 9.0f}});
  return Union(pole, cloth);
}

SDF ShapeTrophy() {
  SDF cup = Polygon({{3.4f, 1.6f}, {12.6f, 1.6f}, {12.2f, 5.6f}, {10.2f, 8.6f}, {5.8f, 8.6f}, {3.8f, 5.6f}});
  // The clip at 4.2 runs past the cup's left edge, about 3.7 at this height, so handle and cup
  // overlap without a gap.
  SDF handles = Union(Intersect(Ring(3.6f, 4.6f, 2.1f, 0.75f), HalfPlaneLeft(4.2f)),
                      Intersect(Ring(12.4f, 4.6f, 2.1f, 0.75f), HalfPlaneRight(11.8f)));
  SDF stem = RoundBox(8, 10.4f, 1.1f, 2.0f, 0.4f);
  SDF base = RoundBox(8, 13.6f, 4.0f, 1.3f, 0.6f);
  return Union(Union(cup, handles), Union(stem, base));
}

SDF ShapeNote() {
  SDF heads = Union(Circle(4.6f, 12.4f, 2.4f), Circle(11.6f, 10.9f, 2.4f));
  SDF stems = Union(Capsule({6.4f, 12.2f}, {6.4f, 3.6f}, 0.75f), Capsule({13.4f, 10.7f}, {13.4f, 2.1f}, 0.75f));
  SDF beam = Polygon({{5.7f, 2.9f}, {14.1f, 1.2f}, {14.1f, 3.9f}, {5.7f, 5.6f}});
  return Union(Union(heads, stems), beam);
}

SDF ShapeTarget() { return Union(Union(Ring(8, 8, 6.3f, 1.1f), Ring(8, 8, 3.4f, 1.0f)), Circle(8, 8, 1.3f)); }

SDF ShapeClock() {
  SDF face = Ring(8, 8, 6.4f, 1.1f);
  SDF hands = Union(Capsule({8, 8}, {8, 4.0f}, 0.8f), Capsule({8, 8}, {11.0f, 9.6f}, 0.8f));
  // A circle of radius zero measures plain distance to its centre, so the Offset below grows these
  // points into dots of radius 0.6.
  SDF ticks =
      Union(Union(Circle(8, 3.2f, 0.0f), Circle(12.8f, 8, 0.0f)), Union(Circle(8, 12.8f, 0.0f), Circle(3.2f, 8, 0.0f)));
  return Union(Union(face, hands), Offset(ticks, 0.6f));
}

SDF ShapeEye() {
  SDF lens = Intersect(Circle(8, 14.5f, 9.3f), Circle(8, 1.5f, 9.3f));
  // Cutting away a copy shrunk by 1.1 leaves a rim along the inside of the lens.
  SDF outline = Subtract(lens, Offset(lens, -1.1f));
  SDF iris = Subtract(Circle(8, 8, 2.9f), Circle(9.0f, 7.0f, 0.9f));
  return Union(outline, iris);
}

SDF ShapeGear() {
  SDF teeth = [](float x, float y) {
    float dx = x - 8, dy = y - 8, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    // The cosine peaks eight times per turn, giving eight teeth. Smooth flattens valleys at radius
    // 5.2 and tips at 7.1, with sloped flanks between.
    float R = 5.2f + 1.9f * Smooth(-0.15f, 0.35f, std::cos(8.f * a));
    // This gap is measured along the radius, which overstates the distance beside steep flanks;
    // the factor reduces it without moving the zero edge.
    return (r - R) * 0.75f;
  };
  return Subtract(teeth, Circle(8, 8, 2.3f));
}

SDF ShapeCheck() {
  return Union(Capsule({2.6f, 8.6f}, {6.4f, 12.4f}, 1.45f), Capsule({6.4f, 12.4f}, {13.6f, 3.8f}, 1.45f));
}

SDF ShapeHourglass() {
  // clang-format off
  SDF glass = Polygon({{3.8f, 2.4f}, {12.2f, 2.4f}, {12.0f, 3.4f}, {8.9f, 8}, {12.0f, 12.6f}, {12.2f, 13.6f},
                       {3.8f, 13.6f}, {4.0f, 12.6f}, {7.1f, 8}, {4.0f, 3.4f}});
  // clang-format on
  SDF caps = Union(RoundBox(8, 1.6f, 5.6f, 1.0f, 0.5f), RoundBox(8, 14.4f, 5.6f, 1.0f, 0.5f));
  return Union(glass, caps);
}

SDF ShapeBomb() {
  SDF body = Circle(7.0f, 10.0f, 5.0f);
  SDF cap = RoundBox(10.4f, 5.4f, 1.7f, 1.3f, 0.4f);
  SDF fuse = Capsule({11.2f, 4.2f}, {12.9f, 2.4f}, 0.6f);
  SDF spark = StarShape(13.8f, 1.9f, 2.1f, 0.7f, 4, 20);
  return Union(Union(body, cap), Union(fuse, spark));
}

SDF ShapeFlame() {
  SDF outer = Union(Circle(8, 10.4f, 4.6f), Polygon({{3.5f, 9.6f}, {8.6f, 0.6f}, {12.5f, 9.6f}}));
  SDF inner = Union(Circle(8, 11.6f, 2.2f), Polygon({{5.9f, 11.4f}, {8.4f, 6.0f}, {10.1f, 11.4f}}));
  return Subtract(outer, inner);
}

SDF ShapeSpiral() {
  return [](float x, float y) {
    float dx = x - 8, dy = y - 8, r = std::hypot(dx, dy);
    float th = std::atan2(dy, dx);
    // Wrapping the angle to 0..2 pi keeps the arm radii below from going negative.
    if (th < 0) th += 2 * kPi;
    // The radius reaches 6.4 after 2.2 turns, so neighbouring arms lie about 2.9 apart, leaving a
    // gap of about 1 between strokes 1.9 wide.
    const float k = 6.4f / (2.f * kPi * 2.2f);
    float d = 1e9f;
    for (int n = 0; n < 3; n++) {
      float rr = k * (th + 2 * kPi * float(n));
      if (rr <= 6.6f) d = std::min(d, std::fabs(r - rr));
    }
    float tail = std::hypot(dx - 6.4f, dy);
    return std::min(d, tail) - 0.95f;
  };
}

}  // namespace gen

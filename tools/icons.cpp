// "icons.png": 64 cells of 16 x 16 in an 8 x 8 sheet. Cells are white and
// grey with a dark rim, so the colour they are drawn with tints them. The
// cells the game draws: 0 engine-test sprite, 3 key cap, 7 graph point,
// 8 hat, 9 axis, 10 joystick button, 11/12 screen 4:3 and wide, 13/14
// windowed and full screen, 18/19 all frames and frame skip, 21/22 slider
// track halves, 23 slider knob, 24.. audio drivers, 63 the pointer.
#include <cmath>
#include <functional>
#include <vector>

#include "assets.h"
#include "shapes.h"

namespace gen {
namespace {

constexpr int C = 16;

// Rasterises in cell coordinates, so shapes must already be laid out for 16 x 16 pixels with y
// running down.
Mask R(const SDF& s) { return Rasterise(C, C, s, 6); }

// Standard look: soft dark rim under a top-lit white body.
void Icon(Image& img, const SDF& shape, float rim = 0.9f) {
  // The rim is the whole shape grown and softened, so it has to go down before the body. It also
  // grows into cut-outs: a gap narrower than twice the rim fills up dark, which several icons use
  // to draw lines.
  Fill(img, Blur(R(Offset(shape, rim)), 0.35f), Solid(Grey(0.06f, 0.75f)));
  Fill(img, R(shape), LinearY(1, Grey(1.f), 15, Grey(0.74f)));
}
// Detail drawn over a body in a darker grey.
void Detail(Image& img, const SDF& shape, float v = 0.35f) { Fill(img, R(shape), Solid(Grey(v))); }

SDF Tri(V2 a, V2 b, V2 c) { return Polygon({a, b, c}); }

// x0 is the left edge, and the cone's mouth lies 6.2 to its right. Speaker passes 1.2, which ends
// the cone at 7.4, just short of the waves' centre at 8.4.
SDF SpeakerBody(float x0 = 1.8f) {
  return Polygon(
      {{x0, 5.8f}, {x0 + 2.8f, 5.8f}, {x0 + 6.2f, 2.6f}, {x0 + 6.2f, 13.4f}, {x0 + 2.8f, 10.2f}, {x0, 10.2f}});
}
// Angles run clockwise from straight up, so arcs around 90 open to the right. Even n = 0 yields
// one arc, which is why Speaker tests for zero before calling. The widest radius of 6.7 ends close
// to the cell's right edge.
SDF Waves(int n) {
  SDF w = ArcBand(8.4f, 8, 2.5f, 0.75f, 50, 130);
  if (n > 1) w = Union(w, ArcBand(8.4f, 8, 4.6f, 0.75f, 45, 135));
  if (n > 2) w = Union(w, ArcBand(8.4f, 8, 6.7f, 0.75f, 45, 135));
  return w;
}

// Takes half sizes. The frame is centred above the middle to make room for the stand, whose parts
// hang from the frame's lower edge: hh = 4.8 puts that edge at 12 and the bottom of the foot at
// 15.2, so a much taller screen would leave the cell.
SDF Screen(float hw, float hh) {
  SDF frame = RoundBox(8, 7.2f, hw, hh, 1.2f);
  SDF stand = Union(RoundBox(8, 7.2f + hh + 1.2f, 1.0f, 1.4f, 0.3f), RoundBox(8, 7.2f + hh + 2.5f, 3.2f, 0.7f, 0.5f));
  return Union(frame, stand);
}

SDF Film(bool skip) {
  SDF strip = RoundBox(8, 8, 7.2f, 5.6f, 1.0f);
  // The union of ten perforations, taken as the smallest distance. 1e9 is merely a start value
  // larger than any distance in the cell. The holes are 1.3 high, so the default rim of 0.9 fills
  // them dark.
  SDF holes = [](float x, float y) {
    float best = 1e9f;
    for (int i = 0; i < 5; i++) {
      float cx = 2.4f + 2.8f * float(i);
      best =
          std::min({best, RoundBox(cx, 3.6f, 0.75f, 0.65f, 0.3f)(x, y), RoundBox(cx, 12.4f, 0.75f, 0.65f, 0.3f)(x, y)});
    }
    return best;
  };
  SDF frames = Union(Union(RoundBox(3.5f, 8, 1.6f, 2.6f, 0.4f), RoundBox(8, 8, 1.6f, 2.6f, 0.4f)),
                     RoundBox(12.5f, 8, 1.6f, 2.6f, 0.4f));
  // Frame skip leaves the middle window out of the cut, so that frame stays solid between two open
  // ones.
  if (skip) frames = Union(RoundBox(3.5f, 8, 1.6f, 2.6f, 0.4f), RoundBox(12.5f, 8, 1.6f, 2.6f, 0.4f));
  return Subtract(Subtract(strip, holes), frames);
}

// Drawn without Icon, because a dark rim would swallow the halo. The blurred glow goes first and
// the crisp core on top, with its highlight moved up and left of the centre.
Image Orb() {
  Image img(C, C);
  Mask core = R(Circle(8, 8, 3.6f));
  Glow(img, Blur(core, 2.0f), Solid(Grey(1.f)), 0.9f);
  Fill(img, core, Radial(7, 7, 4, Grey(1.f), Grey(0.8f)));
  return img;
}

Image Dot() {
  Image img(C, C);
  Mask core = R(Circle(8, 8, 3.0f));
  // The halo starts from a disc half a pixel wider than the core, so it still shows around the
  // core after the tighter blur.
  Glow(img, Blur(R(Circle(8, 8, 3.5f)), 1.7f), Solid(Grey(1.f)), 0.75f);
  Fill(img, core, Radial(7.2f, 7.2f, 3.4f, Grey(1.f), Grey(0.82f)));
  return img;
}

Image KeyCap() {
  // Hollow so the key's name drawn over it stays readable.
  Image img(C, C);
  SDF outer = RoundBox(8, 8, 7.2f, 7.2f, 2.6f);
  // The top face sits one pixel higher than the cap, leaving a border of 1.2 above and 3.2 below,
  // so the key seems to have a front side.
  SDF top = RoundBox(8, 7.0f, 5.3f, 5.0f, 1.8f);
  // This dark layer covers the whole cap, face included. The faint white laid over the face later
  // only lifts it slightly, which leaves a dim, see-through backing for the key's name.
  Fill(img, Blur(R(Offset(outer, 0.6f)), 0.4f), Solid(Grey(0.05f, 0.6f)));
  Fill(img, R(Subtract(outer, top)), LinearY(1, Grey(0.95f), 15, Grey(0.6f)));
  Fill(img, R(top), Solid(Grey(1.f, 0.16f)));
  return img;
}

Image JoyButton() {
  Image img(C, C);
  SDF ring = Ring(8, 8, 6.2f, 1.2f);
  // Only the ring is grown here, not the full disc, so the middle stays clearer than that of the
  // key cap.
  Fill(img, Blur(R(Offset(ring, 0.7f)), 0.4f), Solid(Grey(0.05f, 0.6f)));
  // The faint face comes before the ring, which then covers its edge.
  Fill(img, R(Circle(8, 8, 5.0f)), Solid(Grey(1.f, 0.18f)));
  Fill(img, R(ring), LinearY(1, Grey(1.f), 15, Grey(0.65f)));
  return img;
}

Image Hat() {
  Image img(C, C);
  SDF cross = Union(RoundBox(8, 8, 2.6f, 7.2f, 1.0f), RoundBox(8, 8, 7.2f, 2.6f, 1.0f));
  Icon(img, cross);
  // Each arrow tip stays one pixel inside the end of its arm: the arms reach 0.8 and 15.2, the
  // tips 1.8 and 14.2.
  SDF arrows = Union(Union(Tri({8, 1.8f}, {9.6f, 4.0f}, {6.4f, 4.0f}), Tri({8, 14.2f}, {6.4f, 12.0f}, {9.6f, 12.0f})),
                     Union(Tri({1.8f, 8}, {4.0f, 6.4f}, {4.0f, 9.6f}), Tri({14.2f, 8}, {12.0f, 9.6f}, {12.0f, 6.4f})));
  Detail(img, Union(arrows, Circle(8, 8, 1.2f)), 0.4f);
  return img;
}

Image Axis() {
  Image img(C, C);
  SDF base = RoundBox(8, 12.9f, 6.4f, 2.1f, 2.0f);
  SDF stick = Capsule({8, 12}, {8, 5.5f}, 1.2f);
  SDF knob = Circle(8, 4.2f, 3.0f);
  // The parts are joined before the call so that one rim follows the whole silhouette. Separate
  // calls would draw dark lines across the joints.
  Icon(img, Union(Union(base, stick), knob));
  Fill(img, R(Circle(7.0f, 3.3f, 1.0f)), Solid(Grey(1.f)), 0.9f);
  Detail(img, RoundBox(8, 13.2f, 3.6f, 0.6f, 0.5f), 0.45f);
  return img;
}

// hw and hh are half sizes of the frame and must exceed 1.4, the border left around the glass.
Image Monitor(float hw, float hh) {
  Image img(C, C);
  Icon(img, Screen(hw, hh));
  Fill(img, R(RoundBox(8, 7.2f, hw - 1.4f, hh - 1.4f, 0.5f)), LinearY(2, Grey(0.3f), 12, Grey(0.15f)));
  // A glint in the upper left corner of the glass, tied to the frame size so that it follows both
  // formats. For 6.4 by 4.8 the glass begins at (3.0, 3.8) and the glint at (3.2, 4.0).
  Fill(img, R(Polygon({{8 - hw + 1.6f, 7.2f - hh + 1.6f}, {8 - hw + 5.0f, 7.2f - hh + 1.6f}, {8 - hw + 1.6f, 7.2f}})),
       Solid(Grey(1.f)), 0.35f);
  return img;
}

Image Windowed() {
  Image img(C, C);
  SDF frame = RoundBox(8, 8.4f, 6.8f, 5.6f, 1.2f);
  Icon(img, frame);
  // The client area starts at y = 6 while the frame starts at 2.8. The strip between them is the
  // title bar, which holds the buttons and the caption at 4.4.
  Fill(img, R(RoundBox(8, 9.6f, 5.4f, 3.6f, 0.4f)), LinearY(5, Grey(0.3f), 14, Grey(0.16f)));
  Detail(img,
         Union(Union(Circle(11.0f, 4.4f, 0.7f), Circle(12.8f, 4.4f, 0.7f)), RoundBox(5.2f, 4.4f, 2.6f, 0.45f, 0.3f)),
         0.3f);
  return img;
}

Image Fullscreen() {
  Image img(C, C);
  // sx and sy give the direction from the corner into the cell: corner(14, 2, -1, 1) draws arms to
  // (9.8, 2) and (14, 6.2). With a stroke radius of 1 the corners keep one pixel free for the 0.9
  // rim.
  auto corner = [](float cx, float cy, float sx, float sy) {
    return Union(Capsule({cx, cy}, {cx + sx * 4.2f, cy}, 1.0f), Capsule({cx, cy}, {cx, cy + sy * 4.2f}, 1.0f));
  };
  SDF c = Union(Union(corner(2, 2, 1, 1), corner(14, 2, -1, 1)), Union(corner(2, 14, 1, -1), corner(14, 14, -1, -1)));
  SDF diag = Union(Capsule({3.2f, 3.2f}, {6.2f, 6.2f}, 0.8f), Capsule({12.8f, 12.8f}, {9.8f, 9.8f}, 0.8f));
  diag = Union(diag, Union(Capsule({12.8f, 3.2f}, {9.8f, 6.2f}, 0.8f), Capsule({3.2f, 12.8f}, {6.2f, 9.8f}, 0.8f)));
  Icon(img, Union(c, diag));
  return img;
}

// waves = 0 gives the bare cone. The callers combine muted with no waves, since the cross takes
// their place.
Image Speaker(int waves, bool muted) {
  Image img(C, C);
  SDF s = SpeakerBody(1.2f);
  if (waves > 0) s = Union(s, Waves(waves));
  Icon(img, s);
  if (muted) {
    SDF x = Union(Capsule({9.6f, 5.6f}, {14.2f, 10.4f}, 0.95f), Capsule({14.2f, 5.6f}, {9.6f, 10.4f}, 0.95f));
    // A second call on purpose: the cross gets a rim of its own, which sets it off from the
    // speaker beneath.
    Icon(img, x, 0.7f);
  }
  return img;
}

Image Headphones() {
  Image img(C, C);
  // From -90 to 90 degrees is the upper half circle, ending at y = 9, where the cups (8 to 14.4)
  // already overlap it.
  SDF band = ArcBand(8, 9, 6.0f, 1.0f, -90, 90);
  SDF cups = Union(RoundBox(2.9f, 11.2f, 1.9f, 3.2f, 1.5f), RoundBox(13.1f, 11.2f, 1.9f, 3.2f, 1.5f));
  Icon(img, Union(band, cups));
  return img;
}

Image Chip() {
  Image img(C, C);
  SDF body = RoundBox(8, 8, 4.6f, 4.6f, 1.0f);
  // Three pins on each of the four sides, at 5.2, 8 and 10.8 along the edge. The smallest distance
  // joins them into one shape.
  SDF pins = [](float x, float y) {
    float d = 1e9f;
    for (int i = 0; i < 3; i++) {
      float p = 5.2f + 2.8f * float(i);
      d = std::min({d, RoundBox(p, 1.9f, 0.6f, 1.4f, 0.3f)(x, y), RoundBox(p, 14.1f, 0.6f, 1.4f, 0.3f)(x, y),
                    RoundBox(1.9f, p, 1.4f, 0.6f, 0.3f)(x, y), RoundBox(14.1f, p, 1.4f, 0.6f, 0.3f)(x, y)});
    }
    return d;
  };
  Icon(img, Union(body, pins));
  Detail(img, Union(Ring(8, 8, 2.0f, 0.6f), Circle(5.4f, 5.4f, 0.6f)), 0.35f);
  return img;
}

Image SineWave() {
  Image img(C, C);
  // Approximates the curve by 49 points and takes the distance to the nearest. Neighbours are at
  // most about 0.7 apart, less than the stroke radius of 1.05, so the discs merge into a smooth
  // line. Fewer points would make it look beaded.
  SDF wave = [](float x, float y) {
    float best = 1e9f;
    for (int i = 0; i <= 48; i++) {
      float t = float(i) / 48.f;
      // The sine is subtracted because y runs down: the first quarter peaks at y = 3.4, near the
      // top.
      float px = 1.5f + 13.f * t, py = 8.f - 4.6f * std::sin(t * 2.f * kPi);
      best = std::min(best, std::hypot(x - px, y - py));
    }
    return best - 1.05f;
  };
  Icon(img, wave);
  return img;
}

Image Plug() {
  Image img(C, C);
  SDF body =
      Union(RoundBox(8, 7.6f, 4.6f, 3.2f, 1.4f), Polygon({{4.4f, 9.8f}, {11.6f, 9.8f}, {9.6f, 12.4f}, {6.4f, 12.4f}}));
  SDF prongs = Union(RoundBox(5.8f, 2.6f, 0.8f, 2.2f, 0.4f), RoundBox(10.2f, 2.6f, 0.8f, 2.2f, 0.4f));
  // The cable's round end reaches past the bottom of the cell and is cut off there, so the cable
  // seems to run on.
  SDF cable = Capsule({8, 12}, {8, 15.2f}, 1.0f);
  Icon(img, Union(Union(body, prongs), cable));
  return img;
}

// Turns an upward arrow about the cell's centre. As y runs down, positive angles turn clockwise:
// at 90 degrees the tip (8, 1.5) moves to (14.5, 8) and points right.
Image Arrow(float rotDeg) {
  Image img(C, C);
  float a = rotDeg * kPi / 180.f, c = std::cos(a), s = std::sin(a);
  auto rot = [&](V2 p) {
    float dx = p.x - 8, dy = p.y - 8;
    return V2{8 + dx * c - dy * s, 8 + dx * s + dy * c};
  };
  SDF shape = Polygon({rot({8, 1.5f}), rot({14.2f, 8.2f}), rot({10.2f, 8.2f}), rot({10.2f, 14.5f}), rot({5.8f, 14.5f}),
                       rot({5.8f, 8.2f}), rot({1.8f, 8.2f})});
  Icon(img, shape);
  return img;
}

Image Pointer() {
  // Tip at the cell's top-left pixel: the game draws the cell's corner on the pointer.
  Image img(C, C);
  SDF arrow =
      Polygon({{0.6f, 0.6f}, {0.6f, 13.6f}, {3.9f, 10.6f}, {6.3f, 15.2f}, {8.7f, 14.1f}, {6.4f, 9.7f}, {10.9f, 9.6f}});
  // Does not use Icon, as a pointer must stand out on any background: a soft shadow, then a hard,
  // nearly black outline, then the white body. Each layer is smaller than the one before, so the
  // order matters.
  Fill(img, Blur(R(Offset(arrow, 1.0f)), 0.9f), Solid(Grey(0.f, 0.45f)));
  Fill(img, R(Offset(arrow, 0.7f)), Solid(Grey(0.02f)));
  Fill(img, R(arrow), LinearY(0, Grey(1.f), 15, Grey(0.8f)));
  return img;
}

// For shapes that need no detail. They are used without Place, so they must fit the cell as they
// are.
Image Simple(const SDF& s) {
  Image img(C, C);
  Icon(img, s);
  return img;
}

Image Coin() {
  Image img(C, C);
  Icon(img, Circle(8, 8, 6.6f));
  Detail(img, Ring(8, 8, 5.0f, 0.55f), 0.55f);
  // The star's centre is lowered to 8.3 because five points with one up reach 3.4 above the centre
  // but only about 2.75 below. This way it looks centred in the coin.
  Detail(img, StarShape(8, 8.3f, 3.4f, 1.5f, 5), 0.5f);
  return img;
}

Image House() {
  Image img(C, C);
  SDF roof =
      Polygon({{8, 1.2f}, {15.2f, 7.8f}, {12.8f, 7.8f}, {12.8f, 14.6f}, {3.2f, 14.6f}, {3.2f, 7.8f}, {0.8f, 7.8f}});
  // The door reaches to 14.8, past the wall's end at 14.6, so the cut is open at the bottom
  // instead of leaving a sill.
  Icon(img, Subtract(roof, RoundBox(8, 12.2f, 1.7f, 2.6f, 0.6f)));
  return img;
}

Image Lock() {
  Image img(C, C);
  // The second field is negative above y = 7 and so keeps only the upper part of the ring. The
  // legs stand at 8 - 3.6 and 8 + 3.6, in line with the ring, and bridge the way down to the body
  // at 7.2.
  SDF shackle = Intersect(Ring(8, 6.2f, 3.6f, 1.0f), [](float, float y) { return y - 7.f; });
  SDF legs = Union(RoundBox(4.4f, 7.2f, 1.0f, 1.2f, 0.3f), RoundBox(11.6f, 7.2f, 1.0f, 1.2f, 0.3f));
  SDF body = RoundBox(8, 11.2f, 5.8f, 4.0f, 1.0f);
  Icon(img, Union(Union(shackle, legs), body));
  Detail(img, Union(Circle(8, 10.6f, 1.2f), RoundBox(8, 12.4f, 0.5f, 1.4f, 0.3f)), 0.3f);
  return img;
}

Image Camera() {
  Image img(C, C);
  SDF body = Union(RoundBox(8, 9.2f, 7.0f, 4.8f, 1.4f), RoundBox(6.4f, 4.2f, 2.4f, 1.4f, 0.6f));
  Icon(img, body);
  Fill(img, R(Circle(8.6f, 9.4f, 3.2f)), Solid(Grey(0.25f)));
  // Painted over the larger dark disc, which remains visible as the lens barrel.
  Fill(img, R(Circle(8.6f, 9.4f, 1.8f)), Radial(8, 8.8f, 2, Grey(0.8f), Grey(0.4f)));
  Detail(img, Circle(12.6f, 6.0f, 0.7f), 0.9f);
  return img;
}

Image Floppy() {
  Image img(C, C);
  SDF body = Polygon({{1.6f, 1.6f}, {12.2f, 1.6f}, {14.4f, 3.8f}, {14.4f, 14.4f}, {1.6f, 14.4f}});
  Icon(img, body);
  Detail(img, RoundBox(7.6f, 4.2f, 3.8f, 2.2f, 0.4f), 0.35f);
  Fill(img, R(RoundBox(8, 11.0f, 4.6f, 2.8f, 0.6f)), Solid(Grey(0.95f)));
  // The light slot lies within the dark shutter and has to be drawn after it.
  Detail(img, RoundBox(9.8f, 4.2f, 0.8f, 1.4f, 0.2f), 0.85f);
  return img;
}

Image Keyboard() {
  Image img(C, C);
  Icon(img, RoundBox(8, 8.6f, 7.4f, 4.8f, 1.2f));
  // Two rows of five keys and a space bar, merged by the smallest distance so that one Detail call
  // draws them all.
  SDF keys = [](float x, float y) {
    float d = 1e9f;
    for (int r = 0; r < 2; r++)
      for (int k = 0; k < 5; k++)
        d = std::min(d, RoundBox(3.0f + 2.5f * float(k), 6.2f + 2.4f * float(r), 0.75f, 0.7f, 0.25f)(x, y));
    return std::min(d, RoundBox(8, 11.2f, 4.2f, 0.7f, 0.3f)(x, y));
  };
  Detail(img, keys, 0.3f);
  return img;
}

Image Gamepad() {
  Image img(C, C);
  SDF body = Union(Union(RoundBox(8, 7.6f, 6.0f, 3.6f, 3.0f), Circle(3.6f, 10.0f, 3.0f)), Circle(12.4f, 10.0f, 3.0f));
  Icon(img, body);
  SDF dpad = Union(RoundBox(4.2f, 8.4f, 0.6f, 1.9f, 0.2f), RoundBox(4.2f, 8.4f, 1.9f, 0.6f, 0.2f));
  SDF btns = Union(Circle(11.0f, 8.8f, 0.9f), Circle(12.8f, 7.0f, 0.9f));
  Detail(img, Union(dpad, btns), 0.3f);
  return img;
}

Image Trash() {
  Image img(C, C);
  SDF can = Polygon({{3.4f, 4.6f}, {12.6f, 4.6f}, {11.6f, 14.8f}, {4.4f, 14.8f}});
  // The lid ends at 4.1 and the can begins at 4.6. The rim fills this gap, so a dark line
  // separates them although they form one shape.
  SDF lid = Union(RoundBox(8, 3.2f, 6.2f, 0.9f, 0.4f), RoundBox(8, 1.8f, 1.8f, 0.9f, 0.4f));
  Icon(img, Union(can, lid));
  // The outer grooves lean inwards to follow the taper of the can.
  Detail(img,
         Union(Union(Capsule({6, 7}, {6.3f, 12.8f}, 0.5f), Capsule({8, 7}, {8, 12.8f}, 0.5f)),
               Capsule({10, 7}, {9.7f, 12.8f}, 0.5f)),
         0.35f);
  return img;
}

Image Sparkle() {
  Image img(C, C);
  SDF s = Union(StarShape(7.0f, 8.6f, 6.4f, 1.4f, 4), StarShape(12.6f, 3.4f, 2.8f, 0.7f, 4));
  Glow(img, Blur(R(s), 1.2f), Solid(Grey(1.f)), 0.6f);
  // The rim is thinner than usual because the rays are so narrow that a full one would outweigh
  // them. The glow is already in place underneath.
  Icon(img, s, 0.6f);
  return img;
}

Image Info(bool question) {
  Image img(C, C);
  SDF disc = Circle(8, 8, 7.2f);
  SDF mark;
  if (question) {
    // The hook runs clockwise from the left over the top to 150 degrees, where the arc is at about
    // (9.3, 8.3). The stem starts at that point, so moving or resizing the arc means moving the
    // stem as well.
    mark = Union(Union(ArcBand(8, 6.0f, 2.6f, 0.95f, -90, 150), Capsule({9.3f, 8.3f}, {8, 9.6f}, 0.95f)),
                 Circle(8, 12.4f, 1.1f));
  } else {
    mark = Union(Circle(8, 4.2f, 1.2f), RoundBox(8, 9.8f, 1.1f, 3.2f, 0.5f));
  }
  // The mark is cut out instead of painted, so the rim darkens its edges and the background can
  // show through the wider parts.
  Icon(img, Subtract(disc, mark));
  return img;
}

Image Exclaim() {
  Image img(C, C);
  // Growing the triangle by 0.8 also rounds its corners. Its points are therefore set further in
  // than the final outline.
  SDF tri = Offset(Polygon({{8, 2.0f}, {14.2f, 13.4f}, {1.8f, 13.4f}}), 0.8f);
  SDF mark = Union(Capsule({8, 6.0f}, {8, 9.4f}, 0.95f), Circle(8, 11.6f, 1.0f));
  Icon(img, Subtract(tri, mark));
  return img;
}

Image Cross(bool plus) {
  Image img(C, C);
  SDF s = plus ? Union(Capsule({8, 2.4f}, {8, 13.6f}, 1.6f), Capsule({2.4f, 8}, {13.6f, 8}, 1.6f))
               : Union(Capsule({3, 3}, {13, 13}, 1.6f), Capsule({13, 3}, {3, 13}, 1.6f));
  Icon(img, s);
  return img;
}

Image SliderHalf(bool left) {
  // The two halves meet in the middle of the track; each rounds one end.
  Image img(C, C);
  // The inner end lies 1.5 beyond the cell, so its round cap never shows and the track reaches the
  // seam at full height. The right half mirrors the left (16 - 17.5 = -1.5, 16 - 4 = 12); both
  // must change together or the seam will show.
  SDF track = left ? Capsule({4.0f, 8}, {17.5f, 8}, 2.4f) : Capsule({-1.5f, 8}, {12.0f, 8}, 2.4f);
  Fill(img, Blur(R(Offset(track, 0.7f)), 0.4f), Solid(Grey(0.05f, 0.6f)));
  // Darker at the top than at the bottom, the reverse of Icon, which makes the track look sunken.
  Fill(img, R(track), LinearY(5.6f, Grey(0.62f), 10.4f, Grey(1.f)));
  SDF groove = left ? Capsule({4.4f, 8}, {17.5f, 8}, 0.7f) : Capsule({-1.5f, 8}, {11.6f, 8}, 0.7f);
  Fill(img, R(groove), Solid(Grey(0.4f)));
  return img;
}

Image Knob() {
  Image img(C, C);
  SDF knob = RoundBox(8, 8, 4.2f, 6.6f, 3.4f);
  Fill(img, Blur(R(Offset(knob, 0.9f)), 0.6f), Solid(Grey(0.f, 0.6f)));
  Fill(img, R(knob), Radial(6.6f, 5.2f, 9, Grey(1.f), Grey(0.66f)));
  Detail(img,
         Union(Union(RoundBox(8, 6, 2.2f, 0.35f, 0.3f), RoundBox(8, 8, 2.2f, 0.35f, 0.3f)),
               RoundBox(8, 10, 2.2f, 0.35f, 0.3f)),
         0.45f);
  return img;
}

// Kind 0 is two bars, 1 a triangle pointing right, and any other value a square.
Image Media(int kind) {
  Image img(C, C);
  SDF s;
  if (kind == 0) s = Union(RoundBox(5.0f, 8, 1.9f, 5.6f, 0.6f), RoundBox(11.0f, 8, 1.9f, 5.6f, 0.6f));
  else if (kind == 1) s = Offset(Polygon({{4.4f, 2.8f}, {13.2f, 8}, {4.4f, 13.2f}}), 0.6f);
  else s = RoundBox(8, 8, 5.6f, 5.6f, 1.2f);
  Icon(img, s);
  return img;
}

}  // namespace

void MakeIcons(Output& out) {
  // Every cell starts as a blank image of full size, so an index left unassigned would simply stay
  // empty in the sheet.
  std::vector<Image> cell(64, Image(C, C));
  cell[0] = Orb();
  cell[1] = Simple(ShapeStar());
  cell[2] = Simple(ShapeHeart());
  cell[3] = KeyCap();
  // A mouse. The two thin cuts are 0.9 wide, so the rim fills them as dark lines; the horizontal
  // one runs past both sides and parts the buttons from the palm.
  cell[4] = Simple(Subtract(RoundBox(8, 8.6f, 4.8f, 6.6f, 4.6f),
                            Union(Capsule({8, 1.8f}, {8, 6.6f}, 0.45f), Capsule({3, 7.0f}, {13, 7.0f}, 0.45f))));
  cell[5] = Simple(ShapeTrophy());
  cell[6] = Simple(ShapeClock());
  cell[7] = Dot();
  cell[8] = Hat();
  cell[9] = Axis();
  cell[10] = JoyButton();
  cell[11] = Monitor(6.4f, 4.8f);   // 4:3
  cell[12] = Monitor(7.6f, 4.27f);  // 16:9
  cell[13] = Windowed();
  cell[14] = Fullscreen();
  cell[15] = Speaker(1, false);
  cell[16] = Simple(ShapeNote());
  cell[17] = Simple(ShapeGear());
  cell[18] = Simple(Film(false));
  cell[19] = Simple(Film(true));
  cell[20] = Simple(ShapeCheck());
  cell[21] = SliderHalf(true);
  cell[22] = SliderHalf(false);
  cell[23] = Knob();
  // Audio drivers in the audio layer's order: mixer, then silent, then others.
  cell[24] = Speaker(3, false);
  cell[25] = Speaker(0, true);
  cell[26] = Headphones();
  cell[27] = Chip();
  cell[28] = SineWave();
  cell[29] = Speaker(2, false);
  cell[30] = Plug();
  cell[31] = Simple(ShapeNote());
  cell[32] = Cross(false);
  cell[33] = Cross(true);
  cell[34] = Simple(Capsule({2.4f, 8}, {13.6f, 8}, 1.6f));
  // The four arrows are stored as up, down, left, right, hence the angles out of sequence.
  cell[35] = Arrow(0);
  cell[36] = Arrow(180);
  cell[37] = Arrow(270);
  cell[38] = Arrow(90);
  cell[39] = Media(0);
  cell[40] = Media(1);
  cell[41] = Media(2);
  cell[42] = House();
  cell[43] = Lock();
  cell[44] = Info(false);
  cell[45] = Info(true);
  cell[46] = Exclaim();
  cell[47] = Simple(ShapeCrown());
  cell[48] = Simple(ShapeBolt());
  cell[49] = Simple(ShapeFlag());
  cell[50] = Simple(ShapeShield());
  cell[51] = Simple(ShapeGem());
  cell[52] = Coin();
  cell[53] = Simple(ShapeBomb());
  cell[54] =
      Simple(Union(ShapeTarget(), Union(Capsule({8, 0.6f}, {8, 3.2f}, 0.6f), Capsule({8, 12.8f}, {8, 15.4f}, 0.6f))));
  cell[55] = Simple(ShapeEye());
  cell[56] = Floppy();
  cell[57] = Camera();
  cell[58] = Keyboard();
  cell[59] = Gamepad();
  cell[60] = Simple(ShapeHourglass());
  cell[61] = Trash();
  cell[62] = Sparkle();
  cell[63] = Pointer();

  Image sheet(8 * C, 8 * C);
  // The index alone fixes the place, row by row: cell 10 goes to column 2 of row 1, at pixel (32,
  // 16). Inserting a cell instead of replacing one would shift all that follow.
  for (int i = 0; i < 64; i++) Blit(sheet, cell[size_t(i)], (i % 8) * C, (i / 8) * C);
  out.png(out.common, "icons.png", sheet);
}

}  // namespace gen

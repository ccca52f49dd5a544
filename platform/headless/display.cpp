// Virtual display, drawing state and the record of draws.
#include <algorithm>
#include <cmath>

#include "headless.h"
#include "internal.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "pngio.h"

namespace {

// Drawing calls become records instead of pixels: each one copies the current colour, scale, font
// and so on into an entry of the frame being built. Flip moves that frame to where tests read the
// last one, charges its cost to the virtual clock and then lets the frame callbacks run. Draws are
// recorded only while a display is open, and Graphics starts each display with default drawing
// state and a virtual size equal to the real one.
struct DrawState {
  int red = 255, green = 255, blue = 255;
  float alpha = 1, rotation = 0, scaleX = 1, scaleY = 1, lineWidth = 1;
  int blend = MASKBLEND;
};

struct DisplayArea {
  std::vector<headless::Mode> modes;
  // Tells a list not filled in yet from one a test set on purpose, so an empty list given to
  // SetModes stays empty.
  bool modesSet = false;
  bool failFullScreen = false;
  bool open = false;
  int width = 0, height = 0, depth = 0;
  float virtualWidth = 0, virtualHeight = 0;
  int opens = 0;
  DrawState draw;
  std::vector<headless::DrawRecord> current, last;
  // One entry per Flip, so its size doubles as the frame number. Closing the display does not
  // clear it.
  std::vector<int> syncs;
  std::vector<std::string> texts;
} disp;

constexpr size_t kMaxModes = 1024;

std::vector<headless::Mode> DefaultModes() {
  static const int sizes[][2] = {{640, 480},  {800, 600},  {1024, 768}, {1280, 720}, {1280, 800},
                                 {1280, 960}, {1440, 900}, {1600, 900}, {1920, 1080}};
  std::vector<headless::Mode> out;
  // Nine sizes at three depths make 27 modes, grouped by size: indexes 0 to 2 are 640x480 at 16,
  // 24 and 32 bits.
  for (auto& s : sizes)
    for (int depth : {16, 24, 32}) out.push_back({s[0], s[1], depth, 60});
  return out;
}

// Modes as the platform serves them: 16 bits or more, at most 1024.
const std::vector<headless::Mode>& Modes() {
  if (!disp.modesSet) {
    disp.modes = DefaultModes();
    disp.modesSet = true;
  }
  return disp.modes;
}

// Copies the state by value, so a later SetColor or SetScale cannot change draws already recorded.
// The caller fills in what belongs to its kind, such as the text or the end point.
headless::DrawRecord Record(headless::DrawKind kind, float x, float y) {
  headless::DrawRecord r;
  r.kind = kind;
  r.x = x;
  r.y = y;
  r.red = disp.draw.red;
  r.green = disp.draw.green;
  r.blue = disp.draw.blue;
  r.alpha = disp.draw.alpha;
  r.rotation = disp.draw.rotation;
  r.scaleX = disp.draw.scaleX;
  r.scaleY = disp.draw.scaleY;
  r.lineWidth = disp.draw.lineWidth;
  r.blend = disp.draw.blend;
  r.font = GetImageFont();
  return r;
}

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Drops the unfinished frame but keeps the last one, the sync list and the texts, so they can
// still be read after the display is gone.
void Close() {
  disp.open = false;
  disp.width = disp.height = disp.depth = 0;
  disp.virtualWidth = disp.virtualHeight = 0;
  disp.current.clear();
  headless::detail::ForgetHeldInput();
}

}  // namespace

namespace headless::detail {
int RealWidth() { return disp.width; }
int RealHeight() { return disp.height; }
bool DisplayOpen() { return disp.open; }
void ResetDisplay() { disp = DisplayArea{}; }
}  // namespace headless::detail

int CountGraphicsModes() { return static_cast<int>(Modes().size()); }

GraphicsMode GetGraphicsMode(int index) {
  const auto& m = Modes();
  if (index < 0 || static_cast<size_t>(index) >= m.size()) return GraphicsMode{};
  const auto& x = m[static_cast<size_t>(index)];
  return GraphicsMode{x.width, x.height, x.depth, x.hertz};
}

// A 0 matches anything: 1280, 0, 32, 0 asks for any 1280 wide mode at 32 bits, which the default
// list has.
bool GraphicsModeExists(int width, int height, int depth, int hertz) {
  for (const auto& m : Modes()) {
    if ((width == 0 || m.width == width) && (height == 0 || m.height == height) && (depth == 0 || m.depth == depth) &&
        (hertz == 0 || m.hertz == hertz))
      return true;
  }
  return false;
}

void SetGraphicsDriver(int driver, int flags) {
  (void)driver;
  (void)flags;
}

bool Graphics(int width, int height, int depth, int hertz, int flags) {
  (void)hertz;
  (void)flags;
  // The old display goes before the arguments are checked, so a failed call leaves no display open
  // at all.
  if (disp.open) Close();
  if (width <= 0 || height <= 0 || depth < 0) return false;
  // Depth 0 is a window and is not affected by FailFullScreen. The mode list is not consulted for
  // either kind.
  if (depth > 0 && disp.failFullScreen) return false;
  disp.open = true;
  disp.width = width;
  disp.height = height;
  disp.depth = depth;
  disp.virtualWidth = static_cast<float>(width);
  disp.virtualHeight = static_cast<float>(height);
  disp.draw = DrawState{};
  disp.current.clear();
  ++disp.opens;
  headless::detail::ForgetHeldInput();
  return true;
}

void EndGraphics() {
  if (disp.open) Close();
}

bool GraphicsOpen() { return disp.open; }
int GraphicsWidth() { return disp.width; }
int GraphicsHeight() { return disp.height; }

void SetVirtualResolution(float width, float height) {
  // The negated comparisons also reject NaN, which would pass a plain "<= 0" test. Bad values
  // leave the current size in place, so the mouse mapping never divides by zero because of them.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return;
  disp.virtualWidth = width;
  disp.virtualHeight = height;
}
float VirtualResolutionWidth() { return disp.virtualWidth; }
float VirtualResolutionHeight() { return disp.virtualHeight; }

float VirtualMouseX() {
  float x = static_cast<float>(MouseX());
  // On a 1280 wide display with a virtual width of 640, a pointer at 320 reads as 160. With no
  // display open the real position is returned.
  return disp.open && disp.width > 0 ? x * disp.virtualWidth / static_cast<float>(disp.width) : x;
}
float VirtualMouseY() {
  float y = static_cast<float>(MouseY());
  return disp.open && disp.height > 0 ? y * disp.virtualHeight / static_cast<float>(disp.height) : y;
}
void MoveVirtualMouse(float x, float y) {
  if (disp.open && disp.virtualWidth > 0 && disp.virtualHeight > 0) {
    x = x * static_cast<float>(disp.width) / disp.virtualWidth;
    y = y * static_cast<float>(disp.height) / disp.virtualHeight;
  }
  // Converting NaN or infinity to int is undefined, so such a move is dropped. Other positions
  // lose their fraction.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  MoveMouse(static_cast<int>(x), static_cast<int>(y));
}

void Flip(int sync) {
  // Pushed first so that the size passed to NoteFlip is the new frame's number: the first flip
  // begins frame 1.
  disp.syncs.push_back(sync);
  int draws = static_cast<int>(disp.current.size());
  disp.last = std::move(disp.current);
  disp.current.clear();
  // The clock moves before NoteFlip so that time callbacks which the frame cost makes due run
  // within this same flip.
  headless::detail::Advance(headless::detail::FrameCostOf(draws));
  headless::detail::NoteFlip(static_cast<int>(disp.syncs.size()));
}

void SetColor(int red, int green, int blue) {
  disp.draw.red = Clamp255(red);
  disp.draw.green = Clamp255(green);
  disp.draw.blue = Clamp255(blue);
}
void GetColor(int& red, int& green, int& blue) {
  red = disp.draw.red;
  green = disp.draw.green;
  blue = disp.draw.blue;
}
void SetAlpha(float alpha) {
  if (!(alpha >= 0)) alpha = 0;  // NaN too
  if (alpha > 1) alpha = 1;
  disp.draw.alpha = alpha;
}
float GetAlpha() { return disp.draw.alpha; }
void SetBlend(int mode) {
  // An unknown mode is ignored and the current one stays.
  if (mode >= SOLIDBLEND && mode <= MASKBLEND) disp.draw.blend = mode;
}
int GetBlend() { return disp.draw.blend; }
void SetRotation(float degrees) { disp.draw.rotation = degrees; }
float GetRotation() { return disp.draw.rotation; }
void SetScale(float sx, float sy) {
  disp.draw.scaleX = sx;
  disp.draw.scaleY = sy;
}
void GetScale(float& sx, float& sy) {
  sx = disp.draw.scaleX;
  sy = disp.draw.scaleY;
}
void SetLineWidth(float width) { disp.draw.lineWidth = width; }
float GetLineWidth() { return disp.draw.lineWidth; }

void Cls() {
  // Clearing is recorded in order with the other draws; it does not remove those made earlier in
  // the frame.
  if (disp.open) disp.current.push_back(Record(headless::DrawKind::Cls, 0, 0));
}

// Nothing is rasterised here, so there is nothing to hold back.
void HoldDrawing(bool) {}

void DrawRect(float x, float y, float width, float height) {
  if (!disp.open) return;
  auto r = Record(headless::DrawKind::Rect, x, y);
  r.x2 = width;
  r.y2 = height;
  disp.current.push_back(r);
}

void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) {
  (void)drawLastPixel;
  if (!disp.open) return;
  auto r = Record(headless::DrawKind::Line, x1, y1);
  r.x2 = x2;
  r.y2 = y2;
  disp.current.push_back(r);
}

void DrawImage(int image, float x, float y, int frame) {
  // A frame number outside the image records nothing, so it does not count towards the frame cost
  // either.
  if (!disp.open || frame < 0 || frame >= ImageFrames(image)) return;
  auto r = Record(headless::DrawKind::Image, x, y);
  r.image = image;
  r.frame = frame;
  disp.current.push_back(r);
}

void DrawText(const std::string& text, float x, float y) {
  if (!disp.open) return;
  auto r = Record(headless::DrawKind::Text, x, y);
  r.text = text;
  disp.current.push_back(r);
  // Kept apart from the frame's records because those are replaced at each flip, while this list
  // goes on growing.
  disp.texts.push_back(text);
}

void GrabImage(int image, int x, int y, int frame) {
  (void)image;
  (void)x;
  (void)y;
  (void)frame;  // no pixels are kept; the image keeps its size
}

Pixmap GrabPixmap(int x, int y, int width, int height) {
  Pixmap p;
  if (!disp.open || width <= 0 || height <= 0) return p;
  // The area is clipped to the display, so the result may be smaller than asked: x -10 with width
  // 50 gives 40 columns from 0. The sums are made in 64 bits so that large arguments cannot
  // overflow.
  long long x0 = std::max(0, x), y0 = std::max(0, y);
  long long x1 = std::min<long long>(disp.width, static_cast<long long>(x) + width);
  long long y1 = std::min<long long>(disp.height, static_cast<long long>(y) + height);
  if (x1 <= x0 || y1 <= y0) return p;
  p.width = static_cast<int>(x1 - x0);
  p.height = static_cast<int>(y1 - y0);
  p.pixels.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
  for (size_t i = 3; i < p.pixels.size(); i += 4) p.pixels[i] = 255;  // opaque black
  return p;
}

bool SavePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression) {
  if (pixmap.width <= 0 || pixmap.height <= 0 ||
      pixmap.pixels.size() != static_cast<size_t>(pixmap.width) * pixmap.height * 4)
    return false;
  return EncodePNGFile(path, pixmap.width, pixmap.height, pixmap.pixels.data(), compression);
}

namespace headless {

void SetModes(const std::vector<Mode>& modes) {
  disp.modes.clear();
  for (const auto& m : modes) {
    if (m.depth < 16 || m.width <= 0 || m.height <= 0) continue;
    // Only accepted modes count towards the limit, not the ones skipped above.
    if (disp.modes.size() >= kMaxModes) break;
    disp.modes.push_back(m);
  }
  disp.modesSet = true;
}

void FailFullScreen(bool fail) { disp.failFullScreen = fail; }

DisplayState Display() {
  return DisplayState{disp.open,         disp.width,         disp.height, disp.depth,
                      disp.virtualWidth, disp.virtualHeight, disp.opens};
}

// This and the next refer to live lists: a later draw or flip changes what they show, so copy them
// to compare frames.
const std::vector<DrawRecord>& CurrentDraws() { return disp.current; }
const std::vector<DrawRecord>& LastFrameDraws() { return disp.last; }
int FlipCount() { return static_cast<int>(disp.syncs.size()); }
std::vector<int> FlipSyncs() { return disp.syncs; }
const std::vector<std::string>& AllTexts() { return disp.texts; }

}  // namespace headless

// Real OpenGL backend on Xvfb: what is drawn is read back from the frame.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/common/pngio.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sdl/gl_renderer.h"

namespace {

namespace fs = std::filesystem;

// Ints rather than bytes, so that -1 can mark a failed read and Near can subtract channels without
// wrapping.
struct RGB {
  int r, g, b;
};

// Rows are packed, four bytes to a pixel: in a pixmap 320 wide, pixel (305, 235) starts at byte
// (235 * 320 + 305) * 4 = 302020. The point is not checked against the size, so callers keep it
// inside.
RGB PixelAt(const Pixmap& pm, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * pm.width + x) * 4;
  return RGB{pm.pixels[i], pm.pixels[i + 1], pm.pixels[i + 2]};
}

// The grab draws whatever is still pending, so a pixel can be read in the middle of a frame,
// before any Flip, and drawing can go on after it.
RGB ReadPixel(int x, int y) {
  Pixmap pm = GrabPixmap(x, y, 1, 1);
  if (pm.width != 1) return RGB{-1, -1, -1};
  return PixelAt(pm, 0, 0);
}

::testing::AssertionResult Near(RGB got, RGB want, int tolerance = 2) {
  // The slack is per channel and covers the rounding of blended values: 200 * 100 / 255 is 78.4,
  // which may be stored a step to either side. Tests that need the exact colour pass 0.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

// Variadic, so the three channels land in the braces as one colour. It ends in a stream
// expression, which lets a caller append its own text, and x and y are evaluated a second time
// when a failure is printed.
#define EXPECT_PIXEL(x, y, ...) EXPECT_TRUE(Near(ReadPixel(x, y), RGB{__VA_ARGS__})) << "at " << (x) << "," << (y)

// An 8-bit RGB file without alpha, which EncodePNGFile cannot write.
bool WriteRGBPng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a failed write by jumping back to this point, past any destructors, so the code
  // below keeps to plain pointers and ints.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Row y starts at byte y * w * 3, so rgb must hold w * h * 3 bytes, top row first and without
  // padding.
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(rgb.data() + y * w * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at the close, so its result counts as part of the
  // write.
  return std::fclose(f) == 0;
}

// An empty result means neither face is installed. Tests that are about a loaded font then skip,
// while the one on new displays carries on with font 0.
std::string FontPath() {
  for (const char* p :
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (fs::exists(p)) return p;
  return "";
}

// Gives each test a newly opened 320 x 240 display, cleared, and a scratch folder. The folder is
// named after the process id, so test processes running side by side do not share files.
class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("realwindow_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A fatal failure here keeps gtest from running the test's body, but TearDown still runs, so
    // EndGraphics is then called with no display open.
    ASSERT_TRUE(Graphics(320, 240, 0)) << "no display; run under Xvfb";
    // With this off, a loaded image has its handle at its top left, which the coordinates in the
    // tests count on. The test that needs centring turns it on around its load.
    AutoMidHandle(false);
    Cls();
  }
  void TearDown() override {
    EndGraphics();
    // With an error_code, a failed removal is ignored instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // 4 x 2 RGBA image: left cell red/green over blue/white, right cell all yellow.
  std::string TwoCellPng() {
    // The first 2 x 2 cell holds four different colours, so a flipped, mirrored or shifted cell
    // shows up in the pixels read. The second is plain yellow, which tells the two frames apart.
    std::vector<std::uint8_t> px = {
        255, 0, 0,   255, 0,   255, 0,   255, 255, 255, 0, 255, 255, 255, 0, 255,
        0,   0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 0, 255,
    };
    std::string p = Path("cells.png");
    // A fatal assertion cannot stand in a function that returns a value, so a failed write is only
    // recorded here and the test goes on.
    EXPECT_TRUE(EncodePNGFile(p, 4, 2, px.data(), 9));
    return p;
  }

  fs::path dir_;
};

TEST_F(RealWindow, RectanglesFillExactlyTheirPixels) {
  SetBlend(SOLIDBLEND);
  SetColor(255, 0, 0);
  // Covers 10 to 29 on both axes: the far edge, 10 + 20 = 30, is already outside. The checks
  // therefore read the last pixel inside and the first beyond it.
  DrawRect(10, 10, 20, 20);
  SetColor(0, 0, 255);
  DrawRect(40, 10, 5, 5);
  EXPECT_PIXEL(10, 10, 255, 0, 0);
  EXPECT_PIXEL(29, 29, 255, 0, 0);
  EXPECT_PIXEL(30, 30, 0, 0, 0);
  EXPECT_PIXEL(9, 10, 0, 0, 0);
  EXPECT_PIXEL(44, 14, 0, 0, 255);
  EXPECT_PIXEL(45, 14, 0, 0, 0);
}

TEST_F(RealWindow, ScaleAndClockwiseRotationActAboutTheRectCorner) {
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  SetScale(2, 3);
  DrawRect(10, 10, 10, 10);  // covers 10..29 x 10..39
  SetScale(1, 1);
  SetRotation(90);
  // With y pointing down, a clockwise quarter turn takes an offset (dx, dy) to (-dy, dx): the
  // length of 40 runs down from y 100, and the height of 4 goes left from x 200. Pixel (220, 101)
  // would be lit had the bar not turned.
  DrawRect(200, 100, 40, 4);  // a bar to the right turns to point down: x 196..199, y 100..139
  EXPECT_PIXEL(29, 39, 255, 255, 255);
  EXPECT_PIXEL(30, 20, 0, 0, 0);
  EXPECT_PIXEL(20, 40, 0, 0, 0);
  EXPECT_PIXEL(198, 130, 255, 255, 255);
  EXPECT_PIXEL(220, 101, 0, 0, 0);
  EXPECT_PIXEL(198, 98, 0, 0, 0);
}

TEST_F(RealWindow, ImagesDrawAroundTheirHandleWithTheirFrames) {
  std::string p = TwoCellPng();
  int strip = LoadAnimImage(p, 2, 2, 0, 2, 0);
  ASSERT_NE(strip, 0);
  EXPECT_EQ(ImageWidth(strip), 2);
  EXPECT_EQ(ImageHeight(strip), 2);
  EXPECT_EQ(ImageFrames(strip), 2);
  SetScale(10, 10);
  DrawImage(strip, 20, 20, 0);  // 20..39: red green / blue white
  DrawImage(strip, 60, 20, 1);  // yellow
  // The handle scales with the image: the middle of a 2 x 2 cell is (1, 1), 10 pixels in at scale
  // 10, so drawing at 150 starts at 140.
  MidHandleImage(strip);
  DrawImage(strip, 150, 150, 0);  // centred: 140..159
  DrawImage(strip, 200, 150, 2);  // no such frame
  DrawImage(0, 250, 150, 0);      // no image
  EXPECT_PIXEL(25, 25, 255, 0, 0);
  EXPECT_PIXEL(35, 25, 0, 255, 0);
  EXPECT_PIXEL(25, 35, 0, 0, 255);
  EXPECT_PIXEL(35, 35, 255, 255, 255);
  EXPECT_PIXEL(40, 25, 0, 0, 0);
  EXPECT_PIXEL(65, 35, 255, 255, 0);
  EXPECT_PIXEL(141, 141, 255, 0, 0);
  EXPECT_PIXEL(158, 158, 255, 255, 255);
  EXPECT_PIXEL(160, 150, 0, 0, 0);
  // A wrongly accepted frame 2 would cover 190 to 209 by 140 to 159, so this pixel and the next
  // look into two of its quarters.
  EXPECT_PIXEL(195, 145, 0, 0, 0);
  EXPECT_PIXEL(205, 155, 0, 0, 0);
  EXPECT_PIXEL(250, 150, 0, 0, 0);

  // The setting counts at load time: it is off again before the draw, yet the image stays centred.
  // Its handle is (2, 1), which puts its left edge at 100 - 2 = 98 and its top at 100 - 1 = 99.
  AutoMidHandle(true);
  int centred = LoadImage(p, 0);
  AutoMidHandle(false);
  ASSERT_NE(centred, 0);
  SetScale(1, 1);
  Cls();
  DrawImage(centred, 100, 100);  // 4 x 2 around (100, 100): 98..101 x 99..100
  EXPECT_PIXEL(98, 99, 255, 0, 0);
  EXPECT_PIXEL(101, 100, 255, 255, 0);
  EXPECT_PIXEL(97, 99, 0, 0, 0);
  EXPECT_PIXEL(98, 101, 0, 0, 0);
}

TEST_F(RealWindow, BadImageInputGivesNoImage) {
  EXPECT_EQ(LoadImage(Path("missing.png")), 0);
  std::FILE* f = std::fopen(Path("junk.png").c_str(), "wb");
  std::fputs("not a png at all", f);
  std::fclose(f);
  EXPECT_EQ(LoadImage(Path("junk.png")), 0);
  std::string p = TwoCellPng();
  // The three calls ask for what a 4 x 2 image cannot give: cells 1 and 2 where only 0 and 1
  // exist, cells of no width, and a cell 8 wide.
  EXPECT_EQ(LoadAnimImage(p, 2, 2, 1, 2), 0);  // only 2 cells
  EXPECT_EQ(LoadAnimImage(p, 0, 2, 0, 1), 0);
  EXPECT_EQ(LoadAnimImage(p, 8, 2, 0, 1), 0);
  EXPECT_EQ(CreateImage(0, 4), 0);
  EXPECT_EQ(CreateImage(4, 4, 0), 0);
  // 8000 x 8000 x 4 bytes is 256 MB a frame and 25.6 GB for the hundred, a size that also
  // overflows a 32-bit count.
  EXPECT_EQ(CreateImage(8000, 8000, 100), 0);  // gigabytes
  EXPECT_EQ(ImageWidth(0), 0);
  // A handle that was not given out must read like handle 0 instead of being looked up blindly.
  EXPECT_EQ(ImageWidth(12345), 0);
}

TEST_F(RealWindow, MaskedImageWithoutAlphaDropsPureBlack) {
  // 2 x 1: pure black, then dark grey (1, 1, 1) which must stay.
  std::string p = Path("rgb.png");
  ASSERT_TRUE(WriteRGBPng(p, 2, 1, {0, 0, 0, 1, 1, 1}));
  // The same file is loaded twice, so the flag is the one difference: masked, pure black becomes
  // transparent; plain, it stays a colour.
  int masked = LoadImage(p, MASKEDIMAGE);
  int plain = LoadImage(p, 0);
  ASSERT_NE(masked, 0);
  // The green ground tells a dropped pixel from a black one. On a cleared screen both would read
  // black.
  SetBlend(SOLIDBLEND);
  SetColor(0, 200, 0);
  DrawRect(0, 0, 100, 100);
  SetColor(255, 255, 255);
  SetBlend(MASKBLEND);
  SetScale(10, 10);
  DrawImage(masked, 10, 10);
  DrawImage(plain, 50, 10);
  EXPECT_PIXEL(15, 15, 0, 200, 0);
  EXPECT_PIXEL(25, 15, 1, 1, 1);
  EXPECT_PIXEL(55, 15, 0, 0, 0);
}

struct BlendCase {
  const char* name;
  int mode;
  float alpha;
  RGB expected;  // source (200, 50, 0) over the screen (100, 100, 100)
};

TEST_F(RealWindow, BlendModesCombineWithTheScreen) {
  // Worked for red: alpha gives 200 * 0.5 + 100 * 0.5 = 150, light 100 + 200 * 0.5 = 200, and
  // shade 200 * 100 / 255 = 78 whatever the alpha. Mask does not mix: at 0.5 the colour is drawn
  // whole, at 0.45 not at all.
  const BlendCase cases[] = {
      {"solid ignores alpha", SOLIDBLEND, 0.5f, {200, 50, 0}},
      {"alpha", ALPHABLEND, 0.5f, {150, 75, 50}},
      {"light adds src*a", LIGHTBLEND, 0.5f, {200, 125, 100}},
      {"shade multiplies", SHADEBLEND, 0.5f, {78, 20, 0}},
      {"mask keeps alpha 0.5", MASKBLEND, 0.5f, {200, 50, 0}},
      {"mask drops alpha below 0.5", MASKBLEND, 0.45f, {100, 100, 100}},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The grey ground is laid anew for each case, or the patch would combine with the one left by
    // the case before.
    SetBlend(SOLIDBLEND);
    SetColor(100, 100, 100);
    DrawRect(0, 0, 50, 50);
    SetBlend(c.mode);
    SetAlpha(c.alpha);
    SetColor(200, 50, 0);
    DrawRect(10, 10, 20, 20);
    SetAlpha(1);
    EXPECT_PIXEL(20, 20, c.expected.r, c.expected.g, c.expected.b);
    EXPECT_PIXEL(40, 40, 100, 100, 100);
  }
}

TEST_F(RealWindow, AlphaAndAdditiveQuadsInOneBatchKeepTheirOwnBlend) {
  SetBlend(SOLIDBLEND);
  SetColor(100, 100, 100);
  DrawRect(0, 0, 100, 50);
  SetColor(200, 50, 0);
  SetAlpha(0.5f);
  SetBlend(ALPHABLEND);
  DrawRect(10, 10, 20, 20);
  SetBlend(LIGHTBLEND);
  DrawRect(40, 10, 20, 20);
  SetBlend(ALPHABLEND);
  DrawRect(70, 10, 20, 20);
  SetBlend(LIGHTBLEND);
  // The two quads share 80 to 89 by 20 to 29, where order shows. Alpha first gives (150, 75, 50),
  // and light then adds (100, 25, 0) to make (250, 100, 50). The other way round would give about
  // (200, 88, 50).
  DrawRect(80, 20, 20, 20);  // over the last alpha quad
  EXPECT_PIXEL(20, 20, 150, 75, 50);
  EXPECT_PIXEL(50, 20, 200, 125, 100);
  EXPECT_PIXEL(75, 15, 150, 75, 50);
  EXPECT_PIXEL(85, 25, 250, 100, 50);
}

TEST_F(RealWindow, MaskModeDropsLowTextureAlpha) {
  // Alpha 100 (below half) and 160 (above).
  std::vector<std::uint8_t> px = {255, 255, 255, 100, 255, 255, 255, 160};
  std::string p = Path("alpha.png");
  ASSERT_TRUE(EncodePNGFile(p, 2, 1, px.data(), 9));
  int im = LoadImage(p, 0);
  ASSERT_NE(im, 0);
  EXPECT_EQ(GetBlend(), MASKBLEND);  // a new display starts in mask mode
  SetScale(10, 10);
  DrawImage(im, 0, 0);
  // 100 / 255 is 0.39, under the cut at a half, so nothing is drawn. 160 / 255 is 0.63 and is
  // drawn whole: pure white, where a blend over black would read 160.
  EXPECT_PIXEL(5, 5, 0, 0, 0);
  EXPECT_PIXEL(15, 5, 255, 255, 255);
}

TEST_F(RealWindow, LinesCoverTheirPixelsAndWideOnesAreQuads) {
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  // The end point is drawn by default, so 10 to 20 lights eleven pixels. The false on the next
  // line leaves pixel 20 out.
  DrawLine(10, 50, 20, 50);
  DrawLine(10, 60, 20, 60, false);
  // A width of 5 reaches about 2.5 to either side of y 100. Rows 98 and 102 must be lit, 96 and
  // 104 dark; 97 and 103 are not read, which leaves the rounding of the edge open.
  SetLineWidth(5);
  DrawLine(100, 100, 150, 100);
  EXPECT_PIXEL(10, 50, 255, 255, 255);
  EXPECT_PIXEL(20, 50, 255, 255, 255);
  EXPECT_PIXEL(21, 50, 0, 0, 0);
  EXPECT_PIXEL(15, 49, 0, 0, 0);
  EXPECT_PIXEL(15, 51, 0, 0, 0);
  EXPECT_PIXEL(19, 60, 255, 255, 255);
  EXPECT_PIXEL(20, 60, 0, 0, 0);
  EXPECT_PIXEL(125, 98, 255, 255, 255);
  EXPECT_PIXEL(125, 102, 255, 255, 255);
  EXPECT_PIXEL(125, 96, 0, 0, 0);
  EXPECT_PIXEL(125, 104, 0, 0, 0);
}

TEST_F(RealWindow, VirtualResolutionScalesDrawing) {
  // 320 / 160 = 2, so one virtual unit is two real pixels. Drawing takes virtual units, while the
  // read-back and GraphicsWidth stay in real ones.
  SetVirtualResolution(160, 120);
  EXPECT_EQ(VirtualResolutionWidth(), 160);
  EXPECT_EQ(VirtualResolutionHeight(), 120);
  SetBlend(SOLIDBLEND);
  SetColor(0, 255, 0);
  DrawRect(10, 10, 10, 10);  // real 20..39
  EXPECT_PIXEL(20, 20, 0, 255, 0);
  EXPECT_PIXEL(39, 39, 0, 255, 0);
  EXPECT_PIXEL(19, 25, 0, 0, 0);
  EXPECT_PIXEL(40, 25, 0, 0, 0);
  EXPECT_EQ(GraphicsWidth(), 320);
}

TEST_F(RealWindow, PointerIsScaledToTheVirtualResolution) {
  SetVirtualResolution(160, 120);
  // MoveMouse and MouseX work in real pixels, their virtual counterparts in units of two: 80 reads
  // as 40, and a virtual 150 comes back as 300. The new position must be readable at once, with no
  // wait for an event.
  MoveMouse(80, 60);
  EXPECT_FLOAT_EQ(VirtualMouseX(), 40);
  EXPECT_FLOAT_EQ(VirtualMouseY(), 30);
  MoveVirtualMouse(150, 12);
  EXPECT_EQ(MouseX(), 300);
  EXPECT_EQ(MouseY(), 24);
}

TEST_F(RealWindow, TextSitsBelowAndRightOfItsTopLeft) {
  SetBlend(ALPHABLEND);
  SetImageFont(0);
  const int w = TextWidth("HH"), h = TextHeight("HH");
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  DrawText("HH", 100, 100);
  // The grab starts 20 pixels above and left of the text, so its top left is (20, 20) in the
  // pixmap and ink on any side of the measured box is caught.
  Pixmap pm = GrabPixmap(80, 80, 80, 80);
  ASSERT_EQ(pm.width, 80);
  int lit = 0, outside = 0;
  for (int y = 0; y < pm.height; ++y)
    for (int x = 0; x < pm.width; ++x) {
      if (PixelAt(pm, x, y).r < 128) continue;
      ++lit;
      if (x < 20 || y < 20 || x >= 20 + w || y >= 20 + h) ++outside;
    }
  // Without this floor a frame with no text at all would pass the check below.
  EXPECT_GT(lit, 4);
  EXPECT_EQ(outside, 0);
}

TEST_F(RealWindow, FontsMeasurePerFontAndUnknownHandlesFallBack) {
  std::string path = FontPath();
  if (path.empty()) GTEST_SKIP() << "no DejaVu font installed";
  int big = LoadImageFont(path, 40);
  ASSERT_NE(big, 0);
  EXPECT_EQ(LoadImageFont(Path("missing.ttf"), 20), 0);
  SetImageFont(0);
  const int builtinW = TextWidth("Skorp"), builtinH = TextHeight("x");
  SetImageFont(big);
  EXPECT_EQ(GetImageFont(), big);
  EXPECT_GT(TextWidth("Skorp"), builtinW);
  // Height belongs to the font and not to the characters: an empty string has it too, and text
  // without ascenders is as high as text with them.
  EXPECT_GT(TextHeight(""), builtinH);
  EXPECT_EQ(TextHeight("a"), TextHeight("Wy"));
  // A handle that names no font selects font 0; it does not leave the last font in place.
  SetImageFont(big + 100);
  EXPECT_EQ(GetImageFont(), 0);
  EXPECT_EQ(TextWidth("Skorp"), builtinW);
}

TEST_F(RealWindow, FrameStaysReadableAfterFlip) {
  SetBlend(SOLIDBLEND);
  SetColor(255, 128, 0);
  DrawRect(0, 0, 320, 240);
  Flip(0);
  EXPECT_PIXEL(160, 120, 255, 128, 0);
  // Nothing is drawn between the two flips. A bare swap of buffers could bring up an older
  // picture, so the frame has to be kept across it.
  Flip(0);
  EXPECT_PIXEL(5, 5, 255, 128, 0);
}

TEST_F(RealWindow, PacedFlipHoldsSixtyFramesASecond) {
  // One paced flip before the clock starts, so the measured ones begin close to a tick.
  Flip(-1);
  auto start = std::chrono::steady_clock::now();
  // Twelve frames at 60 a second take 200 ms, and the bound is 10 * 1000 / 60 = 166. There is no
  // upper bound, since a busy host may take longer.
  for (int i = 0; i < 12; ++i) Flip(-1);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // Twelve ticks, less slack for a slow first present; unpaced it takes a few ms.
  EXPECT_GE(ms, 10 * 1000 / 60);
}

TEST_F(RealWindow, GrabPixmapClipsAndSavesADecodablePng) {
  SetBlend(SOLIDBLEND);
  SetColor(10, 20, 30);
  DrawRect(300, 220, 20, 20);
  // The window asked for runs off the frame on both axes: 320 - 310 = 10 columns and 240 - 230 =
  // 10 rows are left. The grab at x 400 has nothing left and comes back with width 0.
  Pixmap pm = GrabPixmap(310, 230, 50, 50);
  EXPECT_EQ(pm.width, 10);
  EXPECT_EQ(pm.height, 10);
  EXPECT_EQ(GrabPixmap(400, 0, 10, 10).width, 0);

  Pixmap whole = GrabPixmap(0, 0, 320, 240);
  ASSERT_EQ(whole.width, 320);
  std::string p = Path("shot.png");
  ASSERT_TRUE(SavePixmapPNG(whole, p));
  DecodedImage back;
  ASSERT_TRUE(DecodePNGFile(p, back));
  EXPECT_EQ(back.width, 320);
  EXPECT_EQ(back.height, 240);
  // PNG loses nothing and both sides are packed RGBA, so the bytes must match exactly.
  EXPECT_EQ(back.rgba, whole.pixels);
  EXPECT_EQ(whole.pixels[(235 * 320 + 305) * 4 + 2], 30);
  EXPECT_EQ(whole.pixels[(235 * 320 + 305) * 4 + 3], 255);  // the frame is opaque

  // A missing folder and a pixmap without pixels are both reported by the return value.
  EXPECT_FALSE(SavePixmapPNG(whole, Path("no/such/dir/shot.png")));
  EXPECT_FALSE(SavePixmapPNG(Pixmap{}, Path("empty.png")));
}

TEST_F(RealWindow, GrabImageCopiesTheFrameIntoAnImage) {
  int im = CreateImage(8, 8, 2);
  ASSERT_NE(im, 0);
  SetBlend(SOLIDBLEND);
  SetColor(0, 0, 255);
  DrawRect(20, 20, 4, 8);
  SetColor(255, 0, 0);
  DrawRect(24, 20, 4, 8);
  // Takes 20 to 27 on both axes, blue on the left and red on the right, into frame 1. It must come
  // before the Cls, which wipes the original.
  GrabImage(im, 20, 20, 1);
  Cls();
  // The drawing colour tints images. The red left from the last rectangle would turn the blue half
  // black.
  SetColor(255, 255, 255);
  DrawImage(im, 100, 100, 1);
  DrawImage(im, 200, 100, 0);  // frame 0 stays blank
  EXPECT_PIXEL(101, 104, 0, 0, 255);
  EXPECT_PIXEL(106, 104, 255, 0, 0);
  EXPECT_PIXEL(204, 104, 0, 0, 0);
}

TEST_F(RealWindow, FreedImagesDrawNothingAndTheirRoomIsReused) {
  std::string p = TwoCellPng();
  int first = LoadAnimImage(p, 2, 2, 0, 2, 0);
  FreeImage(first);
  EXPECT_EQ(ImageWidth(first), 0);
  SetScale(10, 10);
  DrawImage(first, 20, 20, 1);
  EXPECT_PIXEL(25, 25, 0, 0, 0);
  // Same size again: the freed cells are reused and must hold the new pixels.
  std::vector<std::uint8_t> cyan(2 * 2 * 4, 255);
  for (std::size_t i = 0; i < cyan.size(); i += 4) cyan[i] = 0;
  std::string q = Path("cyan.png");
  ASSERT_TRUE(EncodePNGFile(q, 2, 2, cyan.data(), 9));
  int second = LoadAnimImage(q, 2, 2, 0, 1, 0);
  ASSERT_NE(second, 0);
  // The room may be reused but the handle may not, or a stale copy of the first handle would draw
  // the second image.
  EXPECT_NE(second, first);
  SetImageHandle(second, 1, 1);
  DrawImage(second, 60, 60);  // handle (1, 1) at scale 10: 50..69
  EXPECT_PIXEL(51, 51, 0, 255, 255);
  EXPECT_PIXEL(68, 68, 0, 255, 255);
  EXPECT_PIXEL(49, 55, 0, 0, 0);
}

// A font asked for again at the same size is the same font, and its glyphs,
// placed at its first draw, come from its file wherever the current folder
// is by then.
TEST_F(RealWindow, AFontIsLoadedOnceAndDrawsFromAnotherFolder) {
  const std::string font = FontPath();
  if (font.empty()) GTEST_SKIP() << "no DejaVu font installed";
  // A copy in the scratch folder gives the font a name that works only while that folder is the
  // current one.
  fs::copy_file(font, Path("face.ttf"));
  const fs::path back = fs::current_path();
  fs::current_path(dir_);
  const int handle = LoadImageFont("face.ttf", 30);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(LoadImageFont("face.ttf", 30), handle);
  // A bare name and a full path that lead to the same file must give one handle, so the match is
  // on the file and not on the text passed in. The size counts too: 31 is another font.
  EXPECT_EQ(LoadImageFont(Path("face.ttf"), 30), handle);
  EXPECT_NE(LoadImageFont("face.ttf", 31), handle);
  fs::current_path(back);
  SetImageFont(handle);
  SetBlend(ALPHABLEND);
  DrawText("HH", 20, 20);
  Pixmap pm = GrabPixmap(20, 20, TextWidth("HH"), TextHeight("HH"));
  int lit = 0;
  for (std::size_t i = 0; i < pm.pixels.size(); i += 4) lit += pm.pixels[i] > 128;
  EXPECT_GT(lit, 40);
}

// A large image's own page, given back when it is freed, serves the next
// large image, its white block included; the small images beside it keep
// their pixels.
TEST_F(RealWindow, PagesGivenBackServeTheNextImages) {
  const std::string p = TwoCellPng();
  // The first round frees both images, so the second can draw on what was given back. Ten pixels
  // more in width make sure the reuse does not depend on an equal size.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int large = CreateImage(700 + round * 10, 600);
    ASSERT_NE(large, 0);
    const int cells = LoadAnimImage(p, 2, 2, 0, 2, 0);
    ASSERT_NE(cells, 0);
    Cls();
    SetScale(10, 10);
    DrawImage(cells, 20, 20, 1);
    SetScale(1, 1);
    DrawImage(large, 0, 0);  // clear; the rectangle joins its page's batch
    SetColor(0, 255, 0);
    DrawRect(100, 100, 10, 10);
    SetColor(255, 255, 255);
    EXPECT_PIXEL(25, 25, 255, 255, 0);
    // The rectangle takes its white from the large image's page, so a reused page without its
    // white block would show here.
    EXPECT_PIXEL(105, 105, 0, 255, 0);
    FreeImage(cells);
    FreeImage(large);
  }
}

// Images enough to grow their page's texture many times over: every one
// still draws its own pixels afterwards.
TEST_F(RealWindow, ImagesKeepTheirPixelsAsTheirPageGrows) {
  // For i from 0 to 39 red climbs from 40 to 235 and green falls from 250 to 55. A step of 5 is
  // more than the slack of 2, so a neighbour's pixels cannot pass for an image's own.
  auto colour = [](int i) { return RGB{40 + 5 * i, 250 - 5 * i, (i * 37) % 256}; };
  std::vector<int> images;
  for (int i = 0; i < 40; ++i) {
    const RGB c = colour(i);
    std::vector<std::uint8_t> px(300 * 60 * 4);
    for (std::size_t t = 0; t < px.size(); t += 4) {
      px[t] = static_cast<std::uint8_t>(c.r);
      px[t + 1] = static_cast<std::uint8_t>(c.g);
      px[t + 2] = static_cast<std::uint8_t>(c.b);
      px[t + 3] = 255;
    }
    const std::string path = Path("band" + std::to_string(i) + ".png");
    ASSERT_TRUE(EncodePNGFile(path, 300, 60, px.data(), 1));
    images.push_back(LoadImage(path, 0));
    ASSERT_NE(images.back(), 0);
  }
  SetBlend(SOLIDBLEND);
  // The drawing starts only when all forty are loaded, so the early images have been through the
  // growth of the page. The checks read the first pixel, the last at (10 + 299, 10 + 59), and the
  // one beyond.
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    Cls();
    DrawImage(images[static_cast<std::size_t>(i)], 10, 10);
    const RGB c = colour(i);
    EXPECT_PIXEL(10, 10, c.r, c.g, c.b);
    EXPECT_PIXEL(309, 69, c.r, c.g, c.b);
    EXPECT_PIXEL(310, 70, 0, 0, 0);
  }
}

TEST_F(RealWindow, NewDisplayStartsFromTheDefaultStateAndKeepsAssets) {
  std::string p = TwoCellPng();
  int im = LoadAnimImage(p, 2, 2, 0, 2, 0);
  std::string fontPath = FontPath();
  int font = fontPath.empty() ? 0 : LoadImageFont(fontPath, 24);
  SetImageFont(font);
  const int textW = TextWidth("Vorrel");
  // The settings are moved off their defaults before the display closes, so one that is carried
  // over to the next display shows up below.
  SetColor(1, 2, 3);
  SetAlpha(0.25f);
  SetBlend(LIGHTBLEND);
  SetRotation(33);
  SetScale(2, 4);
  SetLineWidth(3);
  SetVirtualResolution(100, 100);
  EndGraphics();
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(GraphicsWidth(), 0);
  ASSERT_TRUE(Graphics(400, 300, 0));

  int r, g, b;
  GetColor(r, g, b);
  float sx, sy;
  GetScale(sx, sy);
  // With 255 as the highest channel value, the sum can reach 765 only when all three are full.
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(GetAlpha(), 1.0f);
  EXPECT_EQ(GetBlend(), MASKBLEND);
  EXPECT_EQ(GetRotation(), 0.0f);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  EXPECT_EQ(GetLineWidth(), 1.0f);
  EXPECT_EQ(VirtualResolutionWidth(), 400);
  EXPECT_EQ(VirtualResolutionHeight(), 300);
  // The chosen font is kept along with the loaded assets, unlike the drawing state, which starts
  // afresh.
  EXPECT_EQ(GetImageFont(), font);
  EXPECT_EQ(TextWidth("Vorrel"), textW);

  Cls();
  SetScale(10, 10);
  // The handle comes from the closed display, so its pixels have to reach the new one without
  // another load.
  DrawImage(im, 20, 20, 1);
  EXPECT_PIXEL(25, 25, 255, 255, 0);
  SetScale(1, 1);
  SetBlend(ALPHABLEND);
  DrawText("Vorrel", 100, 200);
  Pixmap pm = GrabPixmap(100, 200, textW, TextHeight("V"));
  int lit = 0;
  for (std::size_t i = 0; i < pm.pixels.size(); i += 4) lit += pm.pixels[i] > 128;
  EXPECT_GT(lit, 10);
}

TEST_F(RealWindow, ManySpritesGoOutInAFewDrawCalls) {
  std::string p = TwoCellPng();
  int im = LoadAnimImage(p, 2, 2, 0, 2, FILTEREDIMAGE);
  ASSERT_NE(im, 0);
  // Sends out what is pending, so the count that follows holds this test's drawing alone.
  Flip(0);
  const long before = gfx::DrawCallCount();
  SetBlend(ALPHABLEND);
  // 5000 sprites and 50 rectangles make 5050 quads. Rotation, tint, alpha and frame change along
  // the way, and none of these may split a batch.
  for (int i = 0; i < 5000; ++i) {
    SetRotation(static_cast<float>(i % 360));
    SetColor(i % 256, 255 - i % 256, 128);
    SetAlpha(static_cast<float>(i % 100) / 100.0f);
    DrawImage(im, static_cast<float>(i % 300), static_cast<float>(i % 200), i % 2);
    if (i % 100 == 0) DrawRect(static_cast<float>(i % 300), 10, 3, 3);
  }
  DrawText("score 1234", 10, 10);
  Flip(0);
  // Two chunks of sprites and rectangles, and the text from its glyph page.
  EXPECT_LE(gfx::DrawCallCount() - before, 3);
  EXPECT_GE(gfx::DrawCallCount() - before, 1);

  // Sprites and additive glows share a batch; a change to multiply splits it.
  long mid = gfx::DrawCallCount();
  for (int i = 0; i < 10; ++i) {
    SetBlend(i % 2 ? ALPHABLEND : LIGHTBLEND);
    DrawImage(im, 10, 10);
  }
  Flip(0);
  EXPECT_EQ(gfx::DrawCallCount() - mid, 1);
  mid = gfx::DrawCallCount();
  // Multiply at 0, alpha at 1, and so on: the mode changes at each image, so ten images cost ten
  // calls.
  for (int i = 0; i < 10; ++i) {
    SetBlend(i % 2 ? ALPHABLEND : SHADEBLEND);
    DrawImage(im, 10, 10);
  }
  Flip(0);
  EXPECT_EQ(gfx::DrawCallCount() - mid, 10);
}

// Every pixel its own quad, more than the vertex buffer holds, after small
// draws that fill part of it: each quad lands where it was drawn.
TEST_F(RealWindow, AFrameOfMoreQuadsThanTheVertexBufferHoldsIsDrawnWhole) {
  // Red repeats after 256 columns: x 10 and x 266 both give 10. Blue, 64 against 192, tells those
  // apart and green is the row, so no two pixels share a colour and a misplaced quad cannot hide.
  auto colour = [](int x, int y) { return RGB{x & 255, y, 64 + 128 * (x >> 8)}; };
  SetBlend(MASKBLEND);
  // The mode changes at every thirtieth rectangle, which sends these out as several small draws.
  // Their marks on the top row are painted over by the full frame of 76,800 quads that follows.
  for (int i = 0; i < 300; ++i) {
    SetColor(255, 255, 255);
    DrawRect(static_cast<float>(i % 300), 0, 1, 1);
    if (i % 30 == 0) SetBlend(i % 60 ? MASKBLEND : SHADEBLEND);
  }
  SetBlend(MASKBLEND);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const RGB c = colour(x, y);
      SetColor(c.r, c.g, c.b);
      DrawRect(static_cast<float>(x), static_cast<float>(y), 1, 1);
    }
  const Pixmap pm = GrabPixmap(0, 0, 320, 240);
  ASSERT_EQ(pm.width, 320);
  ASSERT_EQ(pm.height, 240);
  // Counts all wrong pixels but prints the first five only, since one lost stretch of quads would
  // otherwise print thousands.
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (!Near(PixelAt(pm, x, y), colour(x, y), 0) && ++wrong <= 5)
        ADD_FAILURE() << "at " << x << "," << y << ": " << Near(PixelAt(pm, x, y), colour(x, y), 0).message();
  EXPECT_EQ(wrong, 0);
}

// After a heavy frame, a stretch of light ones gives back the room it took;
// drawing goes on right through and after, heavy again too.
TEST_F(RealWindow, QuietFramesGiveBackWhatAHeavyFrameHeld) {
  auto heavy = [] {
    SetBlend(MASKBLEND);
    // 40000 quads of one pixel go over the same 100 x 100 area four times. The light frames draw
    // at 150 to 159, so the two never overlap.
    for (int i = 0; i < 40000; ++i) {
      SetColor(0, 0, 255);
      DrawRect(static_cast<float>(i % 100), static_cast<float>(i / 100 % 100), 1, 1);
    }
  };
  auto light = [](int frame) {
    Cls();
    SetBlend(MASKBLEND);
    SetColor(255, frame % 256, 0);
    DrawRect(150, 150, 10, 10);
  };
  heavy();
  Flip(0);
  const std::size_t held = gfx::RendererPendingRoom();
  EXPECT_GE(held, 16384u);
  for (int frame = 0; frame < 150; ++frame) {
    light(frame);
    // Frames 0, 50 and 100 are read back, to show that drawing stays right while the room shrinks.
    if (frame % 50 == 0) {
      EXPECT_PIXEL(155, 155, 255, frame % 256, 0) << "frame " << frame;
    }
    Flip(0);
  }
  EXPECT_LT(gfx::RendererPendingRoom(), held / 4);
  light(7);
  EXPECT_PIXEL(155, 155, 255, 7, 0);
  // Heavy drawing again, now with little room and no clear before it, so the buffer has to grow
  // back and the light square must still be there.
  heavy();
  EXPECT_PIXEL(0, 0, 0, 0, 255);
  EXPECT_PIXEL(99, 99, 0, 0, 255);
  EXPECT_PIXEL(155, 155, 255, 7, 0);
}

// The title's stripe background (at its virtual size, over a noisy picture),
// solid rectangles and a half-transparent panel, drawn as rectangles and
// again as the same quads of a white image: the second way takes the
// textured, blended path, so the two frames agree only if the untextured
// opaque quads give the very pixels that path gives.
TEST_F(RealWindow, OpaqueRectanglesGiveThePixelsOfTheirTexturedQuads) {
  std::vector<std::uint8_t> noise(320 * 240 * 4);
  // A fixed seed gives the same picture on each run. The top byte is used because the low bits of
  // such a generator repeat in short cycles.
  unsigned seed = 4660;
  for (std::size_t i = 0; i < noise.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    noise[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(seed >> 24);
  }
  ASSERT_TRUE(EncodePNGFile(Path("noise.png"), 320, 240, noise.data(), 1));
  const std::uint8_t white[4] = {255, 255, 255, 255};
  ASSERT_TRUE(EncodePNGFile(Path("white.png"), 1, 1, white, 1));
  const int backdrop = LoadImage(Path("noise.png"), 0), blank = LoadImage(Path("white.png"), 0);
  ASSERT_NE(backdrop, 0);
  ASSERT_NE(blank, 0);

  auto frame = [&](bool textured) {
    auto rect = [&](float x, float y, float w, float h) {
      if (!textured) return DrawRect(x, y, w, h);
      // An image of one white pixel at scale (w, h) covers the very quad of DrawRect(x, y, w, h),
      // in the same tint. The scale goes back to 1 at once, since it would also enlarge what is
      // drawn next.
      SetScale(w, h);
      DrawImage(blank, x, y);
      SetScale(1, 1);
    };
    Cls();
    SetVirtualResolution(320, 240);
    SetRotation(0);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawImage(backdrop, 0, 0);
    SetVirtualResolution(1280, 960);
    SetBlend(ALPHABLEND);
    SetRotation(-45);
    float blue = 50;
    for (int c = 0; c <= 960; c += 10) {
      blue += 0.5f;
      SetColor(0, 0, static_cast<int>(blue));
      // leave gaps and odd ones out, so some stripes show what lies below
      if (c % 170 != 0) rect(-100, static_cast<float>(3 * c), 1280 + 1800, 30);
    }
    SetRotation(30);
    SetBlend(SOLIDBLEND);
    SetColor(200, 40, 90);
    SetAlpha(0.3f);  // solid mode draws it whole
    rect(300, 200, 400, 60);
    rect(310, 260, 400, 60);
    SetRotation(0);
    SetBlend(ALPHABLEND);
    SetColor(0, 0, 0);
    SetAlpha(0.6f);
    rect(10, 530, 320, 422);
    SetAlpha(1);
    // Strips 20 high start 16 apart, so neighbours share 4 virtual rows, one real row, where the
    // later must win. Red changes from 30 to 220 at the third strip, which makes a wrong order
    // visible.
    for (int k = 0; k < 4; ++k) {  // overlapping strips with their ends on the screen
      SetColor(k < 2 ? 30 : 220, 200, 30);
      rect(static_cast<float>(700 + 12 * k), static_cast<float>(100 + 16 * k), 300, 20);
    }
    SetColor(250, 250, 10);
    rect(-10, 100, 14, 20);  // only its right end on the screen
    SetRotation(-45);
    rect(-100, 2310, 2000, 30);  // only the bottom-right corner
    return GrabPixmap(0, 0, 320, 240);
  };
  const Pixmap flat = frame(false), textured = frame(true);
  ASSERT_EQ(flat.pixels.size(), textured.pixels.size());
  int differ = 0;
  for (std::size_t i = 0; i < flat.pixels.size(); i += 4)
    if (std::memcmp(&flat.pixels[i], &textured.pixels[i], 3) != 0) ++differ;
  EXPECT_EQ(differ, 0) << "pixels that differ";
  // Four virtual units make one real pixel: the rectangle ends at (-10 + 14) / 4 = 1 and spans
  // rows 25 to 29, so column 0 is the only one it lights.
  EXPECT_TRUE(Near(PixelAt(flat, 0, 27), RGB{250, 250, 10}, 0));
  // At -45 degrees the strip's upper edge is the line x + y = -100 + 2310 = 2210 in virtual units.
  // The corner pixel's centre, 1278 + 958 = 2236, lies past it; that of (300, 220), 1202 + 882 =
  // 2084, does not.
  EXPECT_TRUE(Near(PixelAt(flat, 319, 239), RGB{250, 250, 10}, 0));
  EXPECT_FALSE(Near(PixelAt(flat, 300, 220), RGB{250, 250, 10}, 0));

  // The stripes alone over a screen of white: from the first they cover the
  // whole screen, from the tenth on they leave the top-left corner to the
  // clear.
  auto stripes = [&](bool textured, int from) {
    SetVirtualResolution(320, 240);
    SetRotation(0);
    SetBlend(SOLIDBLEND);
    // White, so that a clear left out by mistake stands out against the black it should leave.
    SetColor(255, 255, 255);
    DrawRect(0, 0, 320, 240);
    GrabPixmap(0, 0, 1, 1);  // drawn, not dropped by the clear
    SetVirtualResolution(1280, 960);
    Cls();
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetRotation(-45);
    for (int c = from; c <= 960; c += 10) {
      SetColor(0, 0, 50 + c / 20);
      if (textured) {
        SetScale(1280 + 1800, 30);
        DrawImage(blank, -100, static_cast<float>(3 * c));
        SetScale(1, 1);
      } else {
        DrawRect(-100, static_cast<float>(3 * c), 1280 + 1800, 30);
      }
    }
    return GrabPixmap(0, 0, 320, 240);
  };
  for (int from : {0, 100}) {
    const Pixmap a = stripes(false, from), b = stripes(true, from);
    EXPECT_EQ(a.pixels, b.pixels) << "stripes from " << from;
    // Pixel (0, 0) has its centre at x + y = 4. The last stripe over it is c = 30, from x + y =
    // -10 to about 32, with blue 50 + 30 / 20 = 51. Starting from 100, the stripes begin at x + y
    // = 200 and the corner keeps the cleared black.
    EXPECT_TRUE(Near(PixelAt(a, 0, 0), from == 0 ? RGB{0, 0, 51} : RGB{0, 0, 0}, 0)) << "stripes from " << from;
  }
}

// Delay hands pending drawing to GL (so it is rasterised during the sleep);
// what is drawn after it still lands on top, and an idle Delay draws nothing.
TEST_F(RealWindow, DelayHandsPendingDrawingOverInOrder) {
  SetBlend(SOLIDBLEND);
  SetColor(255, 0, 0);
  DrawRect(10, 10, 20, 20);
  long before = gfx::DrawCallCount();
  Delay(1);
  // The count was taken after the rectangle was drawn, so this one call was made by Delay. The
  // second Delay finds nothing pending.
  EXPECT_EQ(gfx::DrawCallCount() - before, 1);
  before = gfx::DrawCallCount();
  Delay(1);
  EXPECT_EQ(gfx::DrawCallCount(), before);
  SetColor(0, 0, 255);
  DrawRect(20, 20, 20, 20);
  Flip(0);
  EXPECT_PIXEL(15, 15, 255, 0, 0);
  // Both rectangles cover this pixel. Blue, drawn after the hand-over, must lie on top.
  EXPECT_PIXEL(25, 25, 0, 0, 255);
  EXPECT_PIXEL(35, 35, 0, 0, 255);
}

TEST(RealWindowModes, ModeListHoldsTheDesktopAndWindowSizes) {
  const int n = CountGraphicsModes();
  ASSERT_GT(n, 0);
  ASSERT_LE(n, 1024);
  std::vector<GraphicsMode> first;
  for (int i = 0; i < n; ++i) {
    first.push_back(GetGraphicsMode(i));
    EXPECT_GE(first.back().depth, 16);
  }
  // The sizes from here on expect an X server screen of 1280 x 1024. A 0 for a size, depth or rate
  // matches anything.
  EXPECT_TRUE(GraphicsModeExists(1280, 1024));
  EXPECT_TRUE(GraphicsModeExists(800, 600, 0, 0));
  EXPECT_TRUE(GraphicsModeExists(0, 0, 0, 60));
  EXPECT_TRUE(GraphicsModeExists(0, 0));
  EXPECT_FALSE(GraphicsModeExists(4000, 3000));
  EXPECT_FALSE(GraphicsModeExists(1280, 1024, 7));
  // Full screen (a depth given) only at the server's own size: the window
  // sizes added below it are no modes it can switch to.
  EXPECT_TRUE(GraphicsModeExists(1280, 1024, 32));
  EXPECT_FALSE(GraphicsModeExists(800, 600, 32));
  EXPECT_FALSE(GraphicsModeExists(1280, 960, 32, 0));
  EXPECT_EQ(GetGraphicsMode(-1).width, 0);
  EXPECT_EQ(GetGraphicsMode(n).width, 0);
  // Neither the lookups nor the bad indices may change the list, so it is walked again and
  // compared with the first pass.
  EXPECT_EQ(CountGraphicsModes(), n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(GetGraphicsMode(i).width, first[static_cast<std::size_t>(i)].width);
    EXPECT_EQ(GetGraphicsMode(i).height, first[static_cast<std::size_t>(i)].height);
  }
}

TEST(RealWindowClosed, NoDisplayMeansNothingIsDrawnAndNothingBreaks) {
  EXPECT_FALSE(Graphics(0, 100));
  EXPECT_FALSE(Graphics(-5, 10, 0));
  EXPECT_FALSE(GraphicsOpen());
  // An image can be made with no display open, and its handle must outlast the calls below, none
  // of which may count on a window being there.
  int im = CreateImage(4, 4);
  Cls();
  DrawRect(0, 0, 10, 10);
  DrawLine(0, 0, 10, 10);
  DrawImage(im, 5, 5);
  DrawText("nothing", 0, 0);
  GrabImage(im, 0, 0);
  Delay(1);
  Flip(0);
  EXPECT_EQ(GrabPixmap(0, 0, 10, 10).width, 0);
  EXPECT_EQ(VirtualMouseX(), 0);
  // Drawn before any display, the image still shows on the next one.
  ASSERT_TRUE(Graphics(64, 64, 0));
  EXPECT_EQ(ImageWidth(im), 4);
  EndGraphics();
}

}  // namespace

// What Flip(0) keeps of the frame, in a window of the frame's own size (drawn
// straight into the back buffer) and in one of another size (drawn into a
// frame buffer object and shown scaled): the frame read back, a grab and a
// screenshot after the flip, and a frame drawn over the last one without a
// clear, as the exit screen and the game-over banner draw.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/common/pngio.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 320, kH = 240;

struct RGB {
  int r, g, b;
  bool operator==(const RGB&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RGB& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

RGB FramePixel(int x, int y) {
  Pixmap pm = GrabPixmap(x, y, 1, 1);
  if (pm.width != 1) return RGB{-1, -1, -1};
  return RGB{pm.pixels[0], pm.pixels[1], pm.pixels[2]};
}

// What the last swap handed to the window: its back buffer, which keeps the
// presented picture on this driver (the display checks that before using it).
RGB WindowPixel(int x, int y) {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(sdl_Window(), &dw, &dh);
  gfx::EnsureCurrent();  // the swap may still be on its way
  auto& gl = gfx::gl;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  unsigned char px[4] = {};
  gl.ReadPixels(x, dh - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, gfx::RendererFramebuffer());
  return RGB{px[0], px[1], px[2]};
}

void Fill(float x, float y, float w, float h, int r, int g, int b) {
  SetBlend(SOLIDBLEND);
  SetColor(r, g, b);
  DrawRect(x, y, w, h);
}

struct WindowCase {
  const char* name;
  int windowW, windowH;  // the window's size after opening; the frame stays kW x kH
  bool direct;           // drawn straight into the window's back buffer
  // Where frame pixel (0, 0) and (kW - 1, kH - 1) land in the window.
  int originX, originY, scale;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase kWindows[] = {
    {"FrameSize", kW, kH, true, 0, 0, 1},
    {"WiderWindow", 2 * kW + 100, 2 * kH, false, 50, 0, 2},  // bars left and right
    {"TallerWindow", kW, kH + 60, false, 0, 30, 1},          // bars above and below
};

class Present : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("present_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(Graphics(kW, kH, 0)) << "no display; run under Xvfb";
    AutoMidHandle(false);
    const WindowCase& c = GetParam();
    if (c.windowW != kW || c.windowH != kH) {
      SDL_SetWindowSize(sdl_Window(), c.windowW, c.windowH);
      SDL_PumpEvents();
    }
    Cls();
    Flip(0);
  }
  void TearDown() override {
    EndGraphics();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The window pixel showing the centre of frame pixel (x, y).
  RGB Shown(int x, int y) const {
    const WindowCase& c = GetParam();
    return WindowPixel(c.originX + x * c.scale + c.scale / 2, c.originY + y * c.scale + c.scale / 2);
  }
  fs::path dir_;
};

TEST_P(Present, UsesTheWindowDirectlyOnlyAtTheFrameSize) {
  EXPECT_EQ(gfx::RendererFramebuffer() == 0, GetParam().direct);
}

TEST_P(Present, FlippedFrameIsShownWholeAndStaysReadable) {
  Fill(0, 0, kW, kH, 0, 0, 90);
  Fill(0, 0, 10, 10, 255, 0, 0);              // top left
  Fill(kW - 10, kH - 10, 10, 10, 0, 255, 0);  // bottom right
  Flip(0);
  EXPECT_EQ(FramePixel(2, 2), (RGB{255, 0, 0}));
  EXPECT_EQ(FramePixel(kW - 3, kH - 3), (RGB{0, 255, 0}));
  EXPECT_EQ(FramePixel(kW / 2, kH / 2), (RGB{0, 0, 90}));
  EXPECT_EQ(Shown(0, 0), (RGB{255, 0, 0}));
  EXPECT_EQ(Shown(kW - 1, kH - 1), (RGB{0, 255, 0}));
  EXPECT_EQ(Shown(kW - 1, 0), (RGB{0, 0, 90}));
  EXPECT_EQ(Shown(0, kH - 1), (RGB{0, 0, 90}));
  const WindowCase& c = GetParam();
  if (c.originX > 0) {
    EXPECT_EQ(WindowPixel(c.originX - 1, 0), (RGB{0, 0, 0})) << "bar left of the frame";
    EXPECT_EQ(WindowPixel(c.windowW - c.originX, 0), (RGB{0, 0, 0})) << "bar right of the frame";
  }
  if (c.originY > 0) {
    EXPECT_EQ(WindowPixel(0, c.originY - 1), (RGB{0, 0, 0})) << "bar above the frame";
    EXPECT_EQ(WindowPixel(0, c.windowH - c.originY), (RGB{0, 0, 0})) << "bar below the frame";
  }
  // A second flip with nothing drawn shows the same frame.
  Flip(0);
  EXPECT_EQ(FramePixel(2, 2), (RGB{255, 0, 0}));
  EXPECT_EQ(Shown(kW - 1, kH - 1), (RGB{0, 255, 0}));
}

TEST_P(Present, GrabAfterFlipCopiesThePresentedFrame) {
  const int im = CreateImage(8, 8, 1);
  ASSERT_NE(im, 0);
  Fill(40, 40, 4, 8, 0, 0, 255);
  Fill(44, 40, 4, 8, 255, 0, 0);
  Flip(0);
  GrabImage(im, 40, 40);
  Cls();
  SetColor(255, 255, 255);
  DrawImage(im, 100, 100);
  Flip(0);
  EXPECT_EQ(FramePixel(101, 104), (RGB{0, 0, 255}));
  EXPECT_EQ(FramePixel(106, 104), (RGB{255, 0, 0}));
  EXPECT_EQ(FramePixel(42, 42), (RGB{0, 0, 0}));  // the clear took the original
  EXPECT_EQ(Shown(106, 104), (RGB{255, 0, 0}));
}

TEST_P(Present, ScreenshotAfterFlipHoldsTheFrameAtItsOwnSize) {
  Fill(0, 0, kW, kH, 30, 60, 90);
  Fill(kW - 20, 0, 20, 20, 250, 200, 0);
  Flip(0);
  Pixmap shot = GrabPixmap(0, 0, kW, kH);
  ASSERT_EQ(shot.width, kW);
  ASSERT_EQ(shot.height, kH);
  const std::string path = (dir_ / "shot.png").string();
  ASSERT_TRUE(SavePixmapPNG(shot, path));
  DecodedImage back;
  ASSERT_TRUE(DecodePNGFile(path, back));
  ASSERT_EQ(back.width, kW);
  ASSERT_EQ(back.height, kH);
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
    return RGB{back.rgba[i], back.rgba[i + 1], back.rgba[i + 2]};
  };
  EXPECT_EQ(at(kW - 5, 5), (RGB{250, 200, 0}));
  EXPECT_EQ(at(5, kH - 5), (RGB{30, 60, 90}));
  EXPECT_EQ(back.rgba[3], 255);
}

TEST_P(Present, DrawingWithoutAClearLandsOnThePreviousFrame) {
  Fill(0, 0, kW, kH, 0, 0, 80);  // the exit screen's page
  Flip(0);
  Fill(200, 150, 30, 30, 255, 255, 0);  // drawn over it, no clear
  Flip(0);
  Fill(20, 20, 30, 30, 0, 255, 255);  // and again, as the game-over banner does
  Flip(-1);
  EXPECT_EQ(FramePixel(5, 5), (RGB{0, 0, 80}));
  EXPECT_EQ(FramePixel(210, 160), (RGB{255, 255, 0}));
  EXPECT_EQ(FramePixel(30, 30), (RGB{0, 255, 255}));
  EXPECT_EQ(Shown(5, 5), (RGB{0, 0, 80}));
  EXPECT_EQ(Shown(210, 160), (RGB{255, 255, 0}));
  EXPECT_EQ(Shown(30, 30), (RGB{0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Windows, Present, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// A frame that frame skip will not show is held: its quads reach GL only when
// something needs them, and a clear drops them unrasterised.
class Held : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Graphics(kW, kH, 0)) << "no display; run under Xvfb";
    Cls();
    Flip(0);
  }
  void TearDown() override {
    HoldDrawing(false);
    EndGraphics();
  }
};

TEST_F(Held, AClearDropsWhatWasHeldUndrawn) {
  HoldDrawing(true);
  const long before = gfx::DrawCallCount();
  for (int i = 0; i < 6000; ++i) Fill(static_cast<float>(i % kW), 0, 1, kH, 255, 0, 0);
  Delay(1);  // would hand the frame to the rasteriser
  EXPECT_EQ(gfx::DrawCallCount(), before);
  HoldDrawing(false);
  Cls();
  Fill(10, 10, 20, 20, 0, 0, 255);
  Flip(0);
  EXPECT_EQ(gfx::DrawCallCount() - before, 1);
  EXPECT_EQ(FramePixel(15, 15), (RGB{0, 0, 255}));
  EXPECT_EQ(FramePixel(100, 100), (RGB{0, 0, 0}));
}

TEST_F(Held, HeldDrawingNotClearedShowsAsIfDrawnAtOnce) {
  HoldDrawing(true);
  Fill(0, 0, 100, 100, 200, 100, 50);
  SetBlend(SHADEBLEND);  // multiply: halves red and green
  SetColor(128, 128, 255);
  DrawRect(0, 0, 50, 100);
  SetBlend(ALPHABLEND);
  SetAlpha(0.5f);
  SetColor(0, 0, 255);
  for (int i = 0; i < 5000; ++i) DrawRect(60, 60, 20, 20);  // more than one chunk, drawn over each other
  SetAlpha(1);
  EXPECT_EQ(FramePixel(25, 25), (RGB{100, 50, 50}));  // a read-back draws what is held
  Fill(90, 0, 10, 10, 0, 255, 0);
  HoldDrawing(false);
  Flip(0);
  EXPECT_EQ(FramePixel(25, 25), (RGB{100, 50, 50}));
  EXPECT_EQ(FramePixel(75, 25), (RGB{200, 100, 50}));
  EXPECT_EQ(FramePixel(70, 70), (RGB{0, 0, 255}));
  EXPECT_EQ(FramePixel(95, 5), (RGB{0, 255, 0}));
}

// The frame is placed in the window as Flip shows it: whole, aspect kept,
// centred; the pointer is read through the same placement.
TEST(PresentPlacement, WholeFrameAspectKeptAndCentred) {
  ASSERT_TRUE(Graphics(800, 600, 0));
  struct Case {
    int outerW, outerH;
    gfx::Placement want;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},     {1280, 1024, {0, 32, 1280, 960}}, {1280, 720, {160, 0, 960, 720}},
      {1600, 1200, {0, 0, 1600, 1200}}, {400, 300, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    const gfx::Placement p = gfx::FramePlacement(c.outerW, c.outerH);
    EXPECT_EQ(p.x, c.want.x) << c.outerW << "x" << c.outerH;
    EXPECT_EQ(p.y, c.want.y) << c.outerW << "x" << c.outerH;
    EXPECT_EQ(p.w, c.want.w) << c.outerW << "x" << c.outerH;
    EXPECT_EQ(p.h, c.want.h) << c.outerW << "x" << c.outerH;
  }
  EndGraphics();
}

}  // namespace

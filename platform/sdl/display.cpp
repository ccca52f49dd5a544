// Display modes, the window and its GL context, virtual resolution, Flip.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/sdl/gl_attributes.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_window.h"

namespace gfx {

DisplayState display;

namespace {

struct ModeList {
  bool read = false;
  std::vector<GraphicsMode> modes;
  std::vector<bool> windowOnly;  // added for windowed play; the system cannot switch to it
};
ModeList modeList;

void AddMode(const GraphicsMode& m, bool windowOnly) {
  if (modeList.modes.size() >= 1024) return;
  for (const GraphicsMode& o : modeList.modes)
    if (o.width == m.width && o.height == m.height && o.depth == m.depth && o.hertz == m.hertz) return;
  modeList.modes.push_back(m);
  modeList.windowOnly.push_back(windowOnly);
}

GraphicsMode FromSDL(const SDL_DisplayMode& d) {
  // Bits as stored: a 24-bit colour screen holds 32 bits per pixel. A driver
  // that cannot tell the refresh rate (Xvfb, some X servers) reports 0; the
  // game asks for 60 Hz, which is what such a screen gives.
  return GraphicsMode{d.w, d.h, static_cast<int>(SDL_BYTESPERPIXEL(d.format)) * 8,
                      d.refresh_rate ? d.refresh_rate : 60};
}

void ReadModes() {
  if (modeList.read) return;
  modeList.read = true;
  if (!EnsureVideo()) return;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode d;
    if (SDL_GetDisplayMode(0, i, &d) != 0) continue;
    GraphicsMode m = FromSDL(d);
    if (m.depth >= 16) AddMode(m, false);
  }
  SDL_DisplayMode desk;
  if (SDL_GetDesktopDisplayMode(0, &desk) != 0) return;
  GraphicsMode dm = FromSDL(desk);
  if (dm.depth < 16) return;
  AddMode(dm, false);
  // Windowed play needs sizes below the desktop, and a virtual X server (or a
  // desktop without mode switching) lists only its own size. So the common
  // window sizes that fit on the desktop are listed too, at its depth and rate;
  // in a window any of them opens, full screen none that the system lacks.
  static const int kWindowSizes[][2] = {
      {640, 480},  {800, 600},  {1024, 768}, {1152, 864},  {1280, 720},  {1280, 800},  {1280, 960},  {1280, 1024},
      {1366, 768}, {1440, 900}, {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}};
  for (const auto& s : kWindowSizes)
    if (s[0] <= dm.width && s[1] <= dm.height) AddMode(GraphicsMode{s[0], s[1], dm.depth, dm.hertz}, true);
}

}  // namespace

bool BackBufferKept(SDL_Window* win) {
  // Two colours, so a driver that hands out a different buffer after each
  // swap is caught even when that one happens to hold the first colour.
  static const std::uint8_t kProbe[2][3] = {{8, 0, 0}, {0, 8, 0}};
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  bool kept = true;
  for (const auto& c : kProbe) {
    gl.ClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(win);
    std::uint8_t px[4] = {};
    gl.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    if (px[0] != c[0] || px[1] != c[1] || px[2] != c[2]) kept = false;
  }
  gl.ClearColor(0, 0, 0, 1);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(win);
  return kept;
}

Placement FramePlacement(int outerW, int outerH) {
  const int fw = display.width, fh = display.height;
  if (fw <= 0 || fh <= 0 || outerW <= 0 || outerH <= 0 || (outerW == fw && outerH == fh))
    return Placement{0, 0, fw, fh};
  // The whole frame, as large as it fits, its aspect kept, centred.
  const double scale = std::min(static_cast<double>(outerW) / fw, static_cast<double>(outerH) / fh);
  const int w = std::max(1, static_cast<int>(std::lround(fw * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(fh * scale)));
  return Placement{(outerW - w) / 2, (outerH - h) / 2, w, h};
}

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool EnsureContext() {
  if (display.context) return true;
  if (display.contextFailed || !EnsureVideo()) {
    display.contextFailed = true;
    return false;
  }
  SetContextAttributes();
  display.hidden = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (display.hidden) display.context = SDL_GL_CreateContext(display.hidden);
  if (!display.context || SDL_GL_MakeCurrent(display.hidden, display.context) != 0 || !RendererInit()) {
    if (display.context) SDL_GL_DeleteContext(display.context);
    if (display.hidden) SDL_DestroyWindow(display.hidden);
    display.context = nullptr;
    display.hidden = nullptr;
    display.contextFailed = true;
    return false;
  }
  MakePresenterContext();
  return true;
}

namespace {

// The swap runs on a thread of its own. It waits for the rasteriser to finish
// and for the X server to take the picture, which on a loaded machine can
// take milliseconds that the caller of Flip need not spend. The presenter has
// a context of its own, sharing the window's buffers; the frame's drawing is
// fenced, and the next drawing call waits for the swap to end before it
// touches the back buffer again. Flip(0) after a paced frame at 800 x 600,
// load 10: 0.04 ms on the calling thread (bench/run.sh ... flip), against
// 1.7 ms with the blit from a frame buffer object and the swap done here.
struct Presenter {
  std::mutex lock;
  std::condition_variable changed;
  SDL_GLContext context = nullptr;  // none: swaps run on the drawing thread
  SDL_Window* swapping = nullptr;   // a swap handed over and not done
  GLsync fence = nullptr;           // the end of the frame's drawing
  bool unbind = false;              // the window is about to close
  bool running = false;
  SDL_Window* bound = nullptr;  // presenter thread only
};
// Never destroyed: the thread may still wait on it while the process exits.
Presenter& presenter = *new Presenter;

void PresenterLoop() {
  std::unique_lock hold(presenter.lock);
  for (;;) {
    presenter.changed.wait(hold, [] { return presenter.swapping != nullptr || presenter.unbind; });
    if (presenter.unbind) {
      SDL_GL_MakeCurrent(nullptr, nullptr);
      presenter.bound = nullptr;
      presenter.unbind = false;
      presenter.changed.notify_all();
      continue;
    }
    SDL_Window* win = presenter.swapping;
    GLsync fence = presenter.fence;
    hold.unlock();
    if (presenter.bound != win && SDL_GL_MakeCurrent(win, presenter.context) == 0) presenter.bound = win;
    if (presenter.bound == win) {
      gl.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
      SDL_GL_SwapWindow(win);
    }
    gl.DeleteSync(fence);
    hold.lock();
    presenter.swapping = nullptr;
    presenter.changed.notify_all();
  }
}

void WaitPresented() {
  if (!presenter.running) return;
  std::unique_lock hold(presenter.lock);
  presenter.changed.wait(hold, [] { return presenter.swapping == nullptr; });
}

}  // namespace

void MakePresenterContext() {
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  presenter.context = SDL_GL_CreateContext(display.hidden);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  SDL_GL_MakeCurrent(display.hidden, display.context);
}

void Present(SDL_Window* win) {
  if (!presenter.context) {
    SDL_GL_SwapWindow(win);
    return;
  }
  if (!presenter.running) {
    std::thread(PresenterLoop).detach();
    presenter.running = true;
  }
  GLsync fence = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  gl.Flush();
  {
    std::lock_guard hold(presenter.lock);
    presenter.fence = fence;
    presenter.swapping = win;
  }
  presenter.changed.notify_all();
}

void ReleasePresenter(SDL_Window* win) {
  if (!presenter.running) return;
  std::unique_lock hold(presenter.lock);
  presenter.changed.wait(hold, [] { return presenter.swapping == nullptr; });
  if (presenter.bound != win) return;
  presenter.unbind = true;
  presenter.changed.notify_all();
  presenter.changed.wait(hold, [] { return !presenter.unbind; });
}

void EnsureCurrent() {
  WaitPresented();
  if (display.window && SDL_GL_GetCurrentContext() != display.context)
    SDL_GL_MakeCurrent(display.window, display.context);
}

}  // namespace gfx

using gfx::display;

SDL_Window* sdl_Window() { return display.window; }

int CountGraphicsModes() {
  gfx::ReadModes();
  return static_cast<int>(gfx::modeList.modes.size());
}

GraphicsMode GetGraphicsMode(int index) {
  gfx::ReadModes();
  if (index < 0 || index >= static_cast<int>(gfx::modeList.modes.size())) return GraphicsMode{};
  return gfx::modeList.modes[static_cast<std::size_t>(index)];
}

bool GraphicsModeExists(int width, int height, int depth, int hertz) {
  gfx::ReadModes();
  const auto& list = gfx::modeList;
  for (std::size_t i = 0; i < list.modes.size(); ++i) {
    const GraphicsMode& m = list.modes[i];
    if (depth != 0 && list.windowOnly[i]) continue;
    if ((width == 0 || m.width == width) && (height == 0 || m.height == height) && (depth == 0 || m.depth == depth) &&
        (hertz == 0 || m.hertz == hertz))
      return true;
  }
  return false;
}

void SetGraphicsDriver(int, int) {}

bool Graphics(int width, int height, int depth, int hertz, int flags) {
  (void)hertz;
  (void)flags;
  EndGraphics();
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  if (!gfx::EnsureContext()) return false;
  const char* title = AppTitle.c_str();
  Uint32 wflags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (depth != 0) wflags |= SDL_WINDOW_FULLSCREEN;
  SDL_Window* win = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, wflags);
  if (!win) return false;
  if (SDL_GL_MakeCurrent(win, display.context) != 0) {
    SDL_GL_MakeCurrent(display.hidden, display.context);
    SDL_DestroyWindow(win);
    return false;
  }
  // Pacing is ours (Flip), never the vertical blank's.
  SDL_GL_SetSwapInterval(0);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(win, &dw, &dh);
  const bool direct = dw == width && dh == height && gfx::BackBufferKept(win);
  gfx::RendererBeginDisplay(width, height, !direct);
  if (!gfx::RendererOpen()) {
    SDL_GL_MakeCurrent(display.hidden, display.context);
    SDL_DestroyWindow(win);
    return false;
  }
  display.window = win;
  display.width = width;
  display.height = height;
  display.virtualWidth = static_cast<float>(width);
  display.virtualHeight = static_cast<float>(height);
  display.nextPacedFlip = 0;
  gfx::ResetDrawState();
  return true;
}

void EndGraphics() {
  if (!display.window) return;
  gfx::EnsureCurrent();
  gfx::ReleasePresenter(display.window);
  gfx::RendererEndDisplay();
  SDL_GL_MakeCurrent(display.hidden, display.context);
  SDL_DestroyWindow(display.window);
  display.window = nullptr;
  display.width = display.height = 0;
  sdl_OnDisplayClosed();
}

bool GraphicsOpen() { return display.window != nullptr; }
int GraphicsWidth() { return display.width; }
int GraphicsHeight() { return display.height; }

void SetVirtualResolution(float width, float height) {
  if (!(width > 0) || !(height > 0)) return;
  display.virtualWidth = width;
  display.virtualHeight = height;
  if (display.window) gfx::RendererSetProjection(width, height);
}

float VirtualResolutionWidth() { return display.virtualWidth; }
float VirtualResolutionHeight() { return display.virtualHeight; }

namespace {

// The pointer is in window units; the frame may be shown scaled inside the
// window (a full screen of another size), placed as Flip places it.
gfx::Placement PointerPlacement() {
  int ww = display.width, wh = display.height;
  SDL_GetWindowSize(display.window, &ww, &wh);
  return gfx::FramePlacement(ww, wh);
}

}  // namespace

float VirtualMouseX() {
  if (!display.window) return 0;
  const gfx::Placement p = PointerPlacement();
  return static_cast<float>(MouseX() - p.x) * display.virtualWidth / static_cast<float>(p.w);
}

float VirtualMouseY() {
  if (!display.window) return 0;
  const gfx::Placement p = PointerPlacement();
  return static_cast<float>(MouseY() - p.y) * display.virtualHeight / static_cast<float>(p.h);
}

void MoveVirtualMouse(float x, float y) {
  if (!display.window) return;
  const gfx::Placement p = PointerPlacement();
  MoveMouse(p.x + static_cast<int>(x * static_cast<float>(p.w) / display.virtualWidth),
            p.y + static_cast<int>(y * static_cast<float>(p.h) / display.virtualHeight));
}

namespace {

// Sleeps until the next 60 Hz tick; a caller that fell behind starts afresh.
void PaceTo60() {
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  const std::uint64_t period = freq / 60;
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (display.nextPacedFlip == 0 || now > display.nextPacedFlip + period) {
    display.nextPacedFlip = now + period;
    return;
  }
  while (now < display.nextPacedFlip) {
    std::uint64_t ms = (display.nextPacedFlip - now) * 1000 / freq;
    SDL_Delay(ms > 1 ? static_cast<Uint32>(ms - 1) : 0);
    now = SDL_GetPerformanceCounter();
  }
  display.nextPacedFlip += period;
}

}  // namespace

void Flip(int sync) {
  if (sync != 0) {
    gfx::RendererHandOver();
    PaceTo60();
  }
  if (display.window) {
    gfx::EnsureCurrent();
    int dw = display.width, dh = display.height;
    SDL_GL_GetDrawableSize(display.window, &dw, &dh);
    // A frame drawn straight into the window needs the window at its size.
    if (!gfx::RendererFramebuffer() && (dw != display.width || dh != display.height)) gfx::RendererMoveOffscreen();
    gfx::RendererFlush();
    gfx::RendererEndFrame();
    if (const GLuint fbo = gfx::RendererFramebuffer()) {
      auto& gl = gfx::gl;
      const gfx::Placement p = gfx::FramePlacement(dw, dh);
      const bool whole = p.x == 0 && p.y == 0 && p.w == dw && p.h == dh;
      gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      if (!whole) gl.Clear(GL_COLOR_BUFFER_BIT);  // the clear colour is black
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
      // GL counts rows from the bottom; the placement from the top.
      gl.BlitFramebuffer(0, 0, display.width, display.height, p.x, dh - p.y - p.h, p.x + p.w, dh - p.y,
                         GL_COLOR_BUFFER_BIT, (p.w == display.width && p.h == display.height) ? GL_NEAREST : GL_LINEAR);
      // Drawing resumes in the frame buffer object once the context is back.
      gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    gfx::Present(display.window);
  }
  sdl_PumpEvents();
}

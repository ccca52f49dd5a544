// Internal to the SDL backend's graphics files: display and drawing state.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace gfx {

struct DisplayState {
  // The GL context lives on a hidden window for the whole run, so textures
  // survive closing one display and opening another.
  SDL_Window* hidden = nullptr;
  SDL_GLContext context = nullptr;
  bool contextFailed = false;
  SDL_Window* window = nullptr;
  int width = 0, height = 0;
  float virtualWidth = 0, virtualHeight = 0;
  std::uint64_t nextPacedFlip = 0;  // performance-counter ticks
};

struct DrawState {
  int red = 255, green = 255, blue = 255;
  float alpha = 1;
  int blend = 1;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float lineWidth = 1;
  int font = 0;
  // Derived on every change so a draw only copies them.
  std::uint32_t rgba = 0xffffffffu;
  float m[4] = {1, 0, 0, 1};
};

extern DisplayState display;
extern DrawState draw;

bool EnsureVideo();
// Creates the hidden window and the context on first use; false without GL.
bool EnsureContext();
// Waits for a swap in progress to end and makes our context current again if
// other code (SDL_Renderer, say) took it. Every GL call of the backend that
// draws or reads comes after it.
void EnsureCurrent();
// Swaps the window's buffers on the presenter thread (at once when it has no
// context of its own); the frame drawn so far is fenced first.
void Present(SDL_Window* win);
// The presenter lets go of a window that is about to close.
void ReleasePresenter(SDL_Window* win);
// The presenter's context, sharing objects with the drawing context.
void MakePresenterContext();
// The default drawing state of a new display (the font is kept).
void ResetDrawState();

// Whether the window's back buffer keeps its pixels across a swap (tried on
// the open window with a few swaps of its own).
bool BackBufferKept(SDL_Window* win);

// Where the frame is shown in a window or drawable of the outer size, in its
// units from the top-left: 1:1 when the sizes agree, else the whole frame
// scaled with its aspect kept and centred.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
};
Placement FramePlacement(int outerW, int outerH);

}  // namespace gfx

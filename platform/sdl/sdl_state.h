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
// Makes our context current again if other code (SDL_Renderer, say) took over.
void EnsureCurrent();
// The default drawing state of a new display (the font is kept).
void ResetDrawState();

}  // namespace gfx

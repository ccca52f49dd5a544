// 2D drawing state and primitives. All coordinates are virtual units.
// Drawing while no display is open draws nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One numbering with the framework's Blend, which takes the first four.
enum BlendMode {
  SOLIDBLEND = 0,  // source replaces the screen
  ALPHABLEND = 1,  // src*a + dst*(1-a)
  SHADEBLEND = 2,  // multiply: dst*src
  LIGHTBLEND = 3,  // additive: src*a + dst
  MASKBLEND = 4,   // no blending; pixels with alpha < 0.5 are dropped
};

void SetColor(int red, int green, int blue);  // each clamped to 0..255
void GetColor(int& red, int& green, int& blue);
void SetAlpha(float alpha);  // clamped to 0..1 when set (NaN becomes 0)
float GetAlpha();
void SetBlend(int mode);  // unknown modes are ignored
int GetBlend();
void SetRotation(float degrees);  // positive turns clockwise on screen
float GetRotation();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetLineWidth(float width);
float GetLineWidth();

// Fills the back buffer with black.
void Cls();
// For a frame that will not be shown: drawing is kept back from the
// rasteriser until something needs it (a flip, a grab), and a Cls drops it
// unrasterised. What is drawn looks the same either way.
void HoldDrawing(bool hold);
// Filled rectangle, top-left at (x, y), scaled and rotated about (x, y).
void DrawRect(float x, float y, float width, float height);
// Line; widths above 1 are drawn as quads.
void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel = true);
// Image frame drawn around the image's handle, scaled and rotated about it.
void DrawImage(int image, float x, float y, int frame = 0);
// Text with its top-left corner at (x, y) in the current font.
void DrawText(const std::string& text, float x, float y);

// RGBA pixels, 8 bits per channel, rows top to bottom.
struct Pixmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width*height*4
};

// Copies the rectangle of the current frame at real pixel (x, y), of the image's
// size, into that frame of the image.
void GrabImage(int image, int x, int y, int frame = 0);
// Rectangle of the current frame in real pixels (clipped to the display).
Pixmap GrabPixmap(int x, int y, int width, int height);
// Writes an 8-bit RGBA PNG. True only when the whole file was written.
bool SavePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression = 9);

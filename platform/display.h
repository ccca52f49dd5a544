// Display modes, opening/closing the window, virtual resolution and flipping.
#pragma once

struct GraphicsMode {
  int width = 0, height = 0, depth = 0, hertz = 0;
};

// Mode list: modes of 16 bits per pixel or more, at most 1024, read from the
// system once per run and served in the same order afterwards.
int CountGraphicsModes();
GraphicsMode GetGraphicsMode(int index);  // index 0 .. count-1; zeros outside
// True when a listed mode matches every non-zero argument.
bool GraphicsModeExists(int width, int height, int depth = 0, int hertz = 0);

enum { GL2D_DRIVER = 1 };
// Selects the graphics driver; only the OpenGL 2D driver exists.
void SetGraphicsDriver(int driver, int flags = 0);

// Opens a window (depth 0) or full screen at that depth, closing any open
// display first. False when it could not be opened (nothing is raised).
// A new display starts with the default drawing state (mask blend, white,
// alpha 1, scale 1, rotation 0) and virtual resolution = its own size.
// Loaded images and fonts stay usable across displays.
bool Graphics(int width, int height, int depth = 0, int hertz = 60, int flags = 0);
void EndGraphics();
bool GraphicsOpen();
int GraphicsWidth();  // real size in pixels, 0 when closed
int GraphicsHeight();

// Drawing coordinates and the pointer are scaled from this size to the display.
void SetVirtualResolution(float width, float height);
float VirtualResolutionWidth();
float VirtualResolutionHeight();
float VirtualMouseX();
float VirtualMouseY();
void MoveVirtualMouse(float x, float y);

// Presents the frame. sync 0: at once; -1: paced to 60 frames a second.
// The presented picture stays readable afterwards (GrabImage / GrabPixmap read
// the last drawn frame until the next drawing starts).
void Flip(int sync = -1);

// Images and animation strips. Handles are ints; 0 names no image.
#pragma once
#include <string>

enum {
  MASKEDIMAGE = 1,    // pure black is transparent when the file has no alpha
  FILTEREDIMAGE = 2,  // linear filtering
  MIPMAPPEDIMAGE = 4,
  DYNAMICIMAGE = 8  // pixels may be grabbed into it
};

// Loads a PNG; 0 when missing or undecodable.
int LoadImage(const std::string& path, int flags = FILTEREDIMAGE);
// Loads count cells of cellWidth x cellHeight, read left to right, top to
// bottom, starting at cell first.
int LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                  int flags = FILTEREDIMAGE);
// A blank image (transparent black) of frames cells.
int CreateImage(int width, int height, int frames = 1, int flags = DYNAMICIMAGE);
void FreeImage(int image);

int ImageWidth(int image);  // one frame, pixels; 0 for no image
int ImageHeight(int image);
int ImageFrames(int image);

// When on, every image loaded or created afterwards has its handle at its centre.
void AutoMidHandle(bool enable);
bool AutoMidHandleOn();
void SetImageHandle(int image, float x, float y);
void MidHandleImage(int image);

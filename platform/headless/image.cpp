// Images: sizes, frames and handles of really decoded PNGs; no pixels kept.
#include <map>

#include "headless.h"
#include "internal.h"
#include "platform/image.h"
#include "pngio.h"

namespace {

// Keeps a table of image records under integer handles, so questions about size, frames and
// drawing handles can be answered without pixels. Loading decodes a PNG for its dimensions,
// creating takes them from the caller, and both pass the record to Add, which gives out the
// number. Size, flag and handle calls look that number up with Find and answer zero or do nothing
// when it is unknown. All state sits in img, which ResetImages replaces.
struct Image {
  int width = 0, height = 0, frames = 1, flags = 0;
  float handleX = 0, handleY = 0;
};

struct ImageArea {
  std::map<int, Image> images;
  std::map<int, std::string> paths;  // of every handle loaded, freed ones too
  int nextHandle = 1;                // handles are never reused, so a stale one names nothing
  bool autoMid = false;
} img;

// Centring happens once, on the way in: a 33 wide image gets handleX 16.5, and later AutoMidHandle
// calls leave it alone.
int Add(Image im) {
  if (img.autoMid) {
    im.handleX = static_cast<float>(im.width) / 2;
    im.handleY = static_cast<float>(im.height) / 2;
  }
  // At the int maximum the next increment would overflow, so the caller gets 0 instead.
  if (img.nextHandle == 2147483647) return 0;
  int h = img.nextHandle++;
  img.images[h] = std::move(im);
  return h;
}

int Remember(int h, const std::string& path) {
  if (h) img.paths[h] = path;
  return h;
}

Image* Find(int h) {
  auto it = img.images.find(h);
  return it == img.images.end() ? nullptr : &it->second;
}

}  // namespace

namespace headless::detail {
// Numbering restarts at 1, so a handle kept across a reset may name a different image.
void ResetImages() { img = ImageArea{}; }
}  // namespace headless::detail

int LoadImage(const std::string& path, int flags) {
  DecodedImage d;
  if (!DecodePNGFile(path, d)) return 0;
  Image im;
  im.width = d.width;
  im.height = d.height;
  im.flags = flags;
  return Remember(Add(std::move(im)), path);
}

int LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) {
  if (cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0) return 0;
  DecodedImage d;
  if (!DecodePNGFile(path, d)) return 0;
  // Partial cells at the edges do not count: a 100x64 sheet of 32x32 cells has 3 * 2 = 6, so first
  // 4 with count 2 fits and count 3 is refused. The wide type keeps both sums from overflowing.
  long long cells = static_cast<long long>(d.width / cellWidth) * (d.height / cellHeight);
  if (static_cast<long long>(first) + count > cells) return 0;
  Image im;
  im.width = cellWidth;
  im.height = cellHeight;
  im.frames = count;
  im.flags = flags;
  return Remember(Add(std::move(im)), path);
}

int CreateImage(int width, int height, int frames, int flags) {
  if (width <= 0 || height <= 0 || frames <= 0 || width > 16384 || height > 16384) return 0;
  Image im;
  im.width = width;
  im.height = height;
  im.frames = frames;
  im.flags = flags;
  return Add(std::move(im));
}

// The path entry stays, so ImagePath still answers for a freed handle.
void FreeImage(int image) { img.images.erase(image); }

int ImageWidth(int image) {
  const Image* im = Find(image);
  return im ? im->width : 0;
}
int ImageHeight(int image) {
  const Image* im = Find(image);
  return im ? im->height : 0;
}
int ImageFrames(int image) {
  const Image* im = Find(image);
  return im ? im->frames : 0;
}

void AutoMidHandle(bool enable) { img.autoMid = enable; }
bool AutoMidHandleOn() { return img.autoMid; }

void SetImageHandle(int image, float x, float y) {
  if (Image* im = Find(image)) {
    im->handleX = x;
    im->handleY = y;
  }
}

void MidHandleImage(int image) {
  if (Image* im = Find(image)) {
    im->handleX = static_cast<float>(im->width) / 2;
    im->handleY = static_cast<float>(im->height) / 2;
  }
}

namespace headless {
std::string ImagePath(int image) {
  auto it = img.paths.find(image);
  return it == img.paths.end() ? std::string() : it->second;
}
void ImageHandle(int image, float& x, float& y) {
  const Image* im = Find(image);
  x = im ? im->handleX : 0;
  y = im ? im->handleY : 0;
}
int ImageFlags(int image) {
  const Image* im = Find(image);
  return im ? im->flags : 0;
}
int LiveImages() { return static_cast<int>(img.images.size()); }
}  // namespace headless

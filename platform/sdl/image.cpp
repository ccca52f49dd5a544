// The texture atlas and images: loading, frames, handles, drawing, grabbing.
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/common/pngio.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_state.h"

namespace gfx {

namespace {

struct Shelf {
  int y = 0, height = 0, x = 0;
};

// The pixels live only in the page's texture: a write goes straight to GL,
// and the texture grows in height as shelves fill it, so a page takes no more
// memory than the rows in use.
struct Page {
  int width = 0, height = 0;  // room for rectangles
  int texHeight = 0;          // rows the texture holds, up to height
  bool single = false;        // one oversized image, not shared
  bool filtered = true;
  bool coverage = false;  // one byte a texel, drawn as white with that alpha
  GLuint texture = 0;
  std::vector<Shelf> shelves;
  int nextY = 0;
  int live = 0;  // rectangles handed out and not freed
};

struct Atlas {
  std::vector<Page> pages;
  // Freed rectangles by size, filter and format: reloading the same assets reuses them.
  std::multimap<std::tuple<int, int, bool, bool>, AtlasRect> freed;
};
Atlas atlas;

bool PlaceOnPage(Page& p, int pw, int ph, int& x, int& y);

constexpr int kWhiteBlock = 4;
// A texture grows by an eighth of its rows, at least kGrowRows, so it holds
// at most about an eighth more rows than its shelves use, and one grown to a
// full page has been copied some 25 times.
constexpr int kGrowRows = 32;
// An image this large gets a page of its own, given back whole when freed.
constexpr int kOwnPage = kAtlasSize / 4;

int TexelBytes(const Page& p) { return p.coverage ? 1 : 4; }

// Without a context, nothing can be drawn and the pixels are dropped.
bool ReadyForUpload() {
  if (!RendererReady() && !EnsureContext()) return false;
  EnsureCurrent();
  return true;
}

GLuint MakeTexture(const Page& p, int rows) {
  GLuint tex = 0;
  gl.GenTextures(1, &tex);
  gl.BindTexture(GL_TEXTURE_2D, tex);
  const GLint filter = p.filtered ? GL_LINEAR : GL_NEAREST;
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (p.coverage) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  gl.TexImage2D(GL_TEXTURE_2D, 0, p.coverage ? GL_R8 : GL_RGBA8, p.width, rows, 0, p.coverage ? GL_RED : GL_RGBA,
                GL_UNSIGNED_BYTE, nullptr);
  return tex;
}

// Grows the page's texture to hold rows [0, rows), keeping what it holds.
void EnsureRows(Page& p, int rows) {
  if (rows <= p.texHeight) return;
  const int step = std::max(kGrowRows, p.texHeight / 8);
  const int wanted = std::max(p.texHeight + step, rows);
  const int grown = p.single ? p.height : std::min(p.height, (wanted + kGrowRows - 1) / kGrowRows * kGrowRows);
  const GLuint fresh = MakeTexture(p, grown);
  if (p.texture) {
    // Quads waiting may still name the old texture's rows.
    RendererFlush();
    GLuint fbo = 0;
    gl.GenFramebuffers(1, &fbo);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
    gl.BindTexture(GL_TEXTURE_2D, fresh);
    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, p.width, p.texHeight);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, RendererFramebuffer());
    gl.DeleteFramebuffers(1, &fbo);
    gl.DeleteTextures(1, &p.texture);
  } else {
    const std::vector<std::uint8_t> white(kWhiteBlock * kWhiteBlock * 4, 255);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteBlock, kWhiteBlock, p.coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                     white.data());
  }
  p.texture = fresh;
  p.texHeight = grown;
}

// Writes w x h texels of the page's format at (x, y).
void Upload(Page& p, int x, int y, int w, int h, const std::uint8_t* px) {
  if (!ReadyForUpload()) return;
  EnsureRows(p, y + h);
  gl.BindTexture(GL_TEXTURE_2D, p.texture);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, p.coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, px);
}

// A page of its own given back earlier takes the new one's place.
int NewPage(int w, int h, bool single, bool filtered, bool coverage) {
  Page p;
  p.width = w;
  p.height = h;
  p.single = single;
  p.filtered = filtered;
  p.coverage = coverage;
  int x = 0, y = 0;
  if (!single) PlaceOnPage(p, kWhiteBlock, kWhiteBlock, x, y);
  std::size_t at = 0;
  while (at < atlas.pages.size() &&
         !(single && atlas.pages[at].single && !atlas.pages[at].texture && atlas.pages[at].live == 0))
    ++at;
  if (at == atlas.pages.size()) atlas.pages.emplace_back();
  atlas.pages[at] = std::move(p);
  if (ReadyForUpload()) EnsureRows(atlas.pages[at], kWhiteBlock);
  return static_cast<int>(at);
}

// A page with nothing left on it gives its texture back; page 0 stays, as
// untextured quads sample its white block.
void ReleaseIfEmpty(int page) {
  Page& p = atlas.pages[static_cast<std::size_t>(page)];
  if (page == 0 || p.live > 0) return;
  std::erase_if(atlas.freed, [page](const auto& entry) { return entry.second.page == page; });
  if (p.texture && ReadyForUpload()) {
    RendererFlush();
    gl.DeleteTextures(1, &p.texture);
  }
  p.texture = 0;
  p.texHeight = 0;
  p.shelves.clear();
  p.nextY = 0;
  int x = 0, y = 0;
  if (!p.single) PlaceOnPage(p, kWhiteBlock, kWhiteBlock, x, y);
}

bool PlaceOnPage(Page& p, int pw, int ph, int& x, int& y) {
  for (Shelf& s : p.shelves) {
    // Keep shelves reasonably tight so small glyphs do not eat tall rows.
    if (s.height >= ph && s.height <= ph + ph / 2 + 4 && s.x + pw <= p.width) {
      x = s.x;
      y = s.y;
      s.x += pw;
      return true;
    }
  }
  if (p.nextY + ph > p.height || pw > p.width) return false;
  p.shelves.push_back(Shelf{p.nextY, ph, pw});
  x = 0;
  y = p.nextY;
  p.nextY += ph;
  return true;
}

}  // namespace

AtlasRect AtlasAlloc(int w, int h, bool filtered, bool coverage) {
  AtlasRect r;
  if (w <= 0 || h <= 0) return r;
  auto it = atlas.freed.find({w, h, filtered, coverage});
  if (it != atlas.freed.end()) {
    r = it->second;
    atlas.freed.erase(it);
    ++atlas.pages[static_cast<std::size_t>(r.page)].live;
    return r;
  }
  const int pw = w + 2, ph = h + 2;
  int x = 0, y = 0;
  if (pw > kOwnPage || ph > kOwnPage) {
    // Its own page, the white block to the left of the image.
    r.page = NewPage(pw + kWhiteBlock, std::max(ph, kWhiteBlock), true, filtered, coverage);
    x = kWhiteBlock;
  } else {
    for (std::size_t i = 0; i < atlas.pages.size() && r.page < 0; ++i) {
      Page& p = atlas.pages[i];
      if (!p.single && p.filtered == filtered && p.coverage == coverage && PlaceOnPage(p, pw, ph, x, y))
        r.page = static_cast<int>(i);
    }
    if (r.page < 0) {
      r.page = NewPage(kAtlasSize, kAtlasSize, false, filtered, coverage);
      PlaceOnPage(atlas.pages[static_cast<std::size_t>(r.page)], pw, ph, x, y);
    }
  }
  r.x = x + 1;
  r.y = y + 1;
  r.w = w;
  r.h = h;
  ++atlas.pages[static_cast<std::size_t>(r.page)].live;
  return r;
}

int AtlasDefaultPage() {
  if (atlas.pages.empty()) NewPage(kAtlasSize, kAtlasSize, false, true, false);
  return 0;
}

void AtlasFree(const AtlasRect& r) {
  if (r.page < 0) return;
  Page& p = atlas.pages[static_cast<std::size_t>(r.page)];
  --p.live;
  atlas.freed.emplace(std::make_tuple(r.w, r.h, p.filtered, p.coverage), r);
  ReleaseIfEmpty(r.page);
}

void AtlasWrite(const AtlasRect& r, const std::uint8_t* px) {
  if (r.page < 0) return;
  Page& p = atlas.pages[static_cast<std::size_t>(r.page)];
  // The texels with a one-texel border that repeats the edges, so filtering
  // never reaches a neighbour.
  const std::size_t bpp = static_cast<std::size_t>(TexelBytes(p));
  const std::size_t inRow = static_cast<std::size_t>(r.w) * bpp, outRow = inRow + 2 * bpp;
  std::vector<std::uint8_t> bordered(outRow * static_cast<std::size_t>(r.h + 2));
  for (int row = 0; row < r.h; ++row) {
    std::uint8_t* dst = bordered.data() + (static_cast<std::size_t>(row) + 1) * outRow;
    std::memcpy(dst + bpp, px + row * inRow, inRow);
    std::memcpy(dst, dst + bpp, bpp);
    std::memcpy(dst + bpp + inRow, dst + inRow, bpp);
  }
  std::memcpy(bordered.data(), bordered.data() + outRow, outRow);
  std::memcpy(bordered.data() + (static_cast<std::size_t>(r.h) + 1) * outRow,
              bordered.data() + static_cast<std::size_t>(r.h) * outRow, outRow);
  Upload(p, r.x - 1, r.y - 1, r.w + 2, r.h + 2, bordered.data());
}

GLuint AtlasTexture(int page) {
  if (page < 0 || page >= static_cast<int>(atlas.pages.size()) || !RendererReady()) return 0;
  return atlas.pages[static_cast<std::size_t>(page)].texture;
}

int AtlasPageWidth(int page) { return atlas.pages[static_cast<std::size_t>(page)].width; }
int AtlasPageHeight(int page) {
  const Page& p = atlas.pages[static_cast<std::size_t>(page)];
  return std::max(p.texHeight, 1);
}

namespace {

struct ImageData {
  bool alive = false;
  int width = 0, height = 0, flags = 0;
  float handleX = 0, handleY = 0;
  std::vector<AtlasRect> cells;
};

struct Images {
  std::vector<ImageData> list;  // handle = index + 1
  bool autoMid = false;
};
Images images;

ImageData* Find(int image) {
  if (image <= 0 || image > static_cast<int>(images.list.size())) return nullptr;
  ImageData& im = images.list[static_cast<std::size_t>(image) - 1];
  return im.alive ? &im : nullptr;
}

int AddImage(int w, int h, int frames, int flags) {
  ImageData im;
  im.alive = true;
  im.width = w;
  im.height = h;
  im.flags = flags;
  if (images.autoMid) {
    im.handleX = static_cast<float>(w) * 0.5f;
    im.handleY = static_cast<float>(h) * 0.5f;
  }
  im.cells.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) im.cells.push_back(AtlasAlloc(w, h, (flags & FILTEREDIMAGE) != 0));
  images.list.push_back(std::move(im));
  return static_cast<int>(images.list.size());
}

void MaskBlack(std::vector<std::uint8_t>& px) {
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0) px[i + 3] = 0;
}

}  // namespace
}  // namespace gfx

int LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) {
  DecodedImage img;
  if (!DecodePNGFile(path, img) || img.width <= 0 || img.height <= 0) return 0;
  if (cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0) return 0;
  const int across = img.width / cellWidth, down = img.height / cellHeight;
  if (across <= 0 || down <= 0 || static_cast<long>(first) + count > static_cast<long>(across) * down) return 0;
  if ((flags & MASKEDIMAGE) && !img.hadAlpha) gfx::MaskBlack(img.rgba);
  int handle = gfx::AddImage(cellWidth, cellHeight, count, flags);
  std::vector<std::uint8_t> cell(static_cast<std::size_t>(cellWidth) * cellHeight * 4);
  const std::size_t rowBytes = static_cast<std::size_t>(cellWidth) * 4;
  for (int i = 0; i < count; ++i) {
    const int cx = ((first + i) % across) * cellWidth, cy = ((first + i) / across) * cellHeight;
    for (int row = 0; row < cellHeight; ++row)
      std::memcpy(cell.data() + row * rowBytes,
                  img.rgba.data() + ((static_cast<std::size_t>(cy) + row) * img.width + cx) * 4, rowBytes);
    gfx::AtlasWrite(gfx::images.list[static_cast<std::size_t>(handle) - 1].cells[static_cast<std::size_t>(i)],
                    cell.data());
  }
  return handle;
}

int LoadImage(const std::string& path, int flags) {
  DecodedImage img;
  if (!DecodePNGFile(path, img) || img.width <= 0 || img.height <= 0) return 0;
  if ((flags & MASKEDIMAGE) && !img.hadAlpha) gfx::MaskBlack(img.rgba);
  int handle = gfx::AddImage(img.width, img.height, 1, flags);
  gfx::AtlasWrite(gfx::images.list[static_cast<std::size_t>(handle) - 1].cells[0], img.rgba.data());
  return handle;
}

int CreateImage(int width, int height, int frames, int flags) {
  // Sizes that no screen needs would only exhaust memory: at most 256 MB of pixels.
  if (width <= 0 || height <= 0 || frames <= 0 || width > 8192 || height > 8192 ||
      static_cast<long long>(width + 2) * (height + 2) * frames > (64LL << 20))
    return 0;
  int handle = gfx::AddImage(width, height, frames, flags);
  std::vector<std::uint8_t> blank(static_cast<std::size_t>(width) * height * 4, 0);
  for (const gfx::AtlasRect& r : gfx::images.list[static_cast<std::size_t>(handle) - 1].cells)
    gfx::AtlasWrite(r, blank.data());
  return handle;
}

void FreeImage(int image) {
  gfx::ImageData* im = gfx::Find(image);
  if (!im) return;
  // Quads still waiting may name these cells; draw them before reuse.
  gfx::RendererFlush();
  for (const gfx::AtlasRect& r : im->cells) gfx::AtlasFree(r);
  im->cells.clear();
  im->alive = false;
}

int ImageWidth(int image) {
  const gfx::ImageData* im = gfx::Find(image);
  return im ? im->width : 0;
}

int ImageHeight(int image) {
  const gfx::ImageData* im = gfx::Find(image);
  return im ? im->height : 0;
}

int ImageFrames(int image) {
  const gfx::ImageData* im = gfx::Find(image);
  return im ? static_cast<int>(im->cells.size()) : 0;
}

void AutoMidHandle(bool enable) { gfx::images.autoMid = enable; }
bool AutoMidHandleOn() { return gfx::images.autoMid; }

void SetImageHandle(int image, float x, float y) {
  if (gfx::ImageData* im = gfx::Find(image)) {
    im->handleX = x;
    im->handleY = y;
  }
}

void MidHandleImage(int image) {
  if (gfx::ImageData* im = gfx::Find(image)) {
    im->handleX = static_cast<float>(im->width) * 0.5f;
    im->handleY = static_cast<float>(im->height) * 0.5f;
  }
}

void DrawImage(int image, float x, float y, int frame) {
  const gfx::ImageData* im = gfx::Find(image);
  if (!im || frame < 0 || frame >= static_cast<int>(im->cells.size())) return;
  const gfx::AtlasRect& r = im->cells[static_cast<std::size_t>(frame)];
  gfx::Instance* q = gfx::RendererPush(r.page, gfx::draw.blend);
  if (!q) return;
  q->x = x;
  q->y = y;
  std::memcpy(q->m, gfx::draw.m, sizeof q->m);
  q->lx = -im->handleX;
  q->ly = -im->handleY;
  q->lw = static_cast<float>(im->width);
  q->lh = static_cast<float>(im->height);
  q->u0 = static_cast<std::uint16_t>(r.x);
  q->v0 = static_cast<std::uint16_t>(r.y);
  q->u1 = static_cast<std::uint16_t>(r.x + r.w);
  q->v1 = static_cast<std::uint16_t>(r.y + r.h);
  q->rgba = gfx::draw.rgba;
}

void GrabImage(int image, int x, int y, int frame) {
  gfx::ImageData* im = gfx::Find(image);
  if (!im || frame < 0 || frame >= static_cast<int>(im->cells.size()) || !gfx::display.window) return;
  gfx::RendererFlush();
  const int w = im->width, h = im->height;
  // Only the part on the display is copied; the rest of the frame becomes clear.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, gfx::display.width), y1 = std::min(y + h, gfx::display.height);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  if (x1 > x0 && y1 > y0) {
    std::vector<std::uint8_t> part(static_cast<std::size_t>(x1 - x0) * (y1 - y0) * 4);
    if (!gfx::RendererReadPixels(x0, y0, x1 - x0, y1 - y0, part.data())) return;
    const std::size_t partRow = static_cast<std::size_t>(x1 - x0) * 4;
    for (int row = 0; row < y1 - y0; ++row)
      std::memcpy(px.data() + ((static_cast<std::size_t>(y0 - y) + row) * w + (x0 - x)) * 4,
                  part.data() + row * partRow, partRow);
  }
  if (im->flags & MASKEDIMAGE) gfx::MaskBlack(px);
  gfx::AtlasWrite(im->cells[static_cast<std::size_t>(frame)], px.data());
}

// Internal to the SDL backend: the OpenGL function table, the texture atlas
// and the batched sprite renderer shared by display, draw, image and font.
#pragma once
#include <GL/glcorearb.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// Core-profile entry points, fetched through SDL once a context exists.
#define GFX_GL_FUNCS(X)                                        \
  X(PFNGLGETSTRINGPROC, GetString)                             \
  X(PFNGLVIEWPORTPROC, Viewport)                               \
  X(PFNGLCLEARCOLORPROC, ClearColor)                           \
  X(PFNGLCLEARPROC, Clear)                                     \
  X(PFNGLENABLEPROC, Enable)                                   \
  X(PFNGLDISABLEPROC, Disable)                                 \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
  X(PFNGLREADPIXELSPROC, ReadPixels)                           \
  X(PFNGLFLUSHPROC, Flush)                                     \
  X(PFNGLGENTEXTURESPROC, GenTextures)                         \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                     \
  X(PFNGLCOPYTEXSUBIMAGE2DPROC, CopyTexSubImage2D)             \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, BufferData)                           \
  X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                   \
  X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                         \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
  X(PFNGLCREATESHADERPROC, CreateShader)                       \
  X(PFNGLDELETESHADERPROC, DeleteShader)                       \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
  X(PFNGLATTACHSHADERPROC, AttachShader)                       \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)       \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                 \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)   \
  X(PFNGLFENCESYNCPROC, FenceSync)                             \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                   \
  X(PFNGLDELETESYNCPROC, DeleteSync)

struct GLFuncs {
#define GFX_GL_MEMBER(type, name) type name = nullptr;
  GFX_GL_FUNCS(GFX_GL_MEMBER)
#undef GFX_GL_MEMBER
};
extern GLFuncs gl;

// One quad: the local rectangle (lx, ly, lw, lh) is turned by the 2x2 matrix m
// (columns: image of x, image of y) and placed at (x, y) in virtual units.
// Texture coordinates are atlas texels.
struct Instance {
  float x, y;
  float m[4];
  float lx, ly, lw, lh;
  std::uint16_t u0, v0, u1, v1;
  std::uint32_t rgba;  // bytes r, g, b, a in memory order
  bool additive;       // set by RendererPush
};

// ---- Atlas: every image frame and glyph lives in a shared page, so a frame
// of sprites and text needs no texture switches. Filtered and unfiltered
// images sit on separate pages (the page's texture carries the filter), and so
// do glyphs, one byte a texel (coverage pages, sampled as white with that
// alpha). The pixels are kept only in the textures of the one context that
// lives for the whole run.
// Every page holds a white block at its top-left corner, so untextured quads
// (rectangles, lines) sample white at kWhiteTexel on whatever page is bound.
constexpr int kAtlasSize = 2048;
constexpr int kWhiteTexel = 2;
struct AtlasRect {
  int page = -1;
  int x = 0, y = 0, w = 0, h = 0;  // content, inside a one-texel border
};
AtlasRect AtlasAlloc(int w, int h, bool filtered, bool coverage = false);
void AtlasFree(const AtlasRect& r);
// Writes w*h texels (RGBA, or one coverage byte on a coverage page; rows top
// to bottom) and repeats the edges into the border.
void AtlasWrite(const AtlasRect& r, const std::uint8_t* px);
// Texture of a page; 0 without GL.
GLuint AtlasTexture(int page);
// A page to bind when only untextured quads are pending.
int AtlasDefaultPage();
int AtlasPageWidth(int page);
int AtlasPageHeight(int page);

// ---- Renderer
// Loads the GL entry points and builds the shader programs; needs a current
// context.
bool RendererInit();
bool RendererReady();
// Called by the display with the frame's size; virtual size sets the projection.
// offscreen: the frame is drawn into a frame buffer object that Flip copies to
// the window; otherwise straight into the window's back buffer, which the
// display has found to keep its pixels across a swap.
void RendererBeginDisplay(int width, int height, bool offscreen);
void RendererEndDisplay();
void RendererSetProjection(float vw, float vh);
// Room for one quad drawn with this atlas page (-1: untextured) and blend mode;
// nullptr when nothing can be drawn. The caller fills every field but additive.
Instance* RendererPush(int page, int blend);
void RendererFlush();
// After the flush of a frame that is shown (Flip); a frame's drawing starts
// the vertex buffer again, and quiet frames give back what busier ones held.
void RendererEndFrame();
// Quads the pending queue has room for; for tests of the give-back.
std::size_t RendererPendingRoom();
// Draws what is pending and hands it to GL with glFlush, so the software
// rasteriser works while the caller waits (Delay, pacing). No-op without a display.
void RendererHandOver();
void RendererDiscard();  // pending quads are about to be cleared away
// While held, quads are kept on the CPU (neither handed over by Delay nor cut
// into chunks) until a flip, a read-back or a state change needs them drawn.
void RendererHold(bool hold);
bool RendererOpen();
// Framebuffer holding the current frame: 0 for the window's back buffer (and
// when no display is open).
GLuint RendererFramebuffer();
// Moves the frame into a frame buffer object (the window no longer shows it
// 1:1), keeping what is drawn so far. False when no object can be made.
bool RendererMoveOffscreen();
// Reads a rectangle of the frame (real pixels, top-left origin, inside the
// display) as RGBA rows top to bottom, after drawing what is pending.
bool RendererReadPixels(int x, int y, int w, int h, std::uint8_t* out);

// glDraw* calls issued by the renderer since start; for tests of the batching.
long DrawCallCount();

}  // namespace gfx

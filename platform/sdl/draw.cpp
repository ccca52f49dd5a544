// Batched OpenGL renderer and the 2D drawing state and primitives.
//
// Every quad (sprite, rectangle, line, glyph) is recorded as position, matrix,
// local rectangle and atlas rectangle. Quads collect in a staging array and go
// to the GPU in one draw call per run of equal atlas page and blend mode.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <tuple>

#include "platform/common/pngio.h"
#include "platform/draw.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_state.h"

namespace gfx {

GLFuncs gl;
DrawState draw;

namespace {

// Quads are expanded into four vertices on the CPU and drawn with a fixed
// index buffer. Instancing was measured slower on Mesa's software rasteriser,
// whose vertex stage walks instances one at a time (50,000 sprites: 54 ms of
// vertex work instanced against 22 ms expanded).
//
// A batch is cut every kChunk quads and handed on with glFlush: the software
// rasteriser then draws the first part on its threads while the next is set
// up, instead of rasterising the whole frame at the swap (20,000 sprites: 29
// ms a frame against 59 ms in one call).
// Chunks of 1024 to 4096 measured alike on the sprite benchmark; 512 is
// slower (more scenes). A full round of the game (bench/scene_bench heavy,
// about 20,000 sprites a frame) costs the calling thread about 11 ms a frame
// in chunks of 16384 against 13.5 ms in chunks of 4096 (2048: 15 ms), and
// all threads 41 to 44 ms against 47 ms: every scene handed over costs the
// calling thread its set-up and the wake-up of the rasteriser's threads.
// Delay and paced Flip hand the rest over too (RendererHandOver), so a frame
// is rasterised during the pacing wait and the swap finds it done (Flip:
// display.cpp).
// bench/sprite_bench measures what this layout holds; the README keeps its
// figures. One triangle or one point per sprite, a compute-shader tiler and
// several contexts submitting bands of the screen were tried; none gave a
// shorter frame. The colour is flat (one per quad), which saves about 5 % of
// the rasteriser's work.
constexpr std::size_t kChunk = 16384;
// Vertices are written straight into the vertex buffer, mapped for each draw
// at the place after the last draw's vertices without waiting for GL; a draw
// that does not fit in what is left starts again at the front with the
// buffer's storage given up, so the driver never has it overwritten while a
// draw still reads it. A buffer of one chunk measured alike with a ring of
// four chunks in separate parts (bench/scene_bench heavy) at a quarter of
// the memory.
// Each frame's vertices start again at the front. The buffer holds
// kQuietQuads quads until a frame needs more, then a chunk; after
// kQuietFrames frames of fewer than kQuietQuads quads each, the buffer and
// the pending queue give back the room a heavier stretch (the engine test, a
// full round) left them holding (the software rasteriser's buffers are
// resident whole from the start).
constexpr int kQuietFrames = 120;
constexpr std::size_t kQuietQuads = kChunk / 8;
// While drawing is held (a frame that will not be shown), quads wait on the
// CPU so that a clear can drop them unrasterised; past this many they go on.
constexpr std::size_t kHoldMax = 1 << 17;

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aTex;
layout(location = 2) in vec4 aCol;
uniform vec2 uProj;
uniform vec2 uInvTex;
out vec2 vTex;
flat out vec4 vCol;
void main() {
  gl_Position = vec4(aPos.x * uProj.x - 1.0, 1.0 - aPos.y * uProj.y, 0.0, 1.0);
  vTex = aTex * uInvTex;
  vCol = aCol;
}
)";

// Kept as small as possible: on the software rasteriser every varying and
// every branch costs set-up time per triangle. Solid and multiply mode;
// uAlphaFloor keeps the frame's alpha at 1 in solid mode.
const char* kFragmentShader = R"(#version 330 core
in vec2 vTex;
flat in vec4 vCol;
uniform sampler2D uTex;
uniform float uAlphaFloor;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vTex) * vCol;
  oColor = vec4(c.rgb, max(c.a, uAlphaFloor));
}
)";

// Alpha and additive blending share one blend state (one, one minus source
// alpha) on premultiplied colour, so sprites and their additive glows stay in
// one batch. Additive quads carry negated texture coordinates (all real ones
// are positive) and write alpha 0, which makes the blend add them.
const char* kPremultipliedFragmentShader = R"(#version 330 core
in vec2 vTex;
flat in vec4 vCol;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, abs(vTex)) * vCol;
  oColor = vec4(c.rgb * c.a, c.a * step(0.0, vTex.x));
}
)";

// Mask mode: no blending, fragments below half alpha dropped.
const char* kMaskFragmentShader = R"(#version 330 core
in vec2 vTex;
flat in vec4 vCol;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vTex) * vCol;
  if (c.a < 0.5) discard;
  oColor = vec4(c.rgb, 1.0);
}
)";

// Untextured quads that cover what lies below them (solid mode, or alpha
// blending at full alpha): the flat colour written with blending off, which
// gives the same pixels without a texture read or a blend.
const char* kFlatFragmentShader = R"(#version 330 core
flat in vec4 vCol;
out vec4 oColor;
void main() {
  oColor = vec4(vCol.rgb, 1.0);
}
)";

// The run key of such quads, beside the platform's blend modes.
constexpr int kFlatOpaque = -2;

struct Program {
  GLuint id = 0;
  GLint uProj = -1, uInvTex = -1, uAlphaFloor = -1;
};

struct Vertex {
  float x, y, u, v;
  std::uint32_t rgba;
};

// A cosine and sine by the bits of their angle in degrees (Turn).
struct Turned {
  std::uint32_t bits = 0;
  float c = 1, s = 0;  // of angle 0, whose bits are 0
};

struct Renderer {
  bool ready = false;
  Program blended, masked, premultiplied, flat;
  Program* program = nullptr;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLuint fbo = 0, fboTex = 0;
  bool open = false;
  int width = 0, height = 0;
  float vw = 1, vh = 1;
  // Quads not yet given to GL, in runs of one atlas page and blend mode; the
  // last run's page and mode decide whether the next quad starts a run.
  std::vector<Instance> pending;
  struct Run {
    std::size_t first;
    int page, blend;
  };
  std::vector<Run> runs;
  std::size_t ringQuads = 0;   // quads the vertex buffer holds
  std::size_t ringAt = 0;      // the vertex buffer's first free vertex
  bool restart = false;        // the next draw starts the vertex buffer again
  std::size_t frameQuads = 0;  // quads asked for since the last frame ended
  int quietFrames = 0;         // frames in a row of fewer than kQuietQuads
  int page = -1;
  int blend = -1;
  int glBlend = -1;  // the blend state GL has
  bool holding = false;
  bool unflushed = false;  // drawing issued since the last glFlush
  // A clear asked for and not yet given to GL: dropped when the frame's first
  // quads cover the whole screen (the stripe backgrounds).
  bool clearPending = false;
  long drawCalls = 0;
  Turned turns[1 << 10];
};
Renderer R;

GLuint Compile(GLenum type, const char* src) {
  GLuint s = gl.CreateShader(type);
  gl.ShaderSource(s, 1, &src, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "shader: %s\n", log);
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

bool Link(Program& p, const char* vsSrc, const char* fsSrc) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vsSrc);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fsSrc);
  if (!vs || !fs) return false;
  p.id = gl.CreateProgram();
  gl.AttachShader(p.id, vs);
  gl.AttachShader(p.id, fs);
  gl.LinkProgram(p.id);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    std::fprintf(stderr, "shader link: %s\n", log);
    return false;
  }
  gl.UseProgram(p.id);
  p.uProj = gl.GetUniformLocation(p.id, "uProj");
  p.uInvTex = gl.GetUniformLocation(p.id, "uInvTex");
  p.uAlphaFloor = gl.GetUniformLocation(p.id, "uAlphaFloor");
  gl.Uniform1i(gl.GetUniformLocation(p.id, "uTex"), 0);
  return true;
}

void UseProgram(Program& p) {
  if (R.program == &p) return;
  R.program = &p;
  gl.UseProgram(p.id);
}

void ApplyBlend(int mode) {
  // The blended modes keep the frame's alpha (always 1) through a separate alpha factor.
  UseProgram(mode == MASKBLEND     ? R.masked
             : mode == ALPHABLEND  ? R.premultiplied
             : mode == kFlatOpaque ? R.flat
                                   : R.blended);
  switch (mode) {
    case kFlatOpaque:
    case MASKBLEND: gl.Disable(GL_BLEND); break;
    case SOLIDBLEND:
      gl.Disable(GL_BLEND);
      gl.Uniform1f(R.blended.uAlphaFloor, 1);
      break;
    case SHADEBLEND:
      gl.Enable(GL_BLEND);
      gl.BlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      gl.Uniform1f(R.blended.uAlphaFloor, 0);
      break;
    default:  // alpha and additive
      gl.Enable(GL_BLEND);
      gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      break;
  }
}

// Cosine and sine of an angle in degrees. A frame turns many sprites to the
// same few angles (a ball's trail keeps its heading), so recent angles are
// kept by their bits.
void Turn(float degrees, float& c, float& s) {
  std::uint32_t bits;
  std::memcpy(&bits, &degrees, sizeof bits);
  Turned& e = R.turns[(bits * 2654435761u) >> (32 - 10)];
  if (e.bits != bits) {
    const double rad = static_cast<double>(degrees) * (std::numbers::pi / 180.0);
    e = Turned{bits, static_cast<float>(std::cos(rad)), static_cast<float>(std::sin(rad))};
  }
  c = e.c;
  s = e.s;
}

void UpdateMatrix() {
  float c, s;
  Turn(draw.rotation, c, s);
  draw.m[0] = c * draw.scaleX;
  draw.m[1] = s * draw.scaleX;
  draw.m[2] = -s * draw.scaleY;
  draw.m[3] = c * draw.scaleY;
}

void UpdateColour() {
  // alpha lies in 0..1: adding a half and truncating in double rounds as lround does
  const auto a = static_cast<std::uint32_t>(static_cast<double>(draw.alpha * 255.0f) + 0.5);
  std::uint8_t b[4] = {static_cast<std::uint8_t>(draw.red), static_cast<std::uint8_t>(draw.green),
                       static_cast<std::uint8_t>(draw.blue), static_cast<std::uint8_t>(a)};
  std::memcpy(&draw.rgba, b, 4);
}

// New storage for the bound vertex buffer, empty.
void SizeVertexBuffer(std::size_t quads) {
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  R.ringQuads = quads;
  R.ringAt = 0;
  R.restart = false;
}

}  // namespace

bool RendererInit() {
  if (R.ready) return true;
#define GFX_GL_LOAD(type, name) gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));
  GFX_GL_FUNCS(GFX_GL_LOAD)
#undef GFX_GL_LOAD
  bool missing = false;
#define GFX_GL_CHECK(type, name) \
  if (!gl.name) missing = true;
  GFX_GL_FUNCS(GFX_GL_CHECK)
#undef GFX_GL_CHECK
  if (missing) return false;

  if (!Link(R.masked, kVertexShader, kMaskFragmentShader) || !Link(R.blended, kVertexShader, kFragmentShader) ||
      !Link(R.premultiplied, kVertexShader, kPremultipliedFragmentShader) ||
      !Link(R.flat, kVertexShader, kFlatFragmentShader))
    return false;
  // Link leaves its last program in use; GL and R.program must agree.
  R.program = &R.blended;
  gl.UseProgram(R.blended.id);

  gl.GenVertexArrays(1, &R.vao);
  gl.BindVertexArray(R.vao);
  gl.GenBuffers(1, &R.vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, R.vbo);
  SizeVertexBuffer(kQuietQuads);
  auto at = [](std::size_t off) { return reinterpret_cast<const void*>(off); };
  const GLsizei stride = sizeof(Vertex);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
  gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, rgba)));
  for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
  std::vector<std::uint32_t> idx(kChunk * 6);
  for (std::uint32_t q = 0; q < kChunk; ++q) {
    const std::uint32_t v = q * 4;
    std::uint32_t* i = &idx[q * 6];
    i[0] = v;
    i[1] = v + 1;
    i[2] = v + 2;
    i[3] = v + 2;
    i[4] = v + 1;
    i[5] = v + 3;
  }
  gl.GenBuffers(1, &R.ibo);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, R.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof idx[0]), idx.data(),
                GL_STATIC_DRAW);
  gl.ActiveTexture(GL_TEXTURE0);
  R.pending.reserve(kQuietQuads);
  R.ready = true;
  return true;
}

bool RendererReady() { return R.ready; }

namespace {

// A frame buffer object of the frame's size, bound for drawing; false (and
// nothing bound but the window) when the driver cannot make one.
bool MakeFramebuffer(int width, int height) {
  gl.GenTextures(1, &R.fboTex);
  gl.BindTexture(GL_TEXTURE_2D, R.fboTex);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.GenFramebuffers(1, &R.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, R.fbo);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, R.fboTex, 0);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.DeleteFramebuffers(1, &R.fbo);
  gl.DeleteTextures(1, &R.fboTex);
  R.fbo = R.fboTex = 0;
  return false;
}

}  // namespace

void RendererBeginDisplay(int width, int height, bool offscreen) {
  if (!R.ready) return;
  R.pending.clear();
  if (offscreen) {
    if (!MakeFramebuffer(width, height)) return;
  } else {
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  R.open = true;
  R.clearPending = false;
  R.width = width;
  R.height = height;
  R.page = -1;
  R.blend = -1;
  R.glBlend = -1;
  gl.Viewport(0, 0, width, height);
  gl.ClearColor(0, 0, 0, 1);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  R.unflushed = true;
  RendererSetProjection(static_cast<float>(width), static_cast<float>(height));
}

void RendererEndDisplay() {
  R.pending.clear();
  R.clearPending = false;
  R.open = false;
  if (!R.ready) return;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (R.fbo) gl.DeleteFramebuffers(1, &R.fbo);
  if (R.fboTex) gl.DeleteTextures(1, &R.fboTex);
  R.fbo = R.fboTex = 0;
  R.width = R.height = 0;
}

void RendererSetProjection(float vw, float vh) {
  if (!(vw > 0) || !(vh > 0)) return;
  if (vw == R.vw && vh == R.vh) return;
  RendererFlush();
  R.vw = vw;
  R.vh = vh;
}

Instance* RendererPush(int page, int mode) {
  if (!R.open) return nullptr;
  const int blend = mode == LIGHTBLEND ? ALPHABLEND : mode;
  if (R.pending.size() >= (R.holding ? kHoldMax : kChunk)) RendererHandOver();
  if (R.pending.empty() || blend != R.blend || (page >= 0 && R.page >= 0 && page != R.page)) {
    // Drawn at once the runs keep to one each; held they queue up.
    if (!R.holding && !R.pending.empty()) RendererFlush();
    R.runs.push_back(Renderer::Run{R.pending.size(), page, blend});
    R.blend = blend;
    R.page = page;
  } else if (page >= 0 && R.page < 0) {
    // Untextured quads sample the white block that every page holds.
    R.runs.back().page = page;
    R.page = page;
  }
  ++R.frameQuads;
  Instance& q = R.pending.emplace_back();
  q.additive = mode == LIGHTBLEND;
  return &q;
}

namespace {

// Whether a parallelogram (corner a, edges e and f) meets the virtual screen:
// no axis of the screen's or of the parallelogram's sides separates the two.
bool MeetsScreen(float ax, float ay, float ex, float ey, float fx, float fy) {
  const float x0 = ax + std::min(ex, 0.0f) + std::min(fx, 0.0f), x1 = ax + std::max(ex, 0.0f) + std::max(fx, 0.0f);
  const float y0 = ay + std::min(ey, 0.0f) + std::min(fy, 0.0f), y1 = ay + std::max(ey, 0.0f) + std::max(fy, 0.0f);
  // A unit of margin keeps a quad that rounding puts on the edge.
  if (x1 < -1 || y1 < -1 || x0 > R.vw + 1 || y0 > R.vh + 1) return false;
  // Sprites end here; a long turned quad (a stripe) can miss the screen
  // inside its bounding box.
  if (x1 - x0 < 256 && y1 - y0 < 256) return true;
  const float corners[4][2] = {{-1, -1}, {R.vw + 1, -1}, {-1, R.vh + 1}, {R.vw + 1, R.vh + 1}};
  for (const auto& [nx, ny, across] :
       {std::tuple{-ey, ex, fx * -ey + fy * ex}, std::tuple{-fy, fx, ex * -fy + ey * fx}}) {
    // the parallelogram spans 0..across along the normal (n) of one side pair
    const float lo = std::min(across, 0.0f), hi = std::max(across, 0.0f);
    float smin = 0, smax = 0;
    for (int c = 0; c < 4; ++c) {
      const float d = (corners[c][0] - ax) * nx + (corners[c][1] - ay) * ny;
      smin = c ? std::min(smin, d) : d;
      smax = c ? std::max(smax, d) : d;
    }
    if (smax < lo || smin > hi) return false;
  }
  return true;
}

// A quad's corner and its two edges on the screen, in virtual units.
struct Corners {
  float ax, ay, ex, ey, fx, fy;
  explicit Corners(const Instance& q)
      : ax(q.x + q.m[0] * q.lx + q.m[2] * q.ly),
        ay(q.y + q.m[1] * q.lx + q.m[3] * q.ly),
        ex(q.m[0] * q.lw),  // the local x edge
        ey(q.m[1] * q.lw),
        fx(q.m[2] * q.lh),  // the local y edge
        fy(q.m[3] * q.lh) {}
};

// The four corners: the top edge (p0, p1), then the bottom edge (p2, p3).
struct Edge {
  float x0, y0, x1, y1;
};
Edge TopEdge(const Corners& c) { return {c.ax, c.ay, c.ax + c.ex, c.ay + c.ey}; }
Edge BottomEdge(const Corners& c) { return {c.ax + c.fx, c.ay + c.fy, c.ax + c.ex + c.fx, c.ay + c.ey + c.fy}; }

void PutQuad(Vertex* v, const Edge& top, const Edge& bottom, const Instance& q) {
  const float sign = q.additive ? -1.0f : 1.0f;
  const float u0 = sign * q.u0, v0 = q.v0, u1 = sign * q.u1, v1 = q.v1;
  v[0] = Vertex{top.x0, top.y0, u0, v0, q.rgba};
  v[1] = Vertex{top.x1, top.y1, u1, v0, q.rgba};
  v[2] = Vertex{bottom.x0, bottom.y0, u0, v1, q.rgba};
  v[3] = Vertex{bottom.x1, bottom.y1, u1, v1, q.rgba};
}

// Opaque flat quads drawn one after another, each the one before moved
// across its long edges by at most its width (the stripe backgrounds), make
// a band of overlapping strips: every strip shows only from its own top edge
// to the next one's, where the next covers it. Each such part, and the parts
// of neighbours in one colour together, go out as one quad whose edges have
// the very corners of the strips' own edges, so the pixels stay the same
// while the overdraw and half the edges go. Only where the strips' ends, which
// the merged quad does not keep, lie off the screen.
bool SameShape(const Instance& a, const Instance& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0 && a.lx == b.lx && a.ly == b.ly && a.lw == b.lw && a.lh == b.lh;
}

// Whether b lies on a moved across a's long (first) edge by no more than a's
// width, so that b's top edge runs inside a.
bool Overlaps(const Corners& a, const Corners& b) {
  const float nx = -a.ey, ny = a.ex;  // normal of the long edge
  const float width = a.fx * nx + a.fy * ny, step = (b.ax - a.ax) * nx + (b.ay - a.ay) * ny;
  return width >= 0 ? step >= 0 && step <= width : step <= 0 && step >= width;
}

struct Point {
  float x, y;
};

// Whether a convex polygon (its corners in turn) meets the virtual screen,
// with the unit of margin of MeetsScreen: no side of either separates them.
bool PolygonMeetsScreen(const std::vector<Point>& poly) {
  const Point screen[4] = {{-1, -1}, {R.vw + 1, -1}, {R.vw + 1, R.vh + 1}, {-1, R.vh + 1}};
  auto apart = [&](float nx, float ny) {
    float pmin = 0, pmax = 0, smin = 0, smax = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const float d = poly[i].x * nx + poly[i].y * ny;
      pmin = i ? std::min(pmin, d) : d;
      pmax = i ? std::max(pmax, d) : d;
    }
    for (int i = 0; i < 4; ++i) {
      const float d = screen[i].x * nx + screen[i].y * ny;
      smin = i ? std::min(smin, d) : d;
      smax = i ? std::max(smax, d) : d;
    }
    return pmax < smin || pmin > smax;
  };
  if (poly.empty() || apart(1, 0) || apart(0, 1)) return false;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& a = poly[i];
    const Point& b = poly[(i + 1) % poly.size()];
    if (apart(a.y - b.y, b.x - a.x)) return false;
  }
  return true;
}

// Convex hull of the points (monotone chain), corners in turn.
std::vector<Point> Hull(std::vector<Point> pts) {
  std::sort(pts.begin(), pts.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return pts;
  auto cross = [](const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Point> h(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  h.resize(k - 1);
  return h;
}

// Whether both ends of the strips first..last lie off the screen: the hull
// of the strips' short edges at each end, which holds the merged quads' ends
// too. Past the ends every strip and band is bounded by its long edges only.
bool EndsOffScreen(const Instance* quads, std::size_t first, std::size_t last) {
  std::vector<Point> left, right;
  left.reserve(2 * (last - first + 1));
  right.reserve(2 * (last - first + 1));
  for (std::size_t i = first; i <= last; ++i) {
    const Corners c(quads[i]);
    const Edge top = TopEdge(c), bottom = BottomEdge(c);
    left.push_back({top.x0, top.y0});
    left.push_back({bottom.x0, bottom.y0});
    right.push_back({top.x1, top.y1});
    right.push_back({bottom.x1, bottom.y1});
  }
  return !PolygonMeetsScreen(Hull(std::move(left))) && !PolygonMeetsScreen(Hull(std::move(right)));
}

// The last strip of the chain that begins at first (first itself when none
// follows it).
std::size_t ChainEnd(const Instance* quads, std::size_t count, std::size_t first) {
  std::size_t j = first;
  while (j + 1 < count && SameShape(quads[j], quads[j + 1]) && Overlaps(Corners(quads[j]), Corners(quads[j + 1]))) ++j;
  return j;
}

// Whether a point lies inside a quad, a unit from its edges.
bool Inside(const Corners& c, float x, float y) {
  const float len2e = c.ex * c.ex + c.ey * c.ey, len2f = c.fx * c.fx + c.fy * c.fy;
  const float det = c.ex * c.fy - c.ey * c.fx;
  if (!(len2e > 0) || !(len2f > 0) || det == 0) return false;
  // (x, y) = a + s e + t f
  const float dx = x - c.ax, dy = y - c.ay;
  const float sp = (dx * c.fy - dy * c.fx) / det, tp = (c.ex * dy - c.ey * dx) / det;
  const float ms = 1 / std::sqrt(len2e), mt = 1 / std::sqrt(len2f);
  return sp > ms && sp < 1 - ms && tp > mt && tp < 1 - mt;
}

// Whether the chain of strips at the start of the quads covers the whole
// screen (a unit to spare): its ends lie off the screen, every screen corner
// lies between the first strip's top edge and the last one's bottom edge,
// and the screen's centre inside a strip, so the screen lies between the ends.
bool ChainCoversScreen(const Instance* quads, std::size_t count) {
  if (count == 0) return false;
  const std::size_t j = ChainEnd(quads, count, 0);
  if (!EndsOffScreen(quads, 0, j)) return false;
  const Corners c0(quads[0]), cj(quads[j]);
  const float nx = -c0.ey, ny = c0.ex, len = std::sqrt(nx * nx + ny * ny);
  if (!(len > 0)) return false;
  const float bottom = ((cj.ax + cj.fx - c0.ax) * nx + (cj.ay + cj.fy - c0.ay) * ny) / len;
  const float vlo = std::min(0.0f, bottom) + 1, vhi = std::max(0.0f, bottom) - 1;
  const Point corners[4] = {{-1, -1}, {R.vw + 1, -1}, {-1, R.vh + 1}, {R.vw + 1, R.vh + 1}};
  for (const Point& p : corners) {
    const float v = ((p.x - c0.ax) * nx + (p.y - c0.ay) * ny) / len;
    if (!(v > vlo && v < vhi)) return false;
  }
  for (std::size_t k = 0; k <= j; ++k)
    if (Inside(Corners(quads[k]), R.vw / 2, R.vh / 2)) return true;
  return false;
}

// The flat quads of a run as bands; returns the quads written.
std::size_t FlatBands(const Instance* quads, std::size_t count, Vertex* v) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < count) {
    // the chain i..j: each strip covered in part by the next; with its ends
    // on the screen its strips go as they are
    const std::size_t j = ChainEnd(quads, count, i);
    if (j == i || !EndsOffScreen(quads, i, j)) {
      for (; i <= j; ++i) {
        const Corners c(quads[i]);
        if (!MeetsScreen(c.ax, c.ay, c.ex, c.ey, c.fx, c.fy)) continue;
        PutQuad(v + 4 * n, TopEdge(c), BottomEdge(c), quads[i]);
        ++n;
      }
      continue;
    }
    // bands from each colour's first strip to the next colour's top edge;
    // the last to the last strip's own bottom edge
    std::size_t s = i;
    for (std::size_t k = i + 1; k <= j + 1; ++k) {
      if (k <= j && quads[k].rgba == quads[s].rgba) continue;
      const Corners next(quads[k <= j ? k : j]);
      PutQuad(v + 4 * n, TopEdge(Corners(quads[s])), k <= j ? TopEdge(next) : BottomEdge(next), quads[s]);
      ++n;
      s = k;
    }
    i = j + 1;
  }
  return n;
}

// Room for the vertices of count quads in the vertex buffer, mapped; nullptr
// when GL gives none.
Vertex* MapVertices(std::size_t count) {
  GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
  if (R.ringQuads < kChunk && R.ringAt + count * 4 > R.ringQuads * 4) {
    SizeVertexBuffer(kChunk);
  } else if (R.restart || R.ringAt + count * 4 > R.ringQuads * 4) {
    R.ringAt = 0;
    R.restart = false;
    access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
  }
  return static_cast<Vertex*>(gl.MapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(R.ringAt * sizeof(Vertex)),
                                                static_cast<GLsizeiptr>(count * 4 * sizeof(Vertex)), access));
}

void DrawQuads(const Instance* quads, std::size_t count, bool flat) {
  Vertex* v = MapVertices(count);
  if (!v) return;
  std::size_t n = 0;
  if (flat) {
    n = FlatBands(quads, count, v);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const Corners c(quads[i]);
      // A quad off the screen would cost the rasteriser's set-up and draw nothing.
      if (!MeetsScreen(c.ax, c.ay, c.ex, c.ey, c.fx, c.fy)) continue;
      PutQuad(v + 4 * n, TopEdge(c), BottomEdge(c), quads[i]);
      ++n;
    }
  }
  // False when the storage was lost meanwhile (a mode change): the quads go undrawn.
  if (!gl.UnmapBuffer(GL_ARRAY_BUFFER) || n == 0) return;
  const std::size_t first = R.ringAt;
  R.ringAt += n * 4;
  gl.DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLint>(first));
  ++R.drawCalls;
}

}  // namespace

void RendererFlush() {
  if (R.pending.empty() && !(R.clearPending && R.open)) {
    R.runs.clear();
    return;
  }
  if (!R.open) {
    RendererDiscard();
    return;
  }
  EnsureCurrent();
  if (R.clearPending) {
    R.clearPending = false;
    const bool covered = !R.runs.empty() && R.runs[0].blend == kFlatOpaque &&
                         ChainCoversScreen(R.pending.data(), R.runs.size() > 1 ? R.runs[1].first : R.pending.size());
    if (!covered) gl.Clear(GL_COLOR_BUFFER_BIT);
    R.unflushed = true;
  }
  const std::size_t total = R.pending.size();
  for (std::size_t r = 0; r < R.runs.size(); ++r) {
    const Renderer::Run& run = R.runs[r];
    const std::size_t end = r + 1 < R.runs.size() ? R.runs[r + 1].first : total;
    if (run.blend != R.glBlend) {
      ApplyBlend(run.blend);
      R.glBlend = run.blend;
    }
    const int page = run.page >= 0 ? run.page : AtlasDefaultPage();
    gl.BindTexture(GL_TEXTURE_2D, AtlasTexture(page));
    gl.Uniform2f(R.program->uInvTex, 1.0f / static_cast<float>(AtlasPageWidth(page)),
                 1.0f / static_cast<float>(AtlasPageHeight(page)));
    gl.Uniform2f(R.program->uProj, 2.0f / R.vw, 2.0f / R.vh);
    for (std::size_t at = run.first; at < end; at += kChunk) {
      const std::size_t n = std::min(kChunk, end - at);
      DrawQuads(&R.pending[at], n, run.blend == kFlatOpaque);
      // A long held queue goes to the rasteriser chunk by chunk.
      if (total > kChunk) gl.Flush();
    }
  }
  R.unflushed = true;
  R.pending.clear();
  R.runs.clear();
}

void RendererEndFrame() {
  R.restart = true;
  if (R.frameQuads >= kQuietQuads) {
    R.quietFrames = 0;
  } else if (++R.quietFrames >= kQuietFrames && R.ready && R.pending.empty() &&
             (R.ringQuads > kQuietQuads || R.pending.capacity() > kQuietQuads)) {
    // the room a heavier stretch grew, given back
    std::vector<Instance>().swap(R.pending);
    R.pending.reserve(kQuietQuads);
    std::vector<Renderer::Run>().swap(R.runs);
    SizeVertexBuffer(kQuietQuads);
  }
  R.frameQuads = 0;
}

std::size_t RendererPendingRoom() { return R.pending.capacity(); }

void RendererHandOver() {
  if (!R.open) return;
  if (R.holding && R.pending.size() < kHoldMax) return;
  RendererFlush();
  if (!R.unflushed) return;
  EnsureCurrent();
  gl.Flush();
  R.unflushed = false;
}

void RendererDiscard() {
  R.pending.clear();
  R.runs.clear();
}

void RendererHold(bool hold) { R.holding = hold; }

bool RendererOpen() { return R.open; }

GLuint RendererFramebuffer() { return R.open ? R.fbo : 0; }

bool RendererMoveOffscreen() {
  if (!R.open) return false;
  if (R.fbo) return true;
  RendererFlush();
  EnsureCurrent();
  if (!MakeFramebuffer(R.width, R.height)) return false;
  // The frame so far lies in the window's back buffer, at the same place.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl.BlitFramebuffer(0, 0, R.width, R.height, 0, 0, R.width, R.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, R.fbo);
  R.unflushed = true;
  return true;
}

bool RendererReadPixels(int x, int y, int w, int h, std::uint8_t* out) {
  if (!R.open || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > R.width || y + h > R.height) return false;
  RendererFlush();
  EnsureCurrent();
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, R.fbo);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(x, R.height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int r = 0; r < h; ++r) std::memcpy(out + r * stride, rows.data() + (h - 1 - r) * stride, stride);
  return true;
}

long DrawCallCount() { return R.drawCalls; }

void ResetDrawState() {
  draw.red = draw.green = draw.blue = 255;
  draw.alpha = 1;
  draw.blend = MASKBLEND;
  draw.rotation = 0;
  draw.scaleX = draw.scaleY = 1;
  draw.lineWidth = 1;
  UpdateMatrix();
  UpdateColour();
}

}  // namespace gfx

using gfx::draw;

void SetColor(int red, int green, int blue) {
  draw.red = std::clamp(red, 0, 255);
  draw.green = std::clamp(green, 0, 255);
  draw.blue = std::clamp(blue, 0, 255);
  gfx::UpdateColour();
}

void GetColor(int& red, int& green, int& blue) {
  red = draw.red;
  green = draw.green;
  blue = draw.blue;
}

void SetAlpha(float alpha) {
  if (std::isnan(alpha)) alpha = 0;
  draw.alpha = std::clamp(alpha, 0.0f, 1.0f);
  gfx::UpdateColour();
}

float GetAlpha() { return draw.alpha; }

void SetBlend(int mode) {
  if (mode >= SOLIDBLEND && mode <= MASKBLEND) draw.blend = mode;
}

int GetBlend() { return draw.blend; }

void SetRotation(float degrees) {
  draw.rotation = degrees;
  gfx::UpdateMatrix();
}

float GetRotation() { return draw.rotation; }

void SetScale(float sx, float sy) {
  draw.scaleX = sx;
  draw.scaleY = sy;
  gfx::UpdateMatrix();
}

void GetScale(float& sx, float& sy) {
  sx = draw.scaleX;
  sy = draw.scaleY;
}

void SetLineWidth(float width) { draw.lineWidth = width; }

void HoldDrawing(bool hold) { gfx::RendererHold(hold); }

float GetLineWidth() { return draw.lineWidth; }

void Cls() {
  using gfx::R;
  if (!R.open) return;
  // Whatever is pending would be covered by the clear anyway; the clear
  // itself goes to GL with the next quads (RendererFlush).
  gfx::RendererDiscard();
  R.clearPending = true;
}

namespace gfx {
namespace {
// Run key of an untextured quad in the current state.
int UntexturedMode() {
  const auto alpha = reinterpret_cast<const std::uint8_t*>(&draw.rgba)[3];
  const bool opaque = draw.blend == SOLIDBLEND || (draw.blend == ALPHABLEND && alpha == 255);
  return opaque ? kFlatOpaque : draw.blend;
}
}  // namespace
}  // namespace gfx

void DrawRect(float x, float y, float width, float height) {
  gfx::Instance* q = gfx::RendererPush(-1, gfx::UntexturedMode());
  if (!q) return;
  q->x = x;
  q->y = y;
  std::memcpy(q->m, draw.m, sizeof q->m);
  q->lx = 0;
  q->ly = 0;
  q->lw = width;
  q->lh = height;
  q->u0 = q->v0 = q->u1 = q->v1 = gfx::kWhiteTexel;
  q->rgba = draw.rgba;
}

void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) {
  // The line turns and scales about its first point, like a rectangle; its
  // width is not scaled. Coordinates name pixel centres.
  float dx = x2 - x1, dy = y2 - y1;
  float wx = draw.m[0] * dx + draw.m[2] * dy;
  float wy = draw.m[1] * dx + draw.m[3] * dy;
  float len = std::sqrt(wx * wx + wy * wy);
  float ux = 1, uy = 0;
  if (len > 0) {
    ux = wx / len;
    uy = wy / len;
  } else if (!drawLastPixel) {
    return;
  }
  float width = std::max(draw.lineWidth, 1.0f);
  gfx::Instance* q = gfx::RendererPush(-1, gfx::UntexturedMode());
  if (!q) return;
  q->x = x1 + 0.5f;
  q->y = y1 + 0.5f;
  q->m[0] = ux;
  q->m[1] = uy;
  q->m[2] = -uy;
  q->m[3] = ux;
  q->lx = -0.5f;
  q->ly = -width * 0.5f;
  q->lw = len + (drawLastPixel ? 1.0f : 0.0f);
  q->lh = width;
  q->u0 = q->v0 = q->u1 = q->v1 = gfx::kWhiteTexel;
  q->rgba = draw.rgba;
}

Pixmap GrabPixmap(int x, int y, int width, int height) {
  Pixmap pm;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + width, gfx::R.width), y1 = std::min(y + height, gfx::R.height);
  if (!gfx::R.open || x1 <= x0 || y1 <= y0) return pm;
  pm.width = x1 - x0;
  pm.height = y1 - y0;
  pm.pixels.resize(static_cast<std::size_t>(pm.width) * pm.height * 4);
  if (!gfx::RendererReadPixels(x0, y0, pm.width, pm.height, pm.pixels.data())) return Pixmap{};
  return pm;
}

bool SavePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression) {
  if (pixmap.width <= 0 || pixmap.height <= 0 ||
      pixmap.pixels.size() != static_cast<std::size_t>(pixmap.width) * pixmap.height * 4)
    return false;
  return EncodePNGFile(path, pixmap.width, pixmap.height, pixmap.pixels.data(), std::clamp(compression, 0, 9));
}

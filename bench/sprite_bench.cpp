// Sprite benchmark: N textured 16 x 16 sprites per frame with random position,
// rotation, colour and alpha, drawn through our drawing layer and through
// SDL_Renderer in the same run. Prints ms per frame and the largest N that
// holds 60 frames a second for each.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/measure.h"
#include "platform/clock.h"
#include "platform/common/pngio.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/sdl/gl_renderer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kSprite = 16;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct Sprite {
  float x, y, rot;
  std::uint8_t r, g, b, a;
};

std::vector<Sprite> sprites;

void MakeSprites(std::size_t n) {
  std::mt19937 rng(4660);
  std::uniform_real_distribution<float> ux(0, kWidth - kSprite), uy(0, kHeight - kSprite), ur(0, 360);
  std::uniform_int_distribution<int> uc(0, 255), ua(64, 255);
  sprites.resize(n);
  for (Sprite& s : sprites)
    s = Sprite{ux(rng),
               uy(rng),
               ur(rng),
               static_cast<std::uint8_t>(uc(rng)),
               static_cast<std::uint8_t>(uc(rng)),
               static_cast<std::uint8_t>(uc(rng)),
               static_cast<std::uint8_t>(ua(rng))};
}

// A soft round blob with an alpha edge, so texturing and blending both work.
std::vector<std::uint8_t> SpritePixels() {
  std::vector<std::uint8_t> px(kSprite * kSprite * 4);
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) {
      float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
      float d = std::sqrt(dx * dx + dy * dy) / 8.0f;
      std::uint8_t* p = &px[static_cast<std::size_t>(y * kSprite + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255 - 100 * std::min(d, 1.0f));
      p[3] = static_cast<std::uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
    }
  return px;
}

// Median ms per frame of drawing n sprites, presenting at once. The median
// keeps the figure steady when other work shares the machine.
double Measure(const std::function<void(int)>& frame, int n) {
  for (int i = 0; i < 3; ++i) frame(n);
  std::vector<double> times;
  auto begin = std::chrono::steady_clock::now();
  while (times.size() < 31) {
    auto start = std::chrono::steady_clock::now();
    frame(n);
    auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (times.size() >= 5 && std::chrono::duration<double>(end - begin).count() > 1.5) break;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

using Frame = std::function<void(int)>;

using bench::CpuTicks;
using bench::ProcessCpuMs;
using bench::ReadCpuTicks;
using bench::ThreadCpuMs;

// CPU time per frame of all the process's threads (the software rasteriser's
// worker threads included) and of the calling thread alone: the work a frame
// costs, whatever the wall clock of a shared machine says.
struct Cpu {
  double all = 0, caller = 0;
};
Cpu CpuPerFrame(const Frame& frame, int n) {
  constexpr int kFrames = 10;
  frame(n);
  const double all = ProcessCpuMs(), caller = ThreadCpuMs();
  for (int i = 0; i < kFrames; ++i) frame(n);
  return Cpu{(ProcessCpuMs() - all) / kFrames, (ThreadCpuMs() - caller) / kFrames};
}

// Best of three medians: bursts of other work on the machine only ever slow a
// measurement down.
double Best(const Frame& frame, int n) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, Measure(frame, n));
  return best;
}

// Whether n sprites fit in a 60 Hz frame. A miss is measured once more before
// it counts, so one burst of load cannot end the search early.
bool Fits(const Frame& frame, int n) { return Best(frame, n) <= kFrameBudgetMs || Best(frame, n) <= kFrameBudgetMs; }

void EnsureSprites(int n) {
  if (n > static_cast<int>(sprites.size())) MakeSprites(static_cast<std::size_t>(n));
}

// The largest n drawn within one 60 Hz frame: doubling from 1000, then halving
// the interval down to 1 % (at least 100).
struct Search {
  int lo = 0, hi = 1000;
  bool bounded = false;
  bool Done() const { return bounded && hi - lo <= std::max(100, lo / 100); }
  int Next() const { return bounded ? (lo + hi) / 2 : hi; }
  void Record(int n, bool fits) {
    if (fits) {
      lo = n;
      if (!bounded) hi = n * 2;
    } else {
      hi = n;
      bounded = true;
    }
  }
};

// The one-minute load average of the machine, from /proc/loadavg.
std::string LoadAverage() {
  std::FILE* f = std::fopen("/proc/loadavg", "r");
  if (!f) return "unknown";
  double one = 0, five = 0, fifteen = 0;
  const int got = std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen);
  std::fclose(f);
  if (got != 3) return "unknown";
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.2f (5 min %.2f, 15 min %.2f)", one, five, fifteen);
  return buf;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// The cost of Flip(0) on the calling thread in the game's own frame: the frame
// is drawn, handed over during a pacing wait of 14.67 ms from the end of the
// previous frame (as the per-frame service does), then flipped. Loads: the
// title's stripe background alone, and with the engine test's last step
// (20,001 invisible sprites) on top.
void FlipCost(int image) {
  std::printf("Flip(0) on the calling thread after a paced frame, 240 frames each\n");
  for (const auto& size : {std::pair{800, 600}, std::pair{1280, 720}}) {
    if (!Graphics(size.first, size.second, 0)) {
      std::fprintf(stderr, "cannot open %d x %d\n", size.first, size.second);
      continue;
    }
    const float vw = size.first * 9 == size.second * 16 ? 1600.0f : 1280.0f;
    const float vh = vw == 1600.0f ? 900.0f : 960.0f;
    SetVirtualResolution(vw, vh);
    for (int sprites : {0, 20001}) {
      std::vector<double> wall, cpu;
      const double cpuStart = ProcessCpuMs();
      auto lastEnd = std::chrono::steady_clock::now();
      for (int frame = 0; frame < 240 + 10; ++frame) {
        Cls();
        SetBlend(ALPHABLEND);
        SetRotation(-45);
        float blue = 50;
        for (int k = 0; 10 * k <= static_cast<int>(vh); ++k) {
          blue += 0.5f;
          SetColor(0, 0, static_cast<int>(blue));
          SetAlpha(1);
          DrawRect(-100, static_cast<float>(30 * k), vw + 1800, 30);
        }
        SetColor(0, 0, 0);
        SetAlpha(0);
        SetScale(0, 0);
        for (int i = 0; i < sprites; ++i) {
          SetRotation(static_cast<float>(i % 360));
          DrawImage(image, static_cast<float>(i % static_cast<int>(vw)), static_cast<float>(i % static_cast<int>(vh)));
        }
        SetScale(1, 1);
        SetRotation(0);
        SetAlpha(1);
        while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lastEnd).count() <
               1000.0 / 60.0 - 2.0)
          Delay(1);
        const double c0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        Flip(0);
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = ThreadCpuMs();
        lastEnd = t1;
        if (frame < 10) continue;  // warm-up
        wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        cpu.push_back(c1 - c0);
      }
      const double allCpu = (ProcessCpuMs() - cpuStart) / 250.0;
      std::printf(
          "%4d x %3d, %5d sprites: wall median %.2f ms, 95th %.2f ms, max %.2f ms; "
          "calling thread CPU median %.2f ms; CPU of all threads per frame %.1f ms\n",
          size.first, size.second, sprites, Percentile(wall, 0.5), Percentile(wall, 0.95), Percentile(wall, 1.0),
          Percentile(cpu, 0.5), allCpu);
      std::fflush(stdout);
    }
    EndGraphics();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("load average at start: %s\n", LoadAverage().c_str());
  const bool flipOnly = argc > 1 && std::string(argv[1]) == "flip";
  // With counts given, only our layer is timed at those counts (quick checks).
  std::vector<int> only;
  for (int i = 1; i < argc && !flipOnly; ++i) only.push_back(std::atoi(argv[i]));
  MakeSprites(50000);
  std::vector<std::uint8_t> px = SpritePixels();
  const std::string png = (std::filesystem::temp_directory_path() / "sprite_bench_blob.png").string();
  if (!EncodePNGFile(png, kSprite, kSprite, px.data(), 9)) {
    std::fprintf(stderr, "cannot write %s\n", png.c_str());
    return 1;
  }
  if (!Graphics(kWidth, kHeight, 0)) {
    std::fprintf(stderr, "no display (run under Xvfb: bench/run.sh)\n");
    return 1;
  }
  // Nearest sampling, like SDL_Renderer at its default scale quality.
  int image = LoadImage(png, 0);
  std::remove(png.c_str());
  if (!image) return 1;
  auto ours = [image](int n) {
    Cls();
    SetBlend(ALPHABLEND);
    for (int i = 0; i < n; ++i) {
      const Sprite& s = sprites[static_cast<std::size_t>(i)];
      SetRotation(s.rot);
      SetColor(s.r, s.g, s.b);
      SetAlpha(static_cast<float>(s.a) / 255.0f);
      DrawImage(image, s.x, s.y);
    }
    Flip(0);
  };
  std::printf("OpenGL: %s\n", reinterpret_cast<const char*>(gfx::gl.GetString(GL_RENDERER)));
  if (flipOnly) {
    EndGraphics();
    FlipCost(image);
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return 0;
  }
  if (!only.empty()) {
    for (int n : only) {
      if (n <= 0) continue;
      EnsureSprites(n);
      const Cpu cpu = CpuPerFrame(ours, n);
      std::printf("N=%6d  drawing layer %8.2f ms  CPU per frame: all threads %.1f ms, calling thread %.1f ms\n", n,
                  Best(ours, n), cpu.all, cpu.caller);
    }
    EndGraphics();
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return 0;
  }

  // SDL_Renderer in a second window with its own context, measured in turn
  // with our layer at every step so that both see the same machine load. Our
  // layer takes its context back whenever it draws.
  SDL_Window* win = SDL_CreateWindow("SDL_Renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                     SDL_WINDOW_SHOWN);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!ren) {
    std::fprintf(stderr, "SDL_Renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(ren, &info);
  std::printf("SDL_Renderer driver: %s\n", info.name);
  SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
  SDL_UpdateTexture(tex, nullptr, px.data(), kSprite * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  auto theirs = [ren, tex](int n) {
    SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
    SDL_RenderClear(ren);
    for (int i = 0; i < n; ++i) {
      const Sprite& s = sprites[static_cast<std::size_t>(i)];
      SDL_SetTextureColorMod(tex, s.r, s.g, s.b);
      SDL_SetTextureAlphaMod(tex, s.a);
      SDL_FRect dst{s.x, s.y, kSprite, kSprite};
      SDL_RenderCopyExF(ren, tex, nullptr, &dst, s.rot, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(ren);
  };

  std::printf(
      "ms per frame, %d x %d window, 16 x 16 sprites, alpha blending, random position, rotation, "
      "colour, alpha\n",
      kWidth, kHeight);
  CpuTicks ticksStart = ReadCpuTicks();
  std::vector<std::string> rows;
  for (int n : {1000, 5000, 20000, 50000}) {
    EnsureSprites(n);
    const double mine = Best(ours, n), sdl = Best(theirs, n);
    const Cpu mineCpu = CpuPerFrame(ours, n), sdlCpu = CpuPerFrame(theirs, n);
    std::printf(
        "N=%6d  drawing layer %8.2f ms  SDL_Renderer %8.2f ms  (%.2fx)  CPU per frame, all threads: %.1f ms, "
        "%.1f ms; calling thread: %.1f ms, %.1f ms\n",
        n, mine, sdl, sdl / mine, mineCpu.all, sdlCpu.all, mineCpu.caller, sdlCpu.caller);
    std::fflush(stdout);
    char row[256];
    std::snprintf(row, sizeof row,
                  "| %d | %.1f ms | %.1f ms | %.1f ms, %.1f ms | %.1f ms, %.1f ms | %.2f us, %.2f us |", n, mine, sdl,
                  mineCpu.all, sdlCpu.all, mineCpu.caller, sdlCpu.caller, 1000.0 * (mineCpu.all - mineCpu.caller) / n,
                  1000.0 * mineCpu.caller / n);
    rows.push_back(row);
  }
  Search a, b;
  while (!a.Done() || !b.Done()) {
    if (!a.Done()) {
      EnsureSprites(a.Next());
      a.Record(a.Next(), Fits(ours, a.Next()));
    }
    if (!b.Done()) {
      EnsureSprites(b.Next());
      b.Record(b.Next(), Fits(theirs, b.Next()));
    }
  }
  std::printf("largest N at 60 fps: drawing layer %d, SDL_Renderer %d, ratio %.2f\n", a.lo, b.lo,
              b.lo > 0 ? static_cast<double>(a.lo) / b.lo : 0.0);
  // The same, ready for the README.
  std::printf(
      "\n| N | drawing layer | SDL_Renderer | CPU per frame, all threads (layer, SDL_Renderer) | "
      "calling thread (layer, SDL_Renderer) | layer per sprite (other threads, calling thread) |\n"
      "|---|---|---|---|---|---|\n");
  for (const std::string& row : rows) std::printf("%s\n", row.c_str());
  std::printf("| largest N at 60 fps | %d | %d | | | |\n\n", a.lo, b.lo);
  CpuTicks ticksEnd = ReadCpuTicks();
  if (ticksEnd.total > ticksStart.total)
    std::printf("CPU time taken by the host from this machine during the run: %.0f %%\n",
                bench::StealShare(ticksStart, ticksEnd));

  std::printf("load average at end: %s\n", LoadAverage().c_str());

  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  EndGraphics();
  return 0;
}

// The game's own scenes through the real platform, timed frame by frame.
//
//   scene_bench heavy [seconds]  a round scripted to keep the three sprite
//                                budgets full (8000, 8000, 4000): shots from
//                                the four corners, the real frame passes and
//                                the per-frame service; frame times, main-thread
//                                and all-thread CPU per frame, frames in each
//                                one-second window
//   scene_bench title [seconds]  the title screen, CPU of all threads
//   scene_bench bare [seconds]   a window that only clears and swaps, paced alike
//
// The executable lies beside the build's Files/ tree (it reads the assets
// from there and writes nothing). Run it through bench/run.sh for an Xvfb.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/measure.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "play/game.h"
#include "play/play.h"
#include "shell/shell.h"

namespace {

using bench::ProcessCpuMs;
using bench::ThreadCpuMs;
double WallMs() { return bench::ClockMs(CLOCK_MONOTONIC); }

double LoadAverage() {
  double load = -1;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

using Ticks = bench::CpuTicks;
using bench::StealShare;
Ticks ReadTicks() { return bench::ReadCpuTicks(); }
// Tables and folders as the start-up leaves them, then the display mode
// applied as the game does it (assets, engine test); settings are defaults.
void StartUp(int width, int height) {
  WireProgram();
  frameHooks.saveSettings = nullptr;  // nothing is written
  frameHooks.finish = nullptr;
  HideMouse();
  LastFrame = MMillisecs();
  DrawMax[BUDGET_SPRITES] = 50000;
  DrawMax[BUDGET_GLOW] = 50000;
  DefaultControls();
  DefaultSettings();
  Options[OPT_WIDTH] = width;
  Options[OPT_HEIGHT] = height;
  MyScrw = width;
  MyScrh = height;
  ResolveFolders();
  ChangeDir(GameDir);
  ChangeRes();
  MouseInput = 1;
  AvailablePlayers = 1;
  InGame = 0;
}

// The engine test of a loaded machine may have switched frame skip on;
// every frame is drawn here, as on a machine that keeps up.
void PrintHeader(const char* what) {
  std::printf("%s at %d x %d (virtual %d x %d), one-minute load %.2f at the start; the engine test gave %d, %d, %d%s\n",
              what, MyScrw, MyScrh, VScrw, VScrh, LoadAverage(), DrawMax[1], DrawMax[2], DrawMax[3],
              Options[OPT_FRAME_SKIP] ? " and frame skip (switched off here)" : "");
  Options[OPT_FRAME_SKIP] = 0;
  UseFPS = 60;
}

// ---- heavy round ----------------------------------------------------------

struct FrameSample {
  double end;     // wall clock at the frame's end, ms
  double thread;  // main-thread CPU, ms
  double all;     // CPU of all threads, ms
  int drawn[4];
  // wall clock and main-thread CPU where the frame service reaches its
  // overlay (the game's passes are drawn) and its music tick (the pacing
  // wait is over; the flip follows)
  double drawnAt, drawnCpu, pacedAt;
};
FrameSample current;
int MarkDrawn() {
  current.drawnAt = WallMs();
  current.drawnCpu = ThreadCpuMs();
  return 0;
}
int MarkPaced() {
  current.pacedAt = WallMs();
  return 0;
}

// A ball as a shooter fires it, aimed into the field from the corner.
void Fire(const ter& s, float ang) {
  auto ba = std::make_shared<ll>();
  ba->x = s.x - 2.0f;
  ba->y = s.y - 2.0f;
  ba->c = s.c;
  ba->gx = static_cast<float>(Sin(ang) * 6);
  ba->gy = static_cast<float>(-Cos(ang) * 6);
  ba->alp = 1;
  ba->th = 1;
  ba->maxspeed = 8;
  ba->combo = 1;
  ListAddLast(balls, ba);
}

int Heavy(double seconds) {
  StartUp(800, 600);
  PrintHeader("heavy round");
  DrawMax[BUDGET_SPRITES] = 8000;
  DrawMax[BUDGET_GLOW] = 8000;
  DrawMax[BUDGET_PARTICLES] = 4000;
  SeedRnd(4660);
  GameState gs;
  GameSetup(gs);
  ClearList(holes);
  gs.seed = 17;
  NewGroup(gs.round, gs.seed);
  InGame = 1;
  GameStart = MMillisecs();
  frameHooks.overlay = MarkDrawn;  // the options overlay stays closed
  frameHooks.musicTick = MarkPaced;

  // About 33 shots a second, the four corners in turn.
  std::mt19937 rng(4660);
  std::uniform_real_distribution<float> spread(-35, 35);
  const float aim[4] = {135, 225, 45, 315};  // towards the centre from each corner
  const int warmFrames = 600, frames = warmFrames + static_cast<int>(seconds * 60);
  std::vector<FrameSample> samples;
  samples.reserve(static_cast<std::size_t>(frames));
  double shotDebt = 0;
  int corner = 0;
  const Ticks t0 = ReadTicks();
  for (int f = 0; f < frames; ++f) {
    shotDebt += 33.0 / 60.0;
    while (shotDebt >= 1) {
      shotDebt -= 1;
      std::vector<std::shared_ptr<ter>> s = shooters.ToVector();
      const int n = corner++ % 4;
      if (n < static_cast<int>(s.size())) Fire(*s[static_cast<std::size_t>(n)], aim[n] + spread(rng));
    }
    gs.shots = 99;  // never out of shots: the round never ends in a restart
    gs.lives = 3;
    GameFrame(gs);
    current.end = WallMs();
    current.thread = ThreadCpuMs();
    current.all = ProcessCpuMs();
    for (int k = 1; k <= 3; ++k) current.drawn[k] = DrawCount[k];
    samples.push_back(current);
  }
  const Ticks t1 = ReadTicks();

  // Measured frames: from the end of the warm-up on.
  const std::size_t from = static_cast<std::size_t>(warmFrames);
  const std::size_t n = samples.size() - from - 1;
  std::vector<double> times, threadCpu, allCpu, drawWall, drawCpu, paceWall, flipWall;
  double full[4] = {};
  for (std::size_t i = from + 1; i < samples.size(); ++i) {
    times.push_back(samples[i].end - samples[i - 1].end);
    drawWall.push_back(samples[i].drawnAt - samples[i - 1].end);
    drawCpu.push_back(samples[i].drawnCpu - samples[i - 1].thread);
    paceWall.push_back(samples[i].pacedAt - samples[i].drawnAt);
    flipWall.push_back(samples[i].end - samples[i].pacedAt);
    threadCpu.push_back(samples[i].thread - samples[i - 1].thread);
    allCpu.push_back(samples[i].all - samples[i - 1].all);
    for (int k = 1; k <= 3; ++k) full[k] += samples[i].drawn[k];
  }
  // Frames ending in each whole second after the warm-up.
  int worst = 1 << 30, best = 0;
  const double start = samples[from].end;
  for (double w = start; w + 1000 <= samples.back().end; w += 1000) {
    int count = 0;
    for (std::size_t i = from + 1; i < samples.size(); ++i)
      if (samples[i].end > w && samples[i].end <= w + 1000) ++count;
    worst = std::min(worst, count);
    best = std::max(best, count);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  auto percentile = [](std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
  };
  double sumThread = 0, sumAll = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sumThread += threadCpu[i];
    sumAll += allCpu[i];
  }
  std::printf("drawn per frame (mean): images %.0f/%d, glow %.0f/%d, particles %.0f/%d; balls %d, particles %d\n",
              full[1] / static_cast<double>(n), DrawMax[1], full[2] / static_cast<double>(n), DrawMax[2],
              full[3] / static_cast<double>(n), DrawMax[3], CountList(balls), CountList(tails));
  std::printf("frames %zu: frame time median %.2f ms, 95th %.2f ms, longest %.2f ms\n", n, median(times),
              percentile(times, 0.95), *std::max_element(times.begin(), times.end()));
  std::printf("frames in a one-second window: fewest %d, most %d\n", worst, best);
  std::printf("CPU per frame: main thread mean %.2f ms (median %.2f, 95th %.2f), all threads mean %.2f ms\n",
              sumThread / static_cast<double>(n), median(threadCpu), percentile(threadCpu, 0.95),
              sumAll / static_cast<double>(n));
  std::printf(
      "median parts of a frame: passes %.2f ms (main-thread CPU %.2f ms), pacing wait %.2f ms, "
      "flip %.2f ms\n",
      median(drawWall), median(drawCpu), median(paceWall), median(flipWall));
  std::printf("one-minute load %.2f at the end, host steal %.1f %%\n", LoadAverage(), StealShare(t0, t1));
  std::fflush(stdout);
  return 0;
}

// ---- idle screens ---------------------------------------------------------

// Measures the CPU of all threads over the given seconds, after a settling
// time, while the main thread runs a screen that never returns; then ends.
void MeasureIdle(const char* what, double seconds) {
  std::thread([what, seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Ticks t0 = ReadTicks();
    const double load = LoadAverage();
    const double cpu0 = ProcessCpuMs(), wall0 = WallMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    const double cpu = ProcessCpuMs() - cpu0, wall = WallMs() - wall0;
    const Ticks t1 = ReadTicks();
    std::printf("%s: %.3f cores over %.1f s (all threads), one-minute load %.2f, host steal %.1f %%\n", what,
                cpu / wall, wall / 1000.0, load, StealShare(t0, t1));
    std::fflush(stdout);
    std::_Exit(0);
  }).detach();
}

int Title(double seconds) {
  StartUp(800, 600);
  PrintHeader("title screen");
  GameMode = 1;
  MeasureIdle("title", seconds);
  TitleScreen();
  return 0;
}

int Bare(double seconds) {
  Graphics(800, 600, 0, 60, 0);
  std::printf("bare window at 800 x 600, one-minute load %.2f at the start\n", LoadAverage());
  MeasureIdle("bare clear and swap", seconds);
  int last = MMillisecs();
  for (;;) {
    Cls();
    while (MMillisecs() - last < 15) Delay(1);
    last = MMillisecs();
    Flip(0);
    PollSystem();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "heavy";
  const double seconds = argc > 2 ? std::atof(argv[2]) : (mode == "heavy" ? 20 : 10);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  const std::string dir = AppDir();
  if (chdir(dir.c_str()) != 0) return 1;
  if (!(seconds > 0)) return 2;
  if (mode == "heavy") return Heavy(seconds);
  if (mode == "title") return Title(seconds);
  if (mode == "bare") return Bare(seconds);
  std::fprintf(stderr, "usage: scene_bench heavy|title|bare [seconds]\n");
  return 2;
}

// Engine test on the headless backend: frame lengths are scripted from the
// number of draws in each frame, so a "drop" happens at a chosen sprite count.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/settings.h"
#include "fw_fixture.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

namespace fs = std::filesystem;

class EngineTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    CommonIcons = CreateImage(16, 16, 64);
    logo = CreateImage(64, 32);
    BrimmelLogo = CreateImage(64, 32);
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';  // parameterised names carry a slash
    }
    logPath = (fs::temp_directory_path() / ("fw_engine_" + std::to_string(::getpid()) + "_" + name + ".txt")).string();
    DebugFile = WriteFile(logPath);
    ASSERT_NE(DebugFile, 0);
  }
  void TearDown() override {
    if (DebugFile != 0) CloseFile(DebugFile);
    DebugFile = 0;
    std::remove(logPath.c_str());
  }

  std::vector<std::string> RunAndReadLog(int target = 60, int size = 0) {
    AimFor(target, size);
    CloseFile(DebugFile);
    DebugFile = 0;
    std::ifstream in(logPath, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  // Base frame length of the per-frame service when flips cost nothing.
  int BaseFrameLength() {
    headless::SetFrameCost([](int) { return 0; });
    int prev = 0, len = -1;
    for (int i = 0; i < 12; ++i) {
      fps(250, 0, 0);
      if (i >= 4) {
        const int d = LastFrame - prev;
        if (len >= 0) {
          EXPECT_EQ(d, len) << "frame length not steady";
        }
        len = d;
      }
      prev = LastFrame;
    }
    return len;
  }

  std::string logPath;
};

// A frame that shows at least this many draws lasts heavyMs longer.
std::function<int(int)> SlowFrom(int draws, int heavyMs = 40) {
  return [draws, heavyMs](int d) { return d >= draws ? heavyMs : 0; };
}

std::vector<std::string> ExpectedLog(int target, int main, int glowy, int particles, bool lowered) {
  std::vector<std::string> l = {"Starting Engine Test",
                                "Aiming for " + std::to_string(target) + ",0",
                                "Test Complete",
                                "",
                                "Engine Test Results",
                                "",
                                "\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second",
                                "\tMain sprites : " + std::to_string(main),
                                "\tGlowy Sprites : " + std::to_string(glowy),
                                "\tParticles : " + std::to_string(particles),
                                ""};
  if (lowered) l.push_back("Settings Overwritten, Set to Default Lower Limits at 30fps.");
  l.push_back("");
  return l;
}

}  // namespace

struct ResultCase {
  int dropAt;  // first step whose frames are slow; 0 = never
  int logged[3];
  int budget[3];
  bool fallback;
};

class EngineResults : public EngineTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(EngineResults, BudgetLogAndFallbackByLastGoodCount) {
  const ResultCase c = GetParam();
  // n + 1 sprites plus the stripes and logos; steps are 500 apart, so the
  // other draws of a frame never reach the next step's threshold.
  headless::SetFrameCost(c.dropAt ? SlowFrom(c.dropAt + 1) : [](int) { return 0; });
  DebugMode = 1;
  const auto lines = RunAndReadLog();
  EXPECT_EQ(lines, ExpectedLog(60, c.logged[0], c.logged[1], c.logged[2], c.fallback));
  EXPECT_EQ(DrawMax[1], c.budget[0]);
  EXPECT_EQ(DrawMax[2], c.budget[1]);
  EXPECT_EQ(DrawMax[3], c.budget[2]);
  EXPECT_EQ(UseFPS, c.fallback ? 30 : 60);
  EXPECT_EQ(Options[OPT_FRAME_SKIP], c.fallback ? 1 : 0);
  EXPECT_EQ(DebugMode, 0);
}

INSTANTIATE_TEST_SUITE_P(ByLastGood, EngineResults,
                         ::testing::Values(ResultCase{1000, {0, 0, 0}, {1000, 500, 250}, true},
                                           ResultCase{1500, {400, 400, 200}, {1000, 500, 250}, true},
                                           ResultCase{2000, {600, 600, 300}, {1000, 600, 300}, true},
                                           ResultCase{2500, {800, 800, 400}, {1000, 800, 400}, true},
                                           ResultCase{3000, {1000, 1000, 500}, {1000, 1000, 500}, false},
                                           ResultCase{5500, {2000, 2000, 1000}, {2000, 2000, 1000}, false},
                                           ResultCase{0, {8000, 8000, 4000}, {8000, 8000, 4000}, false}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) {
                           return info.param.dropAt ? "DropAt" + std::to_string(info.param.dropAt)
                                                    : std::string("NoDrop");
                         });

TEST_F(EngineTest, RunLengthFollowsTheStopRule) {
  headless::SetFrameCost(SlowFrom(2501));
  const int flips = headless::FlipCount();
  AimFor(60, 0);
  EXPECT_EQ(headless::FlipCount() - flips, 5 * 8 + 2 * 8);  // steps 500 .. 2500, 2500 twice more
}

// Frames counted from the start of the test; each run of a step is eight of
// them, so run r ends with frame 8 r. A stall is one late wake-up of the host.
struct StallCase {
  const char* name;
  std::vector<int> stalledRuns;  // runs whose last frame stalls
  int main;                      // logged main sprites
  int runs;                      // runs of eight frames in all
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class EngineStalls : public EngineTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(EngineStalls, OnlyAStepSlowEveryTimeEndsTheTest) {
  const StallCase c = GetParam();
  auto frame = std::make_shared<int>(0);
  headless::SetFrameCost([frame, runs = c.stalledRuns](int) {
    ++*frame;
    for (int r : runs) {
      if (*frame == 8 * r) return 25;
    }
    return 0;
  });
  const int flips = headless::FlipCount();
  const auto lines = RunAndReadLog();
  EXPECT_EQ(lines, ExpectedLog(60, c.main, c.main, c.main / 2, false));
  EXPECT_EQ(DrawMax[1], c.main);
  EXPECT_EQ(UseFPS, 60);
  EXPECT_EQ(Options[OPT_FRAME_SKIP], 0);
  EXPECT_EQ(headless::FlipCount() - flips, 8 * c.runs);
}

// Run 6 is the first run of step 3000; a drop confirmed there records 2500.
INSTANTIATE_TEST_SUITE_P(ByStalls, EngineStalls,
                         ::testing::Values(StallCase{"None", {}, 8000, 40}, StallCase{"OnceAtStepEnd", {6}, 8000, 41},
                                           StallCase{"TwiceInARow", {6, 7}, 8000, 42},
                                           StallCase{"ThreeTimesInARow", {6, 7, 8}, 1000, 8},
                                           StallCase{"OnceInEachOfTwoSteps", {6, 8}, 8000, 42},
                                           StallCase{"FirstStep", {1}, 8000, 40},
                                           StallCase{"LastStep", {40}, 8000, 41}),
                         [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ARunAgainWaitsAndItsFirstFrameStartsAfterTheWait) {
  const int base = BaseFrameLength();
  ASSERT_GT(base, 0);
  auto frame = std::make_shared<int>(0);
  headless::SetFrameCost([frame](int) { return ++*frame == 48 ? 25 : 0; });
  // Frametook still holds the frame before the one just flipped.
  std::vector<int> clock, took;
  headless::OnFlip([&](int) {
    clock.push_back(headless::ClockNow());
    took.push_back(Frametook);
  });
  AimFor(60, 0);
  ASSERT_EQ(clock.size(), 41u * 8);
  EXPECT_GE(clock[48] - clock[47], 250 + base) << "no wait before step 3000 ran again";
  EXPECT_EQ(took[49], base) << "the wait was read as part of a frame";
}

TEST_F(EngineTest, ReadingAtTheThresholdOnceIsRunAgain) {
  const int base = BaseFrameLength();
  ASSERT_GT(base, 0);
  ASSERT_LT(base, 17);
  // The first run of step 3000 (frames 41 to 48) reads 58, the next one 66.
  auto frame = std::make_shared<int>(0);
  headless::SetFrameCost([frame, base](int) {
    ++*frame;
    return *frame > 40 && *frame <= 48 ? 17 - base : 0;
  });
  const auto lines = RunAndReadLog();
  EXPECT_EQ(lines, ExpectedLog(60, 8000, 8000, 4000, false));
}

TEST_F(EngineTest, ReadingOfExactlyTargetMinusTwoCountsAndEnds) {
  const int base = BaseFrameLength();
  ASSERT_GT(base, 0);
  ASSERT_LT(base, 17);
  // Frames of 17 ms read as 58 frames a second once smoothed.
  headless::SetFrameCost(SlowFrom(3001, 17 - base));
  const int flips = headless::FlipCount();
  const auto lines = RunAndReadLog();
  EXPECT_EQ(lines, ExpectedLog(60, 1200, 1200, 600, false));
  EXPECT_EQ(headless::FlipCount() - flips, 6 * 8 + 2 * 8);
  EXPECT_EQ(FramesPerSec, 58);
  EXPECT_EQ(DrawMax[1], 1200);
  EXPECT_EQ(UseFPS, 60);
  EXPECT_EQ(Options[OPT_FRAME_SKIP], 0);
}

TEST_F(EngineTest, SlowFirstStepNeitherEndsNorCounts) {
  // Only the 500-sprite frames are slow.
  headless::SetFrameCost([](int d) { return d < 1001 ? 40 : 0; });
  const int flips = headless::FlipCount();
  const auto lines = RunAndReadLog();
  EXPECT_EQ(lines, ExpectedLog(60, 8000, 8000, 4000, false));
  EXPECT_EQ(headless::FlipCount() - flips, 40 * 8);  // not run again
  EXPECT_EQ(UseFPS, 60);
}

TEST_F(EngineTest, FrameSkipAtStartAimsForThirty) {
  Options[OPT_FRAME_SKIP] = 1;
  headless::SetFrameCost([](int) { return 0; });
  const auto lines = RunAndReadLog();
  EXPECT_EQ(lines, ExpectedLog(30, 8000, 8000, 4000, true));
  EXPECT_EQ(lines.size(), 13u);
  EXPECT_EQ(UseFPS, 30);
  EXPECT_EQ(Options[OPT_FRAME_SKIP], 1);
  EXPECT_EQ(DrawMax[1], 8000);
}

TEST_F(EngineTest, FallbackKeepsTheTargetInTheLogLine) {
  headless::SetFrameCost(SlowFrom(1001));
  const auto lines = RunAndReadLog();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[1], "Aiming for 60,0");
  EXPECT_EQ(lines[6], "\tMaximum Sprites Allowed for 60 Frames Per Second");
  EXPECT_EQ(UseFPS, 30);
}

TEST_F(EngineTest, DiagnosticsStayOffEvenWhenToggledDuringTheTest) {
  DebugMode = 1;
  headless::SetFrameCost(SlowFrom(1501));
  headless::AtFrame(headless::FrameCount() + 3, [] { headless::PressKey(KEY_F12); });
  int seenOn = 0;
  headless::OnFlip([&seenOn](int) { seenOn += DebugMode; });
  AimFor(60, 0);
  EXPECT_GT(seenOn, 0) << "F12 never reached the per-frame service";
  EXPECT_EQ(DebugMode, 0);
}

TEST_F(EngineTest, EveryFrameDrawsAllTestSpritesEvenUnderFrameSkip) {
  Options[OPT_FRAME_SKIP] = 1;
  std::vector<int> sprites;
  headless::OnFlip([&sprites](int) {
    // Count from the frame's last clear: that is the picture shown.
    int n = 0;
    for (const auto& d : headless::LastFrameDraws()) {
      if (d.kind == headless::DrawKind::Cls) n = 0;
      n += d.kind == headless::DrawKind::Image && d.image == CommonIcons ? 1 : 0;
    }
    sprites.push_back(n);
  });
  headless::SetFrameCost(SlowFrom(1001, 200));
  const int flips = headless::FlipCount();
  AimFor(60, 0);
  // Only every second frame is flipped, and each shows its step's n + 1 sprites.
  ASSERT_FALSE(sprites.empty());
  EXPECT_EQ(sprites.front(), 501);
  for (int n : sprites) EXPECT_EQ((n - 1) % 500, 0) << n;
  EXPECT_EQ(headless::FlipCount() - flips, static_cast<int>(sprites.size()));
  EXPECT_EQ(sprites.size() % 4, 0u);  // four shown frames per eight-frame step
}

TEST_F(EngineTest, DrawsThreeRandomNumbersPerSpriteEvenWithoutImages) {
  // Level layouts and music follow the shared sequence, so the test's use of
  // it must not depend on whether its images loaded.
  for (bool images : {true, false}) {
    if (!images) CommonIcons = logo = BrimmelLogo = 0;
    Options[OPT_FRAME_SKIP] = 0;  // the first run's fallback switched frame skip on
    SeedRnd(1234);
    if (images) {
      headless::SetFrameCost(SlowFrom(1001));
    } else {
      // Without the sheet the draw counts cannot drive the frame cost: slow
      // every frame from the ninth on, which ends the test after three runs
      // of step 1000.
      auto frames = std::make_shared<int>(0);
      headless::SetFrameCost([frames](int) { return ++*frames > 8 ? 40 : 0; });
    }
    AimFor(60, 0);
    const int after = RndSeed();
    SeedRnd(1234);
    for (int i = 0; i < 3 * (8 * 501 + 3 * 8 * 1001); ++i) Rand(1, 2);  // step 1000 run three times
    EXPECT_EQ(after, RndSeed()) << (images ? "with images" : "without images");
    EXPECT_EQ(DrawMax[1], 1000);
  }
}

struct FrameCase {
  int vw, vh, size;
  int stripes;
};

class EngineFrame : public EngineTest, public ::testing::WithParamInterface<FrameCase> {};

// One frame of the first step as shown: stripes, logos, then the invisible
// sprites with their random numbers drawn as rotation, y, x.
TEST_P(EngineFrame, FirstFrameDrawsStripesLogosAndSprites) {
  const FrameCase c = GetParam();
  VScrw = c.vw;
  VScrh = c.vh;
  std::vector<headless::DrawRecord> shown;
  headless::OnFlip([&shown](int) {
    if (shown.empty()) shown = headless::LastFrameDraws();
  });
  headless::SetFrameCost(SlowFrom(1001));
  SeedRnd(777);
  const auto lines = RunAndReadLog(60, c.size);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[1], "Aiming for 60," + std::to_string(c.size));

  size_t i = 0;
  while (i < shown.size() && shown[i].kind != headless::DrawKind::Cls) ++i;
  ASSERT_LT(i, shown.size()) << "frame not cleared";
  ++i;
  ASSERT_GE(shown.size(), i + c.stripes + 2 + 501);
  for (int k = 0; k < c.stripes; ++k, ++i) {
    const auto& d = shown[i];
    ASSERT_EQ(d.kind, headless::DrawKind::Rect) << "stripe " << k;
    EXPECT_EQ(d.x, -100);
    EXPECT_EQ(d.y, 30.0f * k);
    EXPECT_EQ(d.x2, static_cast<float>(c.vw + 1800));
    EXPECT_EQ(d.y2, 30);
    EXPECT_EQ(d.rotation, -45);
    EXPECT_EQ(d.red, 0);
    EXPECT_EQ(d.green, 0);
    EXPECT_EQ(d.blue, static_cast<int>(50 + 0.5f * (k + 1))) << "stripe " << k;  // 50.5 shows as 50
    EXPECT_EQ(d.alpha, 1);
  }
  ASSERT_NE(shown[i].kind, headless::DrawKind::Rect) << "more stripes than " << c.stripes;
  const struct {
    int image;
    float x, y;
  } logos[] = {{logo, 0.3f * c.vw, 0.3f * c.vh}, {BrimmelLogo, 0.7f * c.vw, 0.7f * c.vh}};
  for (const auto& l : logos) {
    const auto& d = shown[i++];
    ASSERT_EQ(d.kind, headless::DrawKind::Image);
    EXPECT_EQ(d.image, l.image);
    EXPECT_FLOAT_EQ(d.x, l.x);
    EXPECT_FLOAT_EQ(d.y, l.y);
    EXPECT_EQ(d.scaleX, 1.5f);
    EXPECT_EQ(d.scaleY, 1.5f);
    EXPECT_EQ(d.rotation, 0);
    EXPECT_EQ(d.red + d.green + d.blue, 3 * 255);
    EXPECT_EQ(d.alpha, 1);
    EXPECT_EQ(d.blend, ALPHABLEND);
  }
  SeedRnd(777);
  for (int s = 0; s < 501; ++s, ++i) {
    const int rot = Rand(1, 360);
    const int y = Rand(1, c.vh);
    const int x = Rand(1, c.vw);
    const auto& d = shown[i];
    ASSERT_EQ(d.kind, headless::DrawKind::Image) << "sprite " << s;
    ASSERT_EQ(d.image, CommonIcons);
    EXPECT_EQ(d.frame, 0);
    EXPECT_EQ(d.rotation, static_cast<float>(rot)) << "sprite " << s;
    EXPECT_EQ(d.x, static_cast<float>(x)) << "sprite " << s;
    EXPECT_EQ(d.y, static_cast<float>(y)) << "sprite " << s;
    EXPECT_EQ(d.scaleX, static_cast<float>(c.size));
    EXPECT_EQ(d.scaleY, static_cast<float>(c.size));
    EXPECT_EQ(d.alpha, 0);
    EXPECT_EQ(d.red + d.green + d.blue, 0);
  }
  EXPECT_FALSE(i < shown.size() && shown[i].kind == headless::DrawKind::Image && shown[i].image == CommonIcons)
      << "more than n + 1 sprites";
}

INSTANTIATE_TEST_SUITE_P(Screens, EngineFrame,
                         ::testing::Values(FrameCase{1280, 960, 0, 97}, FrameCase{1600, 900, 3, 91},
                                           FrameCase{1440, 900, 1, 91}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                           return std::to_string(info.param.vw) + "x" + std::to_string(info.param.vh);
                         });

// Display mode set-up: the mode list, the size and depth opened, the virtual
// screen, the full-screen fallback and the crash marker.
#include "framework/framework.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;
using headless::Mode;

namespace {

// Feeds made-up mode lists to the headless backend and checks what the display set-up makes of
// them, in three stages. BuildModeList() filters the list and settles the size, VirtualSizeFor()
// picks a virtual screen from the aspect ratio, and ChangeRes() does a whole application with
// window, log and crash marker. Requests go in through the global Options array, and the size
// really used is written back there, so each test sets the modes and the request before its call.
// Most lists offer a size at 16, 24 and 32 bits, since full screen depends on the depths listed.
std::vector<Mode> AtDepths(int w, int h, std::vector<int> depths = {16, 24, 32}) {
  std::vector<Mode> m;
  for (int d : depths) m.push_back({w, h, d, 60});
  return m;
}

// Keeps the order of the parts, which matters because the expected lists are compared slot by
// slot.
std::vector<Mode> Join(std::initializer_list<std::vector<Mode>> parts) {
  std::vector<Mode> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct ListCase {
  const char* name;
  std::vector<Mode> modes;
  int reqW, reqH;
  std::vector<std::pair<int, int>> list;  // expected mode list in order
  // The size in use afterwards and its one-based place in the list, or 0 if the list doesn't hold
  // it.
  int usedW, usedH, slot4;
  // Found by GoogleTest through argument lookup, so a failure prints the case name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class ModeList : public ::testing::TestWithParam<ListCase> {
 protected:
  void SetUp() override { FreshState(); }
};

TEST_P(ModeList, Builds) {
  const auto& c = GetParam();
  headless::SetModes(c.modes);
  Options[OPT_WIDTH] = c.reqW;
  Options[OPT_HEIGHT] = c.reqH;
  BuildModeList();
  // Fatal, because the loop below indexes the expected list up to MostResses.
  ASSERT_EQ(MostResses, static_cast<int>(c.list.size()));
  for (int i = 1; i <= MostResses; ++i) {
    // The resolution arrays count from 1 and the expected list from 0.
    EXPECT_EQ(ResolutionW[i], c.list[i - 1].first) << "slot " << i;
    EXPECT_EQ(ResolutionH[i], c.list[i - 1].second) << "slot " << i;
  }
  EXPECT_EQ(MyScrw, c.usedW);
  EXPECT_EQ(MyScrh, c.usedH);
  // The request itself is overwritten: 1234x567 isn't listed, so the options end at 800x600 as
  // well.
  EXPECT_EQ(Options[OPT_WIDTH], c.usedW);
  EXPECT_EQ(Options[OPT_HEIGHT], c.usedH);
  EXPECT_EQ(Options[OPT_MODE_INDEX], c.slot4);
}

// "OddRatios" shows how narrow the filter is: 1366x768 and 854x480 (both about 1.779) pass as
// 16:9, while 1360x768 (1.771) is dropped, as are 1280x1024 and 720x480. So 854x480 is offered
// seventh but is index 2. Several depths or refresh rates of one size give a single entry, at the
// place of the first. In the two cases without a match the size used is 800x600, which isn't in
// the list either, so the index is 0.
INSTANTIATE_TEST_SUITE_P(
    Requests, ModeList,
    // clang-format off
    ::testing::Values(
        ListCase{"Listed", Join({AtDepths(640, 480), AtDepths(1280, 720), AtDepths(1440, 900)}), 1280, 720,
                 {{640, 480}, {1280, 720}, {1440, 900}}, 1280, 720, 2},
        ListCase{"OddRatios",
                 {{1366, 768, 32, 60}, {1360, 768, 32, 60}, {1280, 768, 32, 60}, {1280, 1024, 32, 60},
                  {1024, 600, 32, 60}, {720, 480, 32, 60}, {854, 480, 32, 60}},
                 854, 480, {{1366, 768}, {854, 480}}, 854, 480, 2},
        ListCase{"DuplicatesOnceAtFirstListing",
                 {{1024, 768, 32, 75}, {800, 600, 16, 60}, {1024, 768, 16, 60}, {800, 600, 32, 60}},
                 800, 600, {{1024, 768}, {800, 600}}, 800, 600, 2},
        ListCase{"NotListedKeepsPrevious", Join({AtDepths(1024, 768), AtDepths(1920, 1080)}), 1234, 567,
                 {{1024, 768}, {1920, 1080}}, 800, 600, 0},
        ListCase{"EmptyList", {}, 1024, 768, {}, 800, 600, 0},
        ListCase{"NonsenseModesSkipped", {{0, 0, 32, 60}, {-800, -600, 32, 60}, {800, 600, 32, 60}}, 800, 600,
                 {{800, 600}}, 800, 600, 1}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

// The last case keeps this from being a plain rising threshold: 1.6 gives 1440x900 and 1.78 gives
// 1600x900, but 4x2, wider still at 2.0, gives 1440x900 again. At the narrow end 1280x1024 (1.25)
// shares the 4:3 screen.
TEST(VirtualScreen, ByAspectRatio) {
  struct {
    int w, h, vw, vh;
  } cases[] = {{640, 480, 1280, 960},   {800, 600, 1280, 960},   {1024, 768, 1280, 960},  {1600, 1200, 1280, 960},
               {1280, 720, 1600, 900},  {1920, 1080, 1600, 900}, {1366, 768, 1600, 900},  {854, 480, 1600, 900},
               {1280, 800, 1440, 900},  {1440, 900, 1440, 900},  {1680, 1050, 1440, 900}, {1920, 1200, 1440, 900},
               {1280, 1024, 1280, 960}, {4, 2, 1440, 900}};
  for (const auto& c : cases) {
    // Reset for each case, so outputs left unwritten fail instead of passing with the values of
    // the case before.
    int vw = 0, vh = 0;
    VirtualSizeFor(c.w, c.h, vw, vh);
    EXPECT_EQ(vw, c.vw) << c.w << "x" << c.h;
    EXPECT_EQ(vh, c.vh) << c.w << "x" << c.h;
  }
}

// ---- whole applications of a display mode -------------------------------------

struct ApplyCase {
  const char* name;
  std::vector<Mode> modes;
  int reqW, reqH, fullscreen;
  bool failFullScreen;
  // The display as it stands at the end; a depth of 0 is a window, also when full screen was asked
  // for and failed.
  int openW, openH, depth;
  int vw, vh, wide;
  bool comment;
  const char* wideLine;  // "" for none
  friend void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }
};

class Apply : public ::testing::TestWithParam<ApplyCase> {
 protected:
  void SetUp() override {
    FreshState();
    tree.UseAsFolders();
    // Must come before the test body, which then writes its own request over these defaults.
    DefaultSettings();
    LastFrame = 0;
  }
  TempTree tree;
};

// The engine test outlives a comment's 180 frames, so look at what was drawn.
bool CommentShown(const std::string& text) {
  for (const auto& t : headless::AllTexts())
    if (t == text) return true;
  return false;
}

TEST_P(Apply, OpensAndSetsTheVirtualScreen) {
  const auto& c = GetParam();
  headless::SetModes(c.modes);
  headless::FailFullScreen(c.failFullScreen);
  Options[OPT_WIDTH] = c.reqW;
  Options[OPT_HEIGHT] = c.reqH;
  Options[OPT_FULLSCREEN] = c.fullscreen;
  Options[OPT_GFX_ENGINE] = 2;  // a DX7 request from an old file
  // ChangeRes() is called directly here, without the program's start-up, so the test opens the log
  // itself. It is closed and zeroed before the lines are read back.
  DebugFile = WriteFile(tree.Files() + "Debug.txt");

  // A marker left by an interrupted run, with something in it.
  WriteBytes(tree.Game() + "crash.dat", "stale");
  // Start values that fail both checks if the flip callback doesn't run.
  bool markerDuringLoad = false;
  std::string markerBytes = "?";
  headless::OnFlip([&](int frame) {
    // The first flip falls within the loading. By then the marker must exist and be empty, so the
    // stale text was cut off rather than kept.
    if (frame == 1) {
      markerDuringLoad = Exists(tree.Game() + "crash.dat");
      markerBytes = ReadBytes(tree.Game() + "crash.dat");
    }
  });

  ChangeRes();
  CloseFile(DebugFile);
  DebugFile = 0;

  const auto d = headless::Display();
  EXPECT_TRUE(d.open);
  EXPECT_EQ(d.width, c.openW);
  EXPECT_EQ(d.height, c.openH);
  EXPECT_EQ(d.depth, c.depth);
  EXPECT_EQ(d.virtualWidth, static_cast<float>(c.vw));
  EXPECT_EQ(d.virtualHeight, static_cast<float>(c.vh));
  EXPECT_EQ(MyScrw, c.openW);
  EXPECT_EQ(MyScrh, c.openH);
  EXPECT_EQ(VScrw, c.vw);
  EXPECT_EQ(VScrh, c.vh);
  EXPECT_EQ(Options[OPT_WIDESCREEN], c.wide);
  EXPECT_EQ(Options[OPT_FULLSCREEN], c.fullscreen);  // never given up, even when it failed
  // The 2 set above must have been replaced.
  EXPECT_EQ(Options[OPT_GFX_ENGINE], 0);
  EXPECT_EQ(FirstRun, 1);
  EXPECT_EQ(CommentShown("Can't set to fullscreen in this resolution."), c.comment);

  EXPECT_TRUE(markerDuringLoad);
  EXPECT_EQ(markerBytes, "");
  // Loading got through, so the marker is gone, and the current folder is the game folder again.
  EXPECT_FALSE(Exists(tree.Game() + "crash.dat"));
  EXPECT_EQ(CurrentDir() + "/", tree.Game());

  const auto log = ReadLines(tree.Files() + "Debug.txt");
  // The log names the depth that was tried: when the system refuses full screen it says
  // 1024x768,32, although the window that opens has depth 0.
  const std::string res = "\tResolution : " + std::to_string(c.openW) + "x" + std::to_string(c.openH) + "," +
                          std::to_string(c.failFullScreen ? 32 : c.depth);
  bool hasRes = false, hasWide = false, hasWideB = false;
  for (const auto& l : log) {
    hasRes = hasRes || l == res;
    hasWide = hasWide || l == "\tWidescreen mode!";
    hasWideB = hasWideB || l == "\tWidescreen mode B (10:16)!";
  }
  EXPECT_TRUE(hasRes) << res;
  // Wrapped in a string because comparing the bare pointers would compare addresses, not text.
  EXPECT_EQ(hasWide, std::string(c.wideLine) == "16:9");
  EXPECT_EQ(hasWideB, std::string(c.wideLine) == "16:10");
}

// 1152x864 is listed at 16 bits only, and 1280x1024 isn't listed at all; two cases below rely on
// this.
const auto kDefaultModes =
    Join({AtDepths(640, 480), AtDepths(800, 600), AtDepths(1024, 768), AtDepths(1280, 720), AtDepths(1280, 800),
          AtDepths(1366, 768), AtDepths(1920, 1080), AtDepths(1152, 864, {16})});

// Two different ways lead from full screen to a window with the comment. In "FullWithoutAnyDepth"
// the unlisted 1234x567 becomes 800x600, for which the list has no depth to open. In
// "FullRefusedBySystem" the mode is listed but opening it fails, and the size stays 1024x768.
INSTANTIATE_TEST_SUITE_P(
    Requests, Apply,
    ::testing::Values(
        ApplyCase{"Window800", kDefaultModes, 800, 600, 0, false, 800, 600, 0, 1280, 960, 0, false, ""},
        ApplyCase{"Window720p", kDefaultModes, 1280, 720, 0, false, 1280, 720, 0, 1600, 900, 1, false, "16:9"},
        ApplyCase{"Window1366", kDefaultModes, 1366, 768, 0, false, 1366, 768, 0, 1600, 900, 1, false, "16:9"},
        ApplyCase{"Window1280x800", kDefaultModes, 1280, 800, 0, false, 1280, 800, 0, 1440, 900, 1, false, "16:10"},
        ApplyCase{"FullAt32", kDefaultModes, 1920, 1080, 1, false, 1920, 1080, 32, 1600, 900, 1, false, "16:9"},
        ApplyCase{"FullOnlyAt16", kDefaultModes, 1152, 864, 1, false, 1152, 864, 16, 1280, 960, 0, false, ""},
        ApplyCase{"NotListedFallsBackTo800", kDefaultModes, 1280, 1024, 0, false, 800, 600, 0, 1280, 960, 0, false, ""},
        ApplyCase{"FullWithoutAnyDepth", Join({AtDepths(1024, 768)}), 1234, 567, 1, false, 800, 600, 0, 1280, 960, 0,
                  true, ""},
        ApplyCase{"FullRefusedBySystem", kDefaultModes, 1024, 768, 1, true, 1024, 768, 0, 1280, 960, 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

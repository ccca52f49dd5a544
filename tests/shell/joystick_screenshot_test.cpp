// Joystick discovery and screenshots.
#include "framework/framework.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

TEST(Joysticks, NoneFound) {
  FreshState();
  ScanJoysticks();
  EXPECT_EQ(StickCount, 0);
  EXPECT_EQ(Stick[1], "");
  EXPECT_EQ(StickOn[1], 0);
}

// Six pads are attached, two more than the scan keeps. Stick slots count from 1 while the headless
// ports count from 0, so slot n is expected to hold port n - 1.
TEST(Joysticks, AtMostFourWithRestValuesAndHatFlags) {
  FreshState();
  for (int i = 0; i < 6; ++i) headless::AttachJoystick("Pad " + std::to_string(i), 4 + i, true);
  headless::SetJoyAxis(0, 'X', 1.0f);  // held right during the scan
  headless::SetJoyAxis(1, 'R', -0.5f);
  headless::SetJoyHat(3, 0.25f);  // pushed during the scan
  ScanJoysticks();
  ASSERT_EQ(StickCount, 4);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Stick[n], "Pad " + std::to_string(n - 1));
    // The button value is a mask with one low bit set per button: slot 1 has 4 buttons and gives
    // (1 << 4) - 1 = 15, slot 4 has 7 and gives 127.
    EXPECT_EQ(StickBut[n], (1 << (4 + n - 1)) - 1);
    EXPECT_EQ(StickOn[n], 1);
  }
  // A deflection present at the scan is stored as that axis's rest value, not taken as 0.
  EXPECT_EQ(StickX[1], 1.0f);
  EXPECT_EQ(StickR[2], -0.5f);
  EXPECT_EQ(StickHat[1], 1);
  EXPECT_EQ(StickHat[2], 1);
  EXPECT_EQ(StickHat[4], 0);  // hat held away from centre at the scan
  EXPECT_EQ(Stick[0], "");
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& bytes) {
  // Width is a big-endian number at offset 16 and height one at offset 20, so 24 bytes are the
  // least that can be read. Shorter or other data gives {0, 0}, which matches no size the tests
  // expect.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {be(16), be(20)};
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshState();
    tree.UseAsFolders();
    headless::SetCalendar("05 Mar 2010", "21:07:45");
    DebugFile = WriteFile(tree.Files() + "Debug.txt");
  }
  std::vector<std::string> Log() {
    // Closed before the read, so that what was logged is in the file. The handle is then cleared,
    // so a test can call this just once.
    CloseFile(DebugFile);
    DebugFile = 0;
    return ReadLines(tree.Files() + "Debug.txt");
  }
  std::string LastComment() { return comments.Count() ? comments.Last()->txt : ""; }
  TempTree tree;
  const std::string name = "Vorrel Skorp (Screenshot_05 Mar 2010_210745).png";
};

TEST(ScreenshotName, DropsUnsafeCharacters) {
  EXPECT_EQ(ScreenshotName("05 Mar 2010", "21:07:45"), "Vorrel Skorp (Screenshot_05 Mar 2010_210745).png");
  EXPECT_EQ(ScreenshotName("1/2\\3", "a*b?c\"d|e"), "Vorrel Skorp (Screenshot_123_abcde).png");
}

TEST_F(Screenshot, SavesTheRealDisplaySize) {
  struct {
    int w, h, vw, vh;
  } sizes[] = {{800, 600, 1280, 960}, {1280, 720, 1600, 900}};
  for (const auto& s : sizes) {
    Graphics(s.w, s.h, 0, 60, 0);
    MyScrw = s.w;
    MyScrh = s.h;
    VScrw = s.vw;
    VScrh = s.vh;
    SetVirtualResolution(static_cast<float>(s.vw), static_cast<float>(s.vh));
    DrawRect(10, 10, 100, 100);
    SaveScreenshot();
    // The calendar is fixed, so both rounds write the same name. Finding 1280 x 720 in the second
    // round shows that the first picture was replaced.
    EXPECT_EQ(PngSize(ReadBytes(tree.Files() + name)), std::make_pair(s.w, s.h));
    EXPECT_EQ(LastComment(), "Saved Screenshot");
    EXPECT_EQ(CurrentDir() + "/", tree.Game());
  }
  EXPECT_FALSE(Exists(tree.Game() + name));
  EXPECT_TRUE(LastFrameHasText("Saving Screenshot"));
  EXPECT_TRUE(LastFrameHasText("Sometimes, this takes a while!"));
  EXPECT_EQ(headless::FlipSyncs().back(), -1);
  const auto log = Log();
  const std::vector<std::string> block = {
      "", "\tScreenshot", "\tGrabbing Screenshot", "\tSaving Screenshot : " + name, "\tSaved Screenshot 1", ""};
  ASSERT_EQ(log.size(), 2 * block.size());
  for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], block[i % block.size()]);
}

TEST_F(Screenshot, AFailedWriteSaysSo) {
  Graphics(800, 600, 0, 60, 0);
  SetVirtualResolution(1280, 960);
  // This folder is not there, so the write has to fail. The debug log was opened in SetUp under
  // the real folder and can still be read.
  FilesDir = tree.Root() + "missing/";
  SaveScreenshot();
  EXPECT_EQ(LastComment(), "Could not save Screenshot");
  const auto log = Log();
  // The block ends with a blank line, so the result is second from the end. With fewer than two
  // lines the unsigned index would wrap.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "\tSaved Screenshot 0");
  EXPECT_EQ(CurrentDir() + "/", tree.Game());
}

TEST_F(Screenshot, WithoutADisplayNothingIsWrittenAndNothingBreaks) {
  EndGraphics();
  SaveScreenshot();
  EXPECT_EQ(LastComment(), "Could not save Screenshot");
  EXPECT_FALSE(Exists(tree.Files() + name));
}

}  // namespace

// "Apply" and the overlay in whole runs of the program on the test backend:
// the settings file, the re-opened display, a second click in the nested
// frames, an empty mode list, and an Apply made under the pause menu.
#include <algorithm>
#include <memory>

#include "platform/input.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

using shelltest::EveryQuery;
using shelltest::ReadLines;
using shelltest::Script;
using shelltest::TempTree;

// Puts the pointer on a point of the virtual screen.
void PointAt(int vx, int vy) {
  const auto d = headless::Display();
  headless::MovePointer(static_cast<int>(vx * d.width / d.virtualWidth),
                        static_cast<int>(vy * d.height / d.virtualHeight));
}

bool OnTitle() { return shelltest::LastFrameHasText("Click Here to Start"); }

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

bool HasLine(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// A scripted session on the title screen: steps run one after another, each
// at the first query at which its condition holds.
struct Steps {
  struct Step {
    std::function<bool()> when;
    std::function<void()> act;
  };
  std::vector<Step> list;
  std::size_t next = 0;
  int lastFrame = -1;
  void Add(std::function<bool()> when, std::function<void()> act) { list.push_back({std::move(when), std::move(act)}); }
  // "one frame later" as a condition
  std::function<bool()> NextFrame() {
    return [this] { return headless::FrameCount() > lastFrame; };
  }
  // Tab pressed once `when` holds (after `first`), let go a frame later.
  void TapTab(
      std::function<bool()> when, std::function<void()> first = [] {}) {
    Add(std::move(when), [first = std::move(first)] {
      first();
      headless::PressKey(KEY_TAB);
    });
    Add(NextFrame(), [] { headless::ReleaseKey(KEY_TAB); });
  }
  // A left click: pressed in the next frame, let go in the one after.
  void ClickOverNextTwoFrames() {
    Add(NextFrame(), [] { headless::PressMouse(1); });
    Add(NextFrame(), [] { headless::ReleaseMouse(1); });
  }
  void Start() {
    EveryQuery([this] {
      if (next >= list.size()) return false;
      if (list[next].when()) {
        lastFrame = headless::FrameCount();
        list[next++].act();
      }
      return true;
    });
  }
};

class Apply : public ::testing::Test {
 protected:
  void SetUp() override { shelltest::FreshState(); }
  void TearDown() override { headless::Reset(); }
  TempTree tree;

  // Tab, then once the panel is open: the resolution block with Right, then a
  // click on "Apply"; Esc on the title afterwards ends the run.
  void OpenStepAndApply(Steps& s, bool stepSize) {
    s.TapTab(OnTitle);
    s.Add([] { return optin == 20; }, [] { PointAt(150, optin + 120); });
    s.Add(s.NextFrame(), [stepSize] {
      if (stepSize) headless::PressKey(KEY_RIGHT);
    });
    s.Add(s.NextFrame(), [this] {
      headless::ReleaseKey(KEY_RIGHT);
      chosenW = Options[OPT_WIDTH];
      chosenH = Options[OPT_HEIGHT];
      opensBefore = headless::Display().opens;
      PointAt(24, optin + 264);
    });
    // the pointer is sampled at the end of a frame: press in the next one
    s.ClickOverNextTwoFrames();
  }
  void QuitOnTitleAfterApply(Steps& s) {
    s.Add([this] { return headless::Display().opens > opensBefore && optin == -300 && OnTitle(); },
          [this] {
            opensAfter = headless::Display().opens;
            shownW = headless::Display().width;
            shownH = headless::Display().height;
            headless::PressKey(KEY_ESCAPE);
          });
  }
  int Run() {
    Script script;
    script.onTitle = [](int) {};
    return shelltest::RunScripted(tree, script);
  }
  int chosenW = 0, chosenH = 0, opensBefore = -1, opensAfter = -1;
  int shownW = 0, shownH = 0;  // the display once back on the title
};

TEST_F(Apply, WritesTheSettingsAndReopensAtTheChosenSize) {
  Steps s;
  OpenStepAndApply(s, true);
  // Watched apart from the steps, which wait for frames: at the first query
  // after the display re-opens, before a frame of the new display takes the
  // clicks again and before the exit screen writes the settings again.
  int mhAtReopen = -1;
  std::vector<std::string> iniAtReopen;
  EveryQuery([&] {
    if (opensBefore < 0 || headless::Display().opens == opensBefore) return true;
    mhAtReopen = mh1;
    iniAtReopen = ReadLines(tree.Files() + "Setup.ini");
    return false;
  });
  QuitOnTitleAfterApply(s);
  s.Start();
  Run();
  ASSERT_EQ(s.next, s.list.size()) << "the script got stuck at step " << s.next;
  EXPECT_EQ(std::make_pair(chosenW, chosenH), std::make_pair(1024, 768)) << "the slot after 800 x 600";
  EXPECT_EQ(opensAfter, opensBefore + 1);
  EXPECT_EQ(mhAtReopen, 0) << "Apply clears the click it took before it re-opens the display";
  EXPECT_EQ(OptionScreen, 0);
  EXPECT_EQ(shownW, 1024);
  EXPECT_EQ(shownH, 768);
  EXPECT_EQ(Count(iniAtReopen, "Width=1024"), 1u);
  EXPECT_EQ(Count(iniAtReopen, "Height=768"), 1u);
  const auto log = ReadLines(tree.Files() + "Debug.txt");
  EXPECT_EQ(Count(log, "Applying Graphical Settings"), 2u);
  EXPECT_EQ(Count(log, "\tResolution : 1024x768,0"), 1u);
}

TEST_F(Apply, AClickInTheNestedFramesStartsNoSecondOne) {
  Steps s;
  OpenStepAndApply(s, false);
  // while the engine test of the re-application runs, keep clicking on the
  // sliding "Apply"
  int nestedClicks = 0;
  s.Add([this] { return headless::Display().opens > opensBefore; },
        [&] {
          EveryQuery([&] {
            if (OnTitle() || optin <= -300) return !OnTitle();
            // where the box will be in the next frame: the panel is closing
            PointAt(24, optin - 32 + 264);
            headless::PressMouse(1);
            headless::ReleaseMouse(1);
            ++nestedClicks;
            return true;
          });
        });
  QuitOnTitleAfterApply(s);
  s.Start();
  Run();
  ASSERT_EQ(s.next, s.list.size()) << "the script got stuck at step " << s.next;
  EXPECT_GT(nestedClicks, 0);
  EXPECT_EQ(opensAfter, opensBefore + 1);
  const auto log = ReadLines(tree.Files() + "Debug.txt");
  EXPECT_EQ(Count(log, "Applying Graphical Settings"), 2u);
}

TEST_F(Apply, AnEmptyModeListKeepsTheCurrentSize) {
  headless::SetModes({});
  Steps s;
  OpenStepAndApply(s, true);
  QuitOnTitleAfterApply(s);
  s.Start();
  Run();
  ASSERT_EQ(s.next, s.list.size()) << "the script got stuck at step " << s.next;
  EXPECT_EQ(MostResses, 0);
  EXPECT_EQ(std::make_pair(chosenW, chosenH), std::make_pair(800, 600));
  EXPECT_EQ(shownW, 800);
  EXPECT_EQ(shownH, 600);
  const auto ini = ReadLines(tree.Files() + "Setup.ini");
  EXPECT_EQ(Count(ini, "Width=800"), 1u);
  EXPECT_EQ(Count(ini, "Height=600"), 1u);
}

TEST_F(Apply, FrameSkipSwitchedOffLeavesNoEssLine) {
  shelltest::WriteBytes(tree.Files() + "Setup.ini",
                        "[Graphics]\r\nWidth=800\r\nHeight=600\r\nESS=1 ; slow\r\n[Audio]\r\nMaster = 50\r\n");
  Steps s;
  int skipBefore = -1;
  s.TapTab(OnTitle, [&] { skipBefore = Options[OPT_FRAME_SKIP]; });
  s.Add([] { return optin == 20; }, [] { PointAt(30, optin + 146 + 16); });
  s.ClickOverNextTwoFrames();
  s.TapTab(s.NextFrame());
  s.Add([] { return optin == -300; }, [] { headless::PressKey(KEY_ESCAPE); });
  s.Start();
  Run();
  ASSERT_EQ(s.next, s.list.size()) << "the script got stuck at step " << s.next;
  EXPECT_EQ(skipBefore, 1);
  EXPECT_EQ(Options[OPT_FRAME_SKIP], 0);
  EXPECT_FALSE(HasLine(ReadLines(tree.Files() + "Setup.ini"), "ESS"));
}

// Images, fonts and sounds the platform holds, once back on the title.
struct Live {
  int images, fonts, sounds;
  bool operator==(const Live&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Live& l) {
  return o << l.images << " images, " << l.fonts << " fonts, " << l.sounds << " sounds";
}
Live LiveNow() { return {headless::LiveImages(), headless::LiveFonts(), headless::LiveSounds()}; }

// Every listed size in turn (the list wraps back to the first), a whole game
// after the fourth change: each reload replaces what the one before held.
TEST_F(Apply, DisplayChangesAndAGameHoldTheLiveAssetsFlat) {
  const int kChanges = 10;
  Live atStart{};
  std::vector<Live> after;  // after each change, and after the game
  Steps s;
  s.Add(OnTitle, [&] { atStart = LiveNow(); });
  int startFrame = 0;
  for (int k = 0; k < kChanges; ++k) {
    OpenStepAndApply(s, true);
    s.Add([this] { return headless::Display().opens > opensBefore && optin == -300 && OnTitle(); },
          [&] { after.push_back(LiveNow()); });
    if (k != 3) continue;
    // the prompt slides in, a click on it; Esc, Down, Space quit the game
    s.Add(s.NextFrame(), [&] {
      PointAt(640, 480);
      startFrame = headless::FrameCount();
    });
    s.Add([&] { return headless::FrameCount() > startFrame + 40; }, [] { headless::PressMouse(1); });
    s.Add([] { return InGame == 1; }, [] { headless::ReleaseMouse(1); });
    s.Add([&] { return headless::FrameCount() > startFrame + 80; },
          [] {
            // the menu waits for Esc let go without drawing a frame
            headless::PressKey(KEY_ESCAPE);
            headless::AtTime(MilliSecs() + 100, [] { headless::ReleaseKey(KEY_ESCAPE); });
          });
    s.Add([] { return shelltest::LastFrameHasText("Continue"); }, [] { headless::PressKey(KEY_DOWN); });
    s.Add(s.NextFrame(), [] { headless::ReleaseKey(KEY_DOWN); });
    s.Add(s.NextFrame(), [] { headless::PressKey(KEY_SPACE); });
    s.Add(s.NextFrame(), [] { headless::ReleaseKey(KEY_SPACE); });
    s.Add([] { return shelltest::LastFrameHasText("Enter Your Name"); }, [] { headless::PressKey(KEY_ENTER); });
    s.Add(s.NextFrame(), [] { headless::ReleaseKey(KEY_ENTER); });
    s.Add([] { return InGame == 0 && OnTitle(); }, [&] { after.push_back(LiveNow()); });
  }
  s.Add(s.NextFrame(), [] { headless::PressKey(KEY_ESCAPE); });
  s.Start();
  Run();
  ASSERT_EQ(s.next, s.list.size()) << "the script got stuck at step " << s.next;
  ASSERT_EQ(after.size(), static_cast<std::size_t>(kChanges + 1));
  EXPECT_GT(atStart.images, 0);
  EXPECT_GT(atStart.fonts, 0);
  EXPECT_GT(atStart.sounds, 0);
  // the first change comes to 1024 x 768, whose fonts are larger: from then
  // on every font size the list needs has been loaded once
  EXPECT_GT(after[0].fonts, atStart.fonts);
  for (std::size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE("after change " + std::to_string(i + 1) + " (the game after the fourth)");
    EXPECT_EQ(after[i], after[0]);
    EXPECT_EQ(after[i].images, atStart.images);
    EXPECT_EQ(after[i].sounds, atStart.sounds);
  }
}

// Apply under the pause menu: PauseMe called directly over a loaded session.
TEST_F(Apply, SnapshotOutlivesAnApplyMadeUnderThePauseMenu) {
  tree.UseAsFolders();
  DefaultSettings();
  DefaultControls();
  ResolveFolders();
  tree.UseAsFolders();
  ChangeRes();
  MouseInput = 1;
  AvailablePlayers = 1;
  InGame = 2;
  LastFrame = MilliSecs();
  const int wBefore = MyScrw, hBefore = MyScrh;

  int snapshot = 0, snapshotAfter = 0, widthAfter = 0, heightAfter = 0;
  float panelXAfter = 0;
  bool inPause = false;
  int flips = 0;
  headless::OnFlip([&](int) {
    // a script that got stuck ends the menu rather than running on
    if (++flips > 5000) headless::PressKey(KEY_ESCAPE);
    inPause = shelltest::LastFrameHasText("Continue");
    if (!inPause) return;
    for (const auto& d : headless::LastFrameDraws()) {
      if (d.kind == DrawKind::Image && snapshot == 0) snapshot = d.image;
      if (d.kind == DrawKind::Rect && d.alpha == 0.5f && d.red == 0 && opensBefore >= 0 &&
          headless::Display().opens > opensBefore)
        panelXAfter = d.x;
    }
  });
  Steps s;
  s.TapTab([&] { return inPause; });
  s.Add([] { return optin == 20; }, [] { PointAt(150, optin + 120); });
  s.Add(s.NextFrame(), [] {
    Options[OPT_MODE_INDEX] = 1;  // 640 x 480: Left wraps to the last size, 1920 x 1080
    headless::PressKey(KEY_LEFT);
  });
  s.Add(s.NextFrame(), [&] {
    headless::ReleaseKey(KEY_LEFT);
    opensBefore = headless::Display().opens;
    PointAt(24, optin + 264);
  });
  s.ClickOverNextTwoFrames();
  s.Add([&] { return headless::Display().opens > opensBefore && inPause && optin == -300; },
        [&] {
          for (const auto& d : headless::LastFrameDraws())
            if (d.kind == DrawKind::Image && snapshotAfter == 0) snapshotAfter = d.image;
          widthAfter = ImageWidth(snapshotAfter);
          heightAfter = ImageHeight(snapshotAfter);
          headless::PressKey(KEY_SPACE);
        });
  s.Start();
  EXPECT_EQ(PauseMe(), 1);
  ASSERT_EQ(s.next, s.list.size()) << "the script got stuck at step " << s.next;
  EXPECT_NE(MyScrw, wBefore);
  EXPECT_NE(snapshot, 0);
  EXPECT_EQ(snapshotAfter, snapshot) << "the same image goes on being drawn";
  EXPECT_EQ(MyScrw, 1920);
  EXPECT_EQ(widthAfter, wBefore) << "it keeps its pixels and its pixel size";
  EXPECT_EQ(heightAfter, hBefore);
  EXPECT_FLOAT_EQ(panelXAfter, 0.1f * static_cast<float>(VScrw)) << "the panel moved to the new virtual size";
  EXPECT_EQ(ImageWidth(snapshot), 0) << "released when the menu returned";
  headless::ReleaseKey(KEY_SPACE);
}

}  // namespace
}  // namespace screenstest

// The options overlay on its own: slide, backdrop, graphics column with the
// display-size step, the audio column with its snapping, the joystick list
// and the control blocks.
#include <algorithm>
#include <optional>

#include "platform/input.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

// Adds nothing to ScreensTest. It gives the overlay tests a name of their own and SizeStep a base
// whose SetUp it can extend.
class Overlay : public ScreensTest {};

// Searches the frame just drawn for the opaque pale green strip, 2 high and as wide as the virtual
// screen, 298 below the given panel position. With the panel open at 20 that is y 318. VScrw is
// read at the call, so a change of display has to come before the frame being checked.
bool HasBottomEdge(int at) {
  for (const auto& d : headless::CurrentDraws())
    if (d.kind == DrawKind::Rect && d.y == static_cast<float>(at + 298) && d.y2 == 2 &&
        d.x2 == static_cast<float>(VScrw) && d.red == 180 && d.green == 255 && d.blue == 180 && d.alpha == 1)
      return true;
  return false;
}

// Records optin after each frame and compares the whole path, so a wrong step, a late reversal or
// an overshoot shows up in the list. Position and request are globals, which is why each case sets
// both afresh.
TEST_F(Overlay, SlidesByThirtyTwoAndReversesWhereItIs) {
  struct Case {
    const char* name;
    int startOptin, startRequest;
    std::vector<std::size_t> flips;  // calls before which the request flips (Tab)
    std::vector<int> want;
  };
  // From -300 to 20 is 320, ten steps of 32, and the repeated last value proves that the panel
  // stops there. In the reversal case five calls reach -140; the flip before call index 5 makes
  // that same call go back to -172, without finishing the opening first.
  const Case cases[] = {
      {"opening", -300, 0, {0}, {-268, -236, -204, -172, -140, -108, -76, -44, -12, 20, 20}},
      {"closing from open", 20, 1, {0}, {-12, -44, -76, -108, -140, -172, -204, -236, -268, -300, -300}},
      {"reversal at -140", -300, 0, {0, 5}, {-268, -236, -204, -172, -140, -172, -204, -236, -268, -300}},
      {"hidden stays hidden", -300, 0, {}, {-300, -300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    optin = c.startOptin;
    OptionScreen = c.startRequest;
    std::vector<int> got;
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      // The request is flipped before the frame with the same index, so the new direction already
      // counts in that frame's step.
      if (std::find(c.flips.begin(), c.flips.end(), i) != c.flips.end()) OptionScreen = 1 - OptionScreen;
      Frame();
      got.push_back(optin);
      // drawn exactly while above -300, with the pale green edge at optin + 298
      if (optin > -300) EXPECT_TRUE(HasBottomEdge(optin)) << "at " << optin;
      else EXPECT_TRUE(Draws().empty()) << "hidden frame drew";
    }
    EXPECT_EQ(got, c.want);
  }
}

// The rectangles are checked by index, so the order matters as much as the values: the multiplying
// one comes first and the grey one over it. The size check stops the test before an index could
// run past a shorter list.
TEST_F(Overlay, BackdropMultipliesThenGreysTheTopOfTheScreen) {
  OpenPanel();
  Frame();
  const auto rects = Of(DrawKind::Rect);
  ASSERT_GE(rects.size(), 3u);
  EXPECT_EQ(rects[0].blend, SHADEBLEND);
  EXPECT_EQ(rects[0].red, 40);
  EXPECT_FLOAT_EQ(rects[0].alpha, 0.8f);
  EXPECT_EQ(rects[0].y2, 320);
  EXPECT_EQ(rects[1].blend, ALPHABLEND);
  EXPECT_EQ(rects[1].red, 80);
  EXPECT_FLOAT_EQ(rects[1].alpha, 0.4f);
  EXPECT_EQ(rects[1].y2, 318);
  EXPECT_TRUE(HasBottomEdge(20));
}

TEST_F(Overlay, ResetsTheSpriteBudgetOfIconsAndGlowOnly) {
  // Slots 1 and 2 start with their budget used up, so the icon can appear only if the overlay sets
  // the count back before drawing. The 7 in slot 3 is a marker that a wider reset would wipe out.
  DrawCount[1] = DrawMax[1];
  DrawCount[2] = DrawMax[2];
  DrawCount[3] = 7;
  OpenPanel();
  Frame();
  EXPECT_FALSE(ImagesOfFrame(13).empty());  // the window-mode icon got through
  EXPECT_EQ(DrawCount[3], 7);
}

// A click made before the panel opens must be used up by the hidden frame. If its count were kept,
// the button would switch as it slid under the pointer.
TEST_F(Overlay, AClickWhileHiddenNeverActsWhenItOpens) {
  Options[OPT_FULLSCREEN] = 0;
  Click();
  Frame();  // hidden: the count is taken and dropped
  OptionScreen = 1;
  for (int i = 0; i < 10; ++i) {
    mx = 30;
    // Frame moves the panel 32 down before it is drawn, so the pointer is set that much ahead. In
    // the last round optin is -12 here, giving 60, which is 40 below the open panel's top at 20.
    my = optin + 32 + 40;  // over the window-mode button where it will be drawn
    Frame();
  }
  EXPECT_EQ(optin, 20);
  EXPECT_EQ(Options[OPT_FULLSCREEN], 0);
  // the same place does take a click made while open
  mx = 30;
  my = optin + 30 + 16;
  Click();
  Frame();
  EXPECT_EQ(Options[OPT_FULLSCREEN], 1);
}

// Mode list of three sizes; slot 1 of the table beyond it holds a marker.
class SizeStep : public Overlay {
 protected:
  // The base SetUp runs first so that its fresh state does not undo the mode list. OpenPanel has
  // to come before the pointer is placed, because my is worked out from optin.
  void SetUp() override {
    Overlay::SetUp();
    MostResses = 3;
    // Slots count from 1 and slot 0 holds no size. 4444 x 3333 sits in slot 4, past the count of
    // 3, so a step that runs over the end would show that size instead of wrapping to 640 x 480.
    const int w[] = {0, 640, 800, 1920, 4444}, h[] = {0, 480, 600, 1080, 3333};
    for (int i = 0; i <= 4; ++i) {
      ResolutionW[static_cast<std::size_t>(i)] = w[i];
      ResolutionH[static_cast<std::size_t>(i)] = h[i];
    }
    OpenPanel();
    mx = 150;  // inside the 200 x 70 block, right of the button's label
    my = optin + 120;
  }
};

// Each direction counts at most once a frame, however many hits or keys ask for it, and opposite
// directions cancel. A slot outside 1 to 3 is not stepped from: 9 backward gives 3, not 8, and -5
// forward gives 1, not -4.
TEST_F(SizeStep, StepsOneSlotAndWrapsBothWays) {
  struct Case {
    const char* name;
    int from;
    std::vector<int> keys;
    int leftClicks, rightClicks;
    int want;
  };
  const Case cases[] = {
      {"Right from the last wraps to 1", 3, {KEY_RIGHT}, 0, 0, 1},
      {"Up steps forward", 1, {KEY_UP}, 0, 0, 2},
      {"Left from 1 wraps to the last", 1, {KEY_LEFT}, 0, 0, 3},
      {"Down steps back", 3, {KEY_DOWN}, 0, 0, 2},
      {"from slot 0 forward gives 1", 0, {KEY_RIGHT}, 0, 0, 1},
      {"from slot 0 backward gives the last", 0, {KEY_LEFT}, 0, 0, 3},
      {"left click forward", 2, {}, 1, 0, 3},
      {"right click backward", 2, {}, 0, 1, 1},
      {"one left and one right click stay", 2, {}, 1, 1, 2},
      {"Right and Up together move one slot", 1, {KEY_RIGHT, KEY_UP}, 0, 0, 2},
      {"Right twice moves one slot", 1, {KEY_RIGHT, KEY_RIGHT}, 0, 0, 2},
      {"Right and Left together stay", 2, {KEY_RIGHT, KEY_LEFT}, 0, 0, 2},
      {"a slot beyond the list forward gives 1", 9, {KEY_RIGHT}, 0, 0, 1},
      {"a slot beyond the list backward gives the last", 9, {KEY_LEFT}, 0, 0, 3},
      {"a negative slot forward gives 1", -5, {KEY_UP}, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Options[OPT_MODE_INDEX] = c.from;
    // 1234 x 567 is in no slot, so the size checks pass only if the frame writes the size. That
    // holds for the cases that stay too: Right with Left from slot 2 must still leave 800 x 600.
    Options[OPT_WIDTH] = 1234;
    Options[OPT_HEIGHT] = 567;
    for (int k : c.keys) {
      headless::PressKey(k);
      headless::ReleaseKey(k);
    }
    for (int i = 0; i < c.leftClicks; ++i) Click(1);
    for (int i = 0; i < c.rightClicks; ++i) Click(2);
    Frame();
    EXPECT_EQ(Options[OPT_MODE_INDEX], c.want);
    EXPECT_EQ(Options[OPT_WIDTH], ResolutionW[static_cast<std::size_t>(c.want)]);
    EXPECT_EQ(Options[OPT_HEIGHT], ResolutionH[static_cast<std::size_t>(c.want)]);
    EXPECT_NE(TextDraw(std::to_string(Options[OPT_WIDTH]) + "x" + std::to_string(Options[OPT_HEIGHT])), nullptr)
        << "the new size shows in the same frame";
    // Takes hits that the overlay left uncounted, such as Up when Right had already answered.
    // Otherwise they would move the slot in the next case.
    for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN}) KeyHit(k);
  }
}

// Right and Up mean the same step, and Up is asked only when Right has no hits. Its hit therefore
// outlives the frame, which is why the table test above clears all four keys after each case.
TEST_F(SizeStep, AKeyWithHitsLeavesItsPartnerUnasked) {
  Options[OPT_MODE_INDEX] = 1;
  headless::PressKey(KEY_RIGHT);
  headless::PressKey(KEY_UP);
  Frame();
  EXPECT_EQ(Options[OPT_MODE_INDEX], 2);
  EXPECT_EQ(KeyHit(KEY_UP), 1);  // still counted for whoever asks next
}

// The hover test comes before the keys are asked, so away from the block the hit is neither used
// nor lost.
TEST_F(SizeStep, OnlyWhileTheBlockIsHovered) {
  Options[OPT_MODE_INDEX] = 1;
  mx = 600;
  headless::PressKey(KEY_RIGHT);
  Click();
  Frame();
  EXPECT_EQ(Options[OPT_MODE_INDEX], 1);
  EXPECT_EQ(KeyHit(KEY_RIGHT), 1);  // not taken either
}

// The table still holds the sizes from SetUp and only the count is zero. The opposite inputs
// cancel, but with a filled list they would still write the slot's size; here even that write must
// not happen, and 1024 x 768, which is in no slot, would reveal it.
TEST_F(SizeStep, AnEmptyListChangesNothing) {
  MostResses = 0;
  Options[OPT_MODE_INDEX] = 0;
  Options[OPT_WIDTH] = 1024;
  Options[OPT_HEIGHT] = 768;
  for (int k : {KEY_RIGHT, KEY_LEFT}) headless::PressKey(k);
  Click(1);
  Click(2);
  Frame();
  EXPECT_EQ(Options[OPT_MODE_INDEX], 0);
  EXPECT_EQ(Options[OPT_WIDTH], 1024);
  EXPECT_EQ(Options[OPT_HEIGHT], 768);
  EXPECT_NE(TextDraw("1024x768"), nullptr);
}

// The click does two things at once: it steps the size from slot 1 to 2 and turns the widescreen
// setting off. 12 and 11 are picture numbers in the icon sheet, wide and square; the picture is
// drawn before the click is applied, so it changes one frame later.
TEST_F(SizeStep, AClickOnTheButtonStepsAndShowsTheSquareScreenNextFrame) {
  Options[OPT_MODE_INDEX] = 1;
  Options[OPT_WIDESCREEN] = 1;
  mx = 30;  // on the icon
  my = optin + 70 + 10;
  Click();
  Frame();
  EXPECT_EQ(Options[OPT_MODE_INDEX], 2);
  EXPECT_EQ(Options[OPT_WIDESCREEN], 0);
  EXPECT_FALSE(ImagesOfFrame(12).empty()) << "the click's frame still shows the wide icon";
  Frame();
  EXPECT_FALSE(ImagesOfFrame(11).empty());
  EXPECT_TRUE(ImagesOfFrame(12).empty());
}

TEST_F(Overlay, QualityLabelFollowsTheChosenHeight) {
  struct Case {
    int height;
    const char* text;
    int r, g, b;
  };
  // The heights lie on both sides of each limit: up to 899 is small, 900 to 960 is native, and 961
  // upwards is bigger. The applied height of 600 would give the small label throughout.
  const Case cases[] = {
      {899, "Small (Bit blurry)", 255, 180, 80},
      {900, "Native (Crisp, Clear)", 255, 255, 80},
      {960, "Native (Crisp, Clear)", 255, 255, 80},
      {961, "Bigger! (High-Definition!)", 180, 255, 80},
  };
  OpenPanel();
  MyScrh = 600;  // the applied height plays no part
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    Options[OPT_HEIGHT] = c.height;
    Frame();
    const DrawRecord* t = TextDraw(c.text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 80);
    EXPECT_EQ(t->y, optin + 128);
    EXPECT_EQ(Rgb(*t), (std::array<int, 3>{c.r, c.g, c.b}));
  }
}

// The labels come from the stored options, not from the display in use, so the size reads 1280x720
// without an Apply.
TEST_F(Overlay, GraphicsColumnShowsTheSettingsInGreen) {
  OpenPanel();
  Options[OPT_FULLSCREEN] = 1;
  Options[OPT_FRAME_SKIP] = 1;
  Options[OPT_WIDTH] = 1280;
  Options[OPT_HEIGHT] = 720;
  Frame();
  for (const char* text : {"Graphics", "Fullscreen", "Resolution", "1280x720", "Frameskip", "Slow System", "Apply"}) {
    const DrawRecord* t = TextDraw(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_EQ(Rgb(*t), (std::array<int, 3>{80, 255, 80})) << text;
    EXPECT_EQ(t->alpha, 1) << text;
  }
  EXPECT_FALSE(ImagesOfFrame(14).empty());
  EXPECT_FALSE(ImagesOfFrame(19).empty());
  EXPECT_EQ(TextDraw("Apply")->x, 20);
  EXPECT_EQ(TextDraw("Apply")->y, optin + 260);
  EXPECT_EQ(TextDraw("1280x720")->y, optin + 108);
}

TEST_F(Overlay, ApplyHighlightOnlyWhileHovered) {
  OpenPanel();
  // The highlight starts 2 left of and 2 above the "Apply" text, which is drawn at 20 and optin +
  // 260. The lambda reads the current frame's draws, so it has to be called after Frame.
  auto highlight = [] {
    for (const auto& d : headless::CurrentDraws())
      if (d.kind == DrawKind::Rect && d.x == 18 && d.y == optin + 258 && d.green == 120) return true;
    return false;
  };
  mx = 600;
  my = 600;
  Frame();
  EXPECT_FALSE(highlight());
  mx = 22;
  my = optin + 262;
  Frame();
  EXPECT_TRUE(highlight());
}

TEST_F(Overlay, AudioColumnSitsFromTheRightEdge) {
  struct Case {
    int w, h, x;
  };
  // The column starts 280 left of the right edge: 1280 - 280 = 1000, 1600 - 280 = 1320 and 1440 -
  // 280 = 1160. The panel is opened again after each change of display.
  for (const Case c : {Case{1280, 960, 1000}, Case{1600, 900, 1320}, Case{1440, 900, 1160}}) {
    SCOPED_TRACE(c.w);
    UseDisplay(c.w, c.h);
    OpenPanel();
    Frame();
    const DrawRecord* note = TextDraw("Changes require a Restart");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->x, c.x);
    EXPECT_EQ(note->y, optin + 50);
    EXPECT_EQ(Rgb(*note), (std::array<int, 3>{255, 180, 180}));
    // the driver button leaves its icon's scale of 2; the note is drawn at 1
    EXPECT_FLOAT_EQ(note->scaleX, 1);
    EXPECT_FLOAT_EQ(note->scaleY, 1);
    ASSERT_NE(TextDraw("Master Volume : 50"), nullptr);
    EXPECT_EQ(TextDraw("Master Volume : 50")->x, c.x);
    EXPECT_EQ(TextDraw("Master Volume : 50")->y, optin + 90);
    EXPECT_EQ(TextDraw("Sounds : 50")->y, optin + 140);
    EXPECT_EQ(TextDraw("Music : 50")->y, optin + 190);
  }
}

// Values within 5 of either end jump to it: 5 becomes 0 and 95 becomes 100, while 6 and 94 stay.
// The cases without a drag show that stored values are corrected as well, so -7 becomes 0 and 200
// becomes 100 in a single frame.
TEST_F(Overlay, VolumesSnapAtBothEnds) {
  struct Case {
    int stored;
    int dragTo;  // pointer value on the master slider, -1 no drag
    int want;
  };
  const Case cases[] = {
      {50, 5, 0}, {50, 6, 6}, {50, 94, 94}, {50, 95, 100}, {3, -1, 0}, {-7, -1, 0}, {200, -1, 100}, {50, -1, 50},
  };
  OpenPanel();
  const int ax = VScrw - 280;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " drag " << c.dragTo);
    Options[OPT_MASTER_VOLUME] = c.stored;
    Options[OPT_EFFECTS_VOLUME] = c.stored;
    Options[OPT_MUSIC_VOLUME] = c.stored;
    if (c.dragTo >= 0) {
      // Reverses the slider's own sum, value = mx - ax + 2. For 5 on a screen 1280 wide, ax is
      // 1000 and the pointer goes to 1003. The button must be down while the frame runs, so it is
      // released only afterwards.
      mx = ax - 2 + c.dragTo;
      my = optin + 75;
      headless::PressMouse(1);
    } else {
      mx = my = 5;
    }
    Frame();
    headless::ReleaseMouse(1);
    EXPECT_EQ(Options[OPT_MASTER_VOLUME], c.want);
    // Without a drag all three volumes are corrected alike. With one, the effects volume must keep
    // its stored value, since the drag belongs to the master slider.
    if (c.dragTo < 0) {
      EXPECT_EQ(Options[OPT_EFFECTS_VOLUME], c.want);
      EXPECT_EQ(Options[OPT_MUSIC_VOLUME], c.want);
    } else {
      EXPECT_EQ(Options[OPT_EFFECTS_VOLUME], c.stored);
    }
  }
}

// Colour and opacity tell two separate things: yellow for a button held down, faint for a stick
// switched off. Stick 2 has both at once, so neither may hide the other.
TEST_F(Overlay, JoystickListColoursTogglesAndClicks) {
  for (const char* name : {"Pad One", "Pad Two", "Pad Three", "Pad Four"}) headless::AttachJoystick(name, 4);
  ScanJoysticks();
  ASSERT_EQ(StickCount, 4);
  StickOn[2] = 0;
  headless::SetJoyButton(1, 0, true);  // button 0 of joystick 2
  OpenPanel();
  const int ax = VScrw - 280;
  struct Want {
    int n, r, g, b;
    float alpha;
  };
  Frame();
  for (const Want w :
       {Want{1, 80, 255, 80, 1}, Want{2, 255, 255, 80, 0.2f}, Want{3, 80, 255, 80, 1}, Want{4, 80, 255, 80, 1}}) {
    SCOPED_TRACE(w.n);
    const DrawRecord* t = TextDraw(Stick[static_cast<std::size_t>(w.n)]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, ax);
    EXPECT_EQ(t->y, optin + 230 + 15 * (w.n - 1));
    EXPECT_EQ(Rgb(*t), (std::array<int, 3>{w.r, w.g, w.b}));
    EXPECT_FLOAT_EQ(t->alpha, w.alpha);
  }

  // a click on the third name flips it alone; it shows from the next frame
  mx = ax + 3;
  my = optin + 230 + 30 + 5;
  Click();
  Frame();
  // Slot 0 is skipped because sticks count from 1. Stick 2 was already off, so the click has
  // changed stick 3 alone.
  EXPECT_EQ(std::vector<int>(StickOn.begin() + 1, StickOn.end()), std::vector<int>({1, 0, 0, 1}));
  EXPECT_EQ(mh1, 0);
  EXPECT_FLOAT_EQ(TextDraw(Stick[3])->alpha, 1);
  Frame();
  EXPECT_FLOAT_EQ(TextDraw(Stick[3])->alpha, 0.2f);
}

// The count says 9 but the table has names in slots 1 to 4, so the loop that draws them has to
// stop at the table's end, not at StickCount.
TEST_F(Overlay, AJoystickCountBeyondTheTableShowsWhatItHolds) {
  for (int i = 1; i <= 4; ++i) Stick[static_cast<std::size_t>(i)] = "Stick " + std::to_string(i);
  StickOn.fill(1);
  StickCount = 9;
  OpenPanel();
  Frame();
  int names = 0;
  for (const auto& t : TextsDrawn()) names += t.rfind("Stick ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(names, 4);
}

TEST_F(Overlay, ControlBlocksOnlyInTheKeyAndJoystickMode) {
  OpenPanel();
  Frame();
  EXPECT_TRUE(ImagesOfFrame(3).empty()) << "mouse mode shows no binding";

  MouseInput = 0;
  AvailablePlayers = 4;
  Frame();
  // key caps of all 32 buttons, each at its block place (icon centre = corner + 24)
  std::vector<std::pair<int, int>> caps;
  for (const auto& d : ImagesOfFrame(3)) caps.emplace_back(static_cast<int>(d.x) - 24, static_cast<int>(d.y) - 24);
  std::vector<std::pair<int, int>> want;
  // The first four offsets form the direction keys and the last four a diamond to their right.
  // With optin at 20, player 3's first cap is at 650 + 50 = 700 and 20 + 10 + 0 = 30. The lists
  // are compared in order, so drawing player by player and button by button is part of the check.
  const int dx[8] = {50, 0, 100, 50, 190, 155, 225, 190}, dy[8] = {0, 50, 50, 50, 0, 30, 30, 60};
  const int bx[4] = {250, 250, 650, 650}, by[4] = {10, 160, 10, 160};
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < 8; ++k) want.emplace_back(bx[p] + dx[k], optin + by[p] + dy[k]);
  EXPECT_EQ(caps, want);
  // player 1's action button 11 (X) in red, 12 (C) in blue, 13 (V) in yellow
  auto colourOf = [](const std::string& text) -> std::optional<std::array<int, 3>> {
    // A label that was not drawn becomes an empty optional, so the comparison fails with a message
    // instead of reading through a null pointer.
    const DrawRecord* t = TextDraw(text);
    if (!t) return std::nullopt;
    return Rgb(*t);
  };
  EXPECT_EQ(colourOf("X"), (std::array<int, 3>{255, 80, 80}));
  EXPECT_EQ(colourOf("C"), (std::array<int, 3>{80, 80, 255}));
  EXPECT_EQ(colourOf("V"), (std::array<int, 3>{255, 255, 80}));
  EXPECT_EQ(colourOf("Z"), (std::array<int, 3>{80, 255, 80}));
  // the audio column has not moved
  EXPECT_EQ(TextDraw("Changes require a Restart")->x, VScrw - 280);
}

// Each frame moves the waiting clicks into mh1 and mh2 and clears the counts behind them, so the
// second frame reads 0. Doing this while hidden is what keeps an early click from acting once the
// panel opens.
TEST_F(Overlay, TakesTheClickCountsEveryFrameAlsoHidden) {
  Click(1);
  Click(2);
  Frame();
  EXPECT_EQ(mh1, 1);
  EXPECT_EQ(mh2, 1);
  Frame();
  EXPECT_EQ(mh1, 0);
  EXPECT_EQ(mh2, 0);
}

}  // namespace
}  // namespace screenstest

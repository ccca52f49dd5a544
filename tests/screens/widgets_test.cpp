// The three widgets called on their own: slider, multi-state button and
// binding button.
#include "platform/font.h"
#include "platform/input.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

// Calls OptionSlider(), OptionButton() and ControlButton() one frame at a time and compares their
// return values, the settings they change and their draws with tables of cases. Call() flips
// first, so Draws() afterwards holds just that one widget's output. The pointer is set through the
// globals mx and my and a button click through mh1, while held keys and buttons come from the
// headless backend. The state is shared by all rows of a table, so each row sets its starting
// value and lets go of what it pressed.
class Widgets : public ScreensTest {
 protected:
  // One widget frame on an empty picture.
  template <typename Fn>
  static auto Call(Fn fn) {
    Flip(0);
    return fn();
  }
};

TEST_F(Widgets, SliderTakesThePointerOnlyStrictlyInside) {
  struct Case {
    int px, py;
    bool held;
    int want;
  };
  // For a slider at x 100, y 200 the live area is x 99 to 197 and y 197 to 219, and the new value
  // is mx - 98. So 99 gives 1, 197 gives 99 and 150 gives 52, while a pointer on the border leaves
  // the 50 alone.
  const Case cases[] = {
      {98, 205, true, 50},  {99, 205, true, 1},   {197, 205, true, 99}, {198, 205, true, 50},  {150, 196, true, 50},
      {150, 197, true, 52}, {150, 219, true, 52}, {150, 220, true, 50}, {150, 205, false, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py << (c.held ? " held" : ""));
    mx = c.px;
    my = c.py;
    if (c.held) headless::PressMouse(1);
    const int got = Call([] { return OptionSlider(50, 100, 200, "Master Volume"); });
    headless::ReleaseMouse(1);
    EXPECT_EQ(got, c.want);
    EXPECT_NE(TextDraw("Master Volume : " + std::to_string(c.want)), nullptr);
    // the knob shows the value passed in
    const auto knob = ImagesOfFrame(23);
    ASSERT_EQ(knob.size(), 1u);
    // The icon is 16 wide with its left edge at x + value - 9, and the 8 is the step to its
    // centre, where images are anchored. The label already shows the new value in this frame, but
    // the knob still stands at 50.
    EXPECT_EQ(knob[0].x, 100 + 50 - 9 + 8);
  }
}

TEST_F(Widgets, SliderDrawsValuesOutsideTheRangeUnchanged) {
  struct Case {
    int value;
    const char* label;
    const char* text;
  };
  for (const Case c : {Case{150, "Sounds", "Sounds : 150"}, Case{7, "Music", "Music : 7"},
                       Case{-20, "Music", "Music : -20"}, Case{2147483647, "Music", "Music : 2147483647"}}) {
    SCOPED_TRACE(c.text);
    // The pointer is kept off the slider, so the value has to come back as it went in, even when
    // it is negative or the largest int.
    mx = my = 0;
    EXPECT_EQ(Call([&] { return OptionSlider(c.value, 100, 200, c.label); }), c.value);
    const DrawRecord* label = TextDraw(c.text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 100);
    EXPECT_EQ(label->y, 220);
    EXPECT_EQ(Rgb(*label), (std::array<int, 3>{80, 180, 255}));
  }
  Call([] { return OptionSlider(150, 100, 200, "Sounds"); });
  const auto knob = ImagesOfFrame(23);
  ASSERT_EQ(knob.size(), 1u);
  EXPECT_EQ(knob[0].x, 100 + 141 + 8);  // top-left at x + 141, drawn round its centre
  const auto track = ImagesOfFrame(21);
  ASSERT_EQ(track.size(), 1u);
  EXPECT_FLOAT_EQ(track[0].scaleX, 3.1f);
  EXPECT_EQ(Rgb(track[0]), (std::array<int, 3>{80, 255, 80}));
}

struct ButtonCase {
  // Also becomes part of the test's name, with other characters turned into underscores, so two
  // rows must still differ after that.
  const char* name;
  std::vector<std::string> labels;  // t0..t5
  std::vector<std::string> drivers;
  int value;
  std::string line1, line2;  // what shows ("" no second line)
  // The base plus the option's value, as long as the sum is on the sheet: base 24 with value 9
  // gives 33, and with -4 gives 20.
  int frame;                 // icon frame drawn, base 24
  int afterClick;
};

// Joins the widget helpers with a test parameter, so that each table row runs as a test of its own
// with a fresh SetUp().
class Buttons : public Widgets, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, StatesLabelsAndClicks) {
  const ButtonCase& c = GetParam();
  AuxDrivers = c.drivers;
  // 20 is the fully open position. It is added to the button's y, so a button at 30 is drawn from
  // 50.
  optin = 20;
  Options[OPT_AUDIO_DRIVER] = c.value;
  auto call = [&c] {
    return OptionButton(14, 100, 30, 24, c.labels[0], c.labels[1], c.labels[2], c.labels[3], c.labels[4], c.labels[5]);
  };
  mx = my = 0;
  EXPECT_EQ(Call(call), 0);
  const DrawRecord* first = TextDraw(c.line1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, 138);
  SetImageFont(Font[2]);
  const int half = TextHeight("X") / 2;
  // A single line is centred on the middle of the 32 pixel icon, 16 down. Two lines are centred at
  // 8 and 24. `half` turns the centre into the top edge that the draw record holds.
  EXPECT_EQ(first->y, (c.line2.empty() ? 30 + 20 + 16 : 30 + 20 + 8) - half);
  if (!c.line2.empty()) {
    ASSERT_NE(TextDraw(c.line2), nullptr);
    EXPECT_EQ(TextDraw(c.line2)->y, 30 + 20 + 24 - half);
  }
  const auto icon = ImagesOfFrame(c.frame);
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0].x, 100 + 16);  // 32 x 32 at (100, 50)
  EXPECT_EQ(icon[0].y, 50 + 16);
  EXPECT_EQ(Options[OPT_AUDIO_DRIVER], c.value);

  // hovered over the label, right of the icon: glows, steps, leaves the click
  mx = 100 + 40;
  my = 50 + 5;
  Click();
  // The widget looks at mh1 and not at the mouse itself, so the click has to be fetched here
  // before the call.
  mh1 = MouseHit(1);
  EXPECT_EQ(Call(call), 1);
  EXPECT_EQ(Options[OPT_AUDIO_DRIVER], c.afterClick);
  // The count is left standing after the button has used it; the widget does not take the click
  // away from its caller.
  EXPECT_EQ(mh1, 1);
  // The icon in the frame of the click still shows the old value; the step shows from the next
  // frame on.
  EXPECT_EQ(ImagesOfFrame(c.frame).size(), 1u);
  EXPECT_EQ(Of(DrawKind::Image).size(), 2u) << "icon and glow";
}

const std::vector<std::string> kThreeDrivers = {"Mixer", "Silent", "OpenAL One"};
const std::vector<std::string> kEightDrivers = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};

// The number of states runs up to the last filled label. With "Low", "", "High" that makes three:
// value 1 has no label of its own and shows "Low", a click moves it to 2, and from 2 it wraps to
// 0. The label "AUDIO" takes its second line from AuxDrivers and stays a plain label when that
// list is empty. A bar in a label splits it into two lines.
INSTANTIATE_TEST_SUITE_P(
    Table, Buttons,
    ::testing::Values(
        ButtonCase{
            "two states, second shown", {"Windowed", "Fullscreen", "", "", "", ""}, {}, 1, "Fullscreen", "", 25, 0},
        ButtonCase{
            "two states, first steps on", {"Windowed", "Fullscreen", "", "", "", ""}, {}, 0, "Windowed", "", 24, 1},
        ButtonCase{"one state always sets 0", {"Resolution", "", "", "", "", ""}, {}, 3, "Resolution", "", 27, 0},
        ButtonCase{"gap counts as a state", {"Low", "", "High", "", "", ""}, {}, 1, "Low", "", 25, 2},
        ButtonCase{"three states wrap", {"Low", "", "High", "", "", ""}, {}, 2, "High", "", 26, 0},
        ButtonCase{"six states", {"a", "b", "c", "d", "e", "f"}, {}, 5, "f", "", 29, 0},
        ButtonCase{"value no label offers", {"Windowed", "Fullscreen", "", "", "", ""}, {}, 9, "Windowed", "", 33, 0},
        // clang-format off
        ButtonCase{"negative value steps into the states", {"Windowed", "Fullscreen", "", "", "", ""}, {}, -4, "Windowed", "", 20, 1},
        ButtonCase{"AUDIO without drivers", {"AUDIO", "", "", "", "", ""}, {}, 0, "AUDIO", "", 24, 0},
        ButtonCase{"AUDIO, third of three", {"AUDIO", "", "", "", "", ""}, kThreeDrivers, 2, "Audio Driver", "OpenAL One", 26, 0},
        ButtonCase{"AUDIO, past eight drivers", {"AUDIO", "", "", "", "", ""}, kEightDrivers, 7, "Audio Driver", "D0", 31, 2},
        ButtonCase{"driver index far past the list", {"AUDIO", "", "", "", "", ""}, kThreeDrivers, 500, "Audio Driver", "Mixer", 24, 0},
        ButtonCase{"two-line label", {"Draw all Frames|Decent System", "Frameskip|Slow System", "", "", "", ""}, {}, 1, "Frameskip", "Slow System", 25, 0}),
    // clang-format on
    [](const testing::TestParamInfo<ButtonCase>& info) {
      std::string n;
      // GoogleTest takes only letters, digits and underscores in these names. The cast keeps
      // isalnum() from getting a negative char, which would be undefined.
      for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(Widgets, TwoLineHoverBoxSpansTheFirstLineOnly) {
  optin = 20;
  Options[OPT_FRAME_SKIP] = 1;
  // The box depends on the text width, so it must be measured in Font[2], the font these labels
  // are checked in.
  SetImageFont(Font[2]);
  const int w = TextWidth("Frameskip");
  ASSERT_GT(TextWidth("Slow System"), w) << "the second line must reach beyond the box";
  auto call = [] {
    return OptionButton(7, 20, 146, 18, "Draw all Frames|Decent System", "Frameskip|Slow System", "", "", "", "");
  };
  struct Case {
    int px, py, want;
  };
  const int top = 146 + 20;
  // The box is 38 + w wide, the label's offset plus the first line, and 32 high. The fourth point
  // lies at the second line's height but past the width of "Frameskip", so it misses although
  // "Slow System" reaches further. No click is made, so the option stays 1 for all points.
  for (const Case c : {Case{20 + w + 37, top + 5, 1}, Case{20 + w + 38, top + 5, 0}, Case{20 + w + 5, top + 28, 1},
                       Case{20 + w + 40, top + 28, 0}, Case{21, top + 31, 1}, Case{21, top + 32, 0}}) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    mx = c.px;
    my = c.py;
    EXPECT_EQ(Call(call), c.want);
  }
}

TEST_F(Widgets, IconFramesStayOnTheSheet) {
  optin = 20;
  mx = my = 0;
  // 13 + 70 is 83, past the 64 frames of the sheet, so frame 13 is expected instead.
  Options[OPT_FULLSCREEN] = 70;
  Call([] { return OptionButton(1, 20, 30, 13, "Windowed", "Fullscreen", "", "", "", ""); });
  EXPECT_EQ(ImagesOfFrame(13).size(), 1u) << "a sum beyond the sheet shows the base picture";
  Options[OPT_FULLSCREEN] = 0;
  // Here the base itself is past the sheet, so there is no picture to fall back on: the icon is
  // left out but the label is still drawn.
  Call([] { return OptionButton(1, 20, 30, 70, "Windowed", "Fullscreen", "", "", "", ""); });
  EXPECT_TRUE(Of(DrawKind::Image).empty());
  EXPECT_NE(TextDraw("Windowed"), nullptr);
  EXPECT_EQ(Call([] { return OptionButton(100, 20, 30, 13, "Windowed", "", "", "", "", ""); }), 0);
  EXPECT_EQ(Call([] { return OptionButton(-1, 20, 30, 13, "Windowed", "", "", "", "", ""); }), 0);
}

// Binding button at (300, 300) for player 1's up control.
class Binding : public Widgets {
 protected:
  static constexpr int kX = 300, kY = 300;
  void SetUp() override {
    Widgets::SetUp();
    optin = 20;
    OptionScreen = 1;
    // Tests start with the pointer on the button and the panel open, the state in which held input
    // gets bound.
    Hover(true);
  }
  static void Hover(bool on) {
    mx = on ? kX + 10 : 10;
    my = on ? kY + 10 : 10;
  }
  static void Press() {
    // Runs the button for one frame and presses nothing itself; keys and joystick buttons must be
    // held beforehand.
    Call([] { return ControlButton(0, kX, kY); });
  }
  // The one look drawn: icon frame, centre of its label, glow alpha.
  struct Look {
    // The defaults stand for nothing drawn. A glow of -1 therefore differs from 0, which means
    // that the glow image was drawn with alpha 0.
    int frame = -1;
    std::string label;
    float labelX = 0, labelY = 0, glow = -1;
  };
  static Look Drawn() {
    Look l;
    const auto images = Of(DrawKind::Image);
    const auto texts = Of(DrawKind::Text);
    // The button draws its icon first and its glow second. With any other number of images the
    // defaults stay and the caller's comparison fails or shows an empty button.
    if (images.size() == 2) {
      l.frame = images[0].frame;
      l.glow = images[1].alpha;
    }
    if (texts.size() == 1) {
      l.label = texts[0].text;
      // Gets the label's centre back from its top-left corner. This measures in the current font,
      // so call Drawn() right after Press().
      l.labelX = texts[0].x + static_cast<float>(TextWidth(l.label) / 2);
      l.labelY = texts[0].y + static_cast<float>(TextHeight(l.label) / 2);
    }
    return l;
  }
};

TEST_F(Binding, BindsWhatIsHeldWhileHovered) {
  for (const char* name : {"Pad One", "Pad Two"}) headless::AttachJoystick(name, 8);
  ScanJoysticks();
  struct Case {
    const char* name;
    int before;
    std::vector<int> keys;
    int joyButton;  // button of joystick 2 held, -1 none
    int after;
  };
  // Keys are compared by code, so A (65) wins over Z (90), and any bindable key wins over a
  // joystick. In the first F12 row A is held as well and would bind on its own, which shows that
  // F12 blocks the whole frame.
  const Case cases[] = {
      {"a key", 38, {KEY_A}, -1, 65},
      {"two keys: the lowest code", 38, {KEY_Z, KEY_A}, -1, 65},
      {"a key beats a joystick", 38, {KEY_Z}, 4, 90},
      {"joystick 2 button 4", 38, {}, 4, 384},
      {"Backspace unbinds", 38, {KEY_BACKSPACE}, -1, 0},
      {"nothing held keeps it", 38, {}, -1, 38},
      {"F12 vetoes", 38, {KEY_F12, KEY_A}, -1, 38},
      {"F11 vetoes", 38, {KEY_F11}, -1, 38},
      {"Tab never binds", 38, {KEY_TAB}, -1, 38},
      {"code 255 never binds", 38, {255}, -1, 38},
      {"a mouse-button code keeps it", 38, {1}, -1, 38},
      {"a code no look shows is rebound", 260, {KEY_A}, -1, 65},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyV[0] = c.before;
    for (int k : c.keys) headless::PressKey(k);
    // The backend counts joysticks from 0, so 1 is joystick 2. Its button 4 has code 384, 50 above
    // the same button of joystick 1.
    if (c.joyButton >= 0) headless::SetJoyButton(1, c.joyButton, true);
    Press();
    EXPECT_EQ(KeyV[0], c.after);
    // Inputs are let go after each row, or a leftover low key code would win in the next one.
    for (int k : c.keys) headless::ReleaseKey(k);
    if (c.joyButton >= 0) headless::SetJoyButton(1, c.joyButton, false);
  }
}

TEST_F(Binding, LooksFollowTheBindingFromTheNextFrame) {
  for (const char* name : {"Pad One", "Pad Two"}) headless::AttachJoystick(name, 8);
  ScanJoysticks();
  // joystick button 4 on an axis binding: the axis look carries the new name
  KeyV[0] = 301;  // stick 1 Y+
  headless::SetJoyButton(1, 4, true);
  Press();
  EXPECT_EQ(KeyV[0], 384);
  // In the frame of the change, picture and label position still follow the old axis binding while
  // the text already names the new one. The button look with its centred label comes one frame
  // later.
  Look l = Drawn();
  EXPECT_EQ(l.frame, 9);
  EXPECT_EQ(l.label, "4");
  EXPECT_EQ(l.labelX, kX);  // axis labels sit on the corner
  Press();
  l = Drawn();
  EXPECT_EQ(l.frame, 10);
  EXPECT_EQ(l.label, "4");
  EXPECT_EQ(l.labelX, kX + 24);
  EXPECT_EQ(l.labelY, kY + 24);
  headless::SetJoyButton(1, 4, false);

  // an unbound slot bound to "A": its key cap names the key at once
  KeyV[0] = 0;
  headless::PressKey(KEY_A);
  Press();
  headless::ReleaseKey(KEY_A);
  EXPECT_EQ(KeyV[0], KEY_A);
  l = Drawn();
  EXPECT_EQ(l.frame, 3);
  EXPECT_EQ(l.label, "A");

  // Backspace: key look at once, "?!" from then on
  KeyV[0] = 38;
  headless::PressKey(KEY_BACKSPACE);
  Press();
  headless::ReleaseKey(KEY_BACKSPACE);
  EXPECT_EQ(KeyV[0], 0);
  l = Drawn();
  EXPECT_EQ(l.frame, 3);
  EXPECT_EQ(l.label, "?!");
  Press();
  EXPECT_EQ(Drawn().frame, 3);
  EXPECT_EQ(Drawn().label, "?!");
}

TEST_F(Binding, LookTable) {
  struct Case {
    int code;
    int frame;  // -1 nothing drawn
    const char* label;
    bool corner;
  };
  const Case cases[] = {
      {0, 3, "?!", false},   {38, 3, "Up", false},  {254, 3, "Z-", false}, {9, 3, "Tab", false},
      {300, 9, "Y-", true},  {311, 9, "R+", true},  {320, 8, "Up", true},  {328, 8, "Down", true},
      {330, 10, "0", false}, {384, 10, "4", false}, {312, -1, "", false},  {319, -1, "", false},
      {5, -1, "", false},    {255, -1, "", false},  {299, -1, "", false},  {-3, -1, "", false},
  };
  // With the pointer away nothing can be bound, so each code is drawn as it was set.
  Hover(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    KeyV[0] = c.code;
    Press();
    const Look l = Drawn();
    EXPECT_EQ(l.frame, c.frame);
    EXPECT_EQ(l.label, c.label);
    // Codes without a look leave Drawn() at its defaults, frame -1 and an empty label, so there is
    // no position to compare.
    if (c.frame >= 0) {
      EXPECT_EQ(l.labelX, c.corner ? kX : kX + 24);
      EXPECT_EQ(l.labelY, c.corner ? kY : kY + 24);
      EXPECT_EQ(Of(DrawKind::Image)[0].x, kX + 24);  // 48 x 48 with its corner on (x, y)
    }
    EXPECT_EQ(KeyV[0], c.code);
  }
}

TEST_F(Binding, LightsWhenHoveredOpenOrWhenItsInputIsHeld) {
  struct Case {
    const char* name;
    int optinAt;
    bool hover;
    int held;  // key held during the call
    float glow;
    int after;
  };
  // The panel counts as open from optin 0 upwards, and at -12 a hovered button neither binds nor
  // lights. The key already bound lights the button at any position, with or without the pointer
  // on it.
  const Case cases[] = {
      {"hovered while open binds and lights", 20, true, KEY_A, 1, KEY_A},
      {"hovered at 0 counts as open", 0, true, KEY_A, 1, KEY_A},
      {"hovered while sliding: no light, no binding", -12, true, KEY_A, 0, KEY_UP},
      {"another key, pointer away", 20, false, KEY_A, 0, KEY_UP},
      {"bound key held, pointer away", 20, false, KEY_UP, 1, KEY_UP},
      {"bound key held while sliding", -140, true, KEY_UP, 1, KEY_UP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    optin = c.optinAt;
    Hover(c.hover);
    // Set again for each row, since the first two rows rebind the slot to A.
    KeyV[0] = KEY_UP;
    headless::PressKey(c.held);
    Press();
    EXPECT_EQ(Drawn().glow, c.glow);
    EXPECT_EQ(KeyV[0], c.after);
    headless::ReleaseKey(c.held);
  }
}

TEST_F(Binding, ASlotOutsideTheTableDoesNothing) {
  // A is held with the pointer on the button, so a valid slot would be bound here. The last check
  // shows that slot 0 was not written in its place.
  headless::PressKey(KEY_A);
  for (int slot : {-1, 101, 100000}) {
    Call([slot] { return ControlButton(slot, kX, kY); });
    EXPECT_TRUE(Draws().empty());
  }
  EXPECT_EQ(KeyV[0], KEY_UP);
}

}  // namespace
}  // namespace screenstest

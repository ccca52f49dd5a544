// Control codes: keys, joystick axes with their dead zone, hats and buttons,
// the polling order of GetKey, and the pointer boxes.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/settings.h"
#include "fw_fixture.h"
#include "platform/input.h"
#include "platform/joystick.h"

using namespace headless;

namespace {

class ControlsTest : public FrameworkTest {
 protected:
  // Sticks as the start-up scan would leave them, with chosen rest values.
  int AddStick(int buttons, bool hat, float rest = 0) {
    const int port = AttachJoystick("Pad", buttons, hat);
    const int n = ++StickCount;
    StickBut[n] = (1 << buttons) - 1;
    StickX[n] = StickY[n] = StickZ[n] = StickU[n] = StickV[n] = StickR[n] = rest;
    for (char axis : {'X', 'Y', 'Z', 'U', 'V', 'R'}) SetJoyAxis(port, axis, rest);
    StickHat[n] = hat ? 1 : 0;
    StickOn[n] = 1;
    EXPECT_EQ(port, n - 1);
    return port;
  }
};

// key() of stick 1's hat codes: up 320, right 325, down 328, left 323.
void ExpectHatDirections(float hat, int up, int right, int down, int left) {
  EXPECT_EQ(key(320), up) << hat;
  EXPECT_EQ(key(325), right) << hat;
  EXPECT_EQ(key(328), down) << hat;
  EXPECT_EQ(key(323), left) << hat;
}

}  // namespace

TEST_F(ControlsTest, KeyCodesHeldOnlyFromTenTo254) {
  struct Case {
    int held;
    int code;
    int expect;
  } cases[] = {{0, 0, 0},     {KEY_TAB, 9, 0}, {KEY_BACKSPACE, 8, 0}, {255, 255, 0},   {KEY_UP, 38, 1}, {10, 10, 1},
               {254, 254, 1}, {KEY_A, 66, 0},  {KEY_A, -65, 0},       {KEY_A, 256, 0}, {KEY_A, 299, 0}};
  for (const auto& c : cases) {
    if (c.held) PressKey(c.held);
    EXPECT_EQ(key(c.code), c.expect) << c.code;
    if (c.held) ReleaseKey(c.held);
  }
}

TEST_F(ControlsTest, PlayKeyReadsThePlayersSlot) {
  KeyV[10] = 90;
  KeyV[38] = 65;  // player 2, control 18
  KeyV[100] = 40;
  PressKey(KEY_Z);
  PressKey(KEY_A);
  PressKey(KEY_DOWN);
  // clang-format off
  struct Case { int control, player, expect; } cases[] = {
      {10, 1, 1}, {0, 2, 0}, {18, 2, 1}, {0, 6, 1},  // slot 100 is still in the table
      {1, 6, 0},  {10, 0, 0}, {-11, 1, 0}, {0, -100, 0},
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0},
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 0}};
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(PlayKey(c.control, c.player), c.expect) << c.control << "," << c.player;
}

TEST_F(ControlsTest, DeadZoneIsStrictInSinglePrecision) {
  const int port = AddStick(4, true);
  struct Case {
    char axis;
    float reading;
    int code;
    int expect;
  } cases[] = {
      {'Y', -0.3f, 300, 0},  {'Y', -0.31f, 300, 1}, {'Y', 0.3f, 301, 0},  {'Y', 0.31f, 301, 1},
      {'Y', -0.31f, 301, 0}, {'X', -0.31f, 302, 1}, {'X', 0.31f, 303, 1}, {'Z', -0.5f, 304, 1},
      {'Z', 0.5f, 305, 1},   {'U', -0.5f, 306, 1},  {'U', 0.5f, 307, 1},  {'V', -0.5f, 308, 1},
      {'V', 0.5f, 309, 1},   {'R', -0.5f, 310, 1},  {'R', 0.5f, 311, 1},  {'R', 0.5f, 309, 0},
  };
  for (const auto& c : cases) {
    SetJoyAxis(port, c.axis, c.reading);
    EXPECT_EQ(key(c.code), c.expect) << c.axis << " " << c.reading << " code " << c.code;
    SetJoyAxis(port, c.axis, 0);
  }
}

TEST_F(ControlsTest, DeadZoneIsAroundTheRestValue) {
  const int port = AddStick(2, false, 0.5f);
  SetJoyAxis(port, 'X', 0.6f);
  EXPECT_EQ(key(303), 0);
  SetJoyAxis(port, 'X', 0.9f);
  EXPECT_EQ(key(303), 1);
  SetJoyAxis(port, 'X', 0.25f);
  EXPECT_EQ(key(302), 0);
  SetJoyAxis(port, 'X', 0.1f);
  EXPECT_EQ(key(302), 1);
}

TEST_F(ControlsTest, CodesOfNoStickOrNoPartAreNeverHeld) {
  const int port = AddStick(20, true);
  for (int b = 0; b < 20; ++b) SetJoyButton(port, b, true);
  SetJoyAxis(port, 'Y', -1);
  for (int code : {400, 430, 450, 500, 520, 530, 999, 312, 319, 321, 322, 324, 326, 327, 329})
    EXPECT_EQ(key(code), 0) << code;
  EXPECT_EQ(key(349), 1);  // button 19 of stick 1
  EXPECT_EQ(key(330), 1);
  StickOn[1] = 0;
  EXPECT_EQ(key(349), 0);
  EXPECT_EQ(key(300), 0);
}

TEST_F(ControlsTest, HatDirectionsAndDiagonals) {
  const int port = AddStick(1, true);
  struct Case {
    float hat;
    int up, right, down, left;
    int reported;
  } cases[] = {
      {0.0f, 1, 0, 0, 0, 320},   {0.125f, 1, 1, 0, 0, 330}, {0.25f, 0, 1, 0, 0, 325},
      {0.375f, 0, 1, 1, 0, 330}, {0.5f, 0, 0, 1, 0, 328},   {0.625f, 0, 0, 1, 1, 330},
      {0.75f, 0, 0, 0, 1, 323},  {0.875f, 1, 0, 0, 1, 330}, {-1.0f, 0, 0, 0, 0, 330},
  };
  SetJoyButton(port, 0, true);  // what GetKey falls through to
  for (const auto& c : cases) {
    SetJoyHat(port, c.hat);
    ExpectHatDirections(c.hat, c.up, c.right, c.down, c.left);
    EXPECT_EQ(GetKey(), c.reported) << c.hat;
  }
  // A hat pushed at the scan never counts.
  StickHat[1] = 0;
  SetJoyHat(port, 0.0f);
  EXPECT_EQ(key(320), 0);
  EXPECT_EQ(GetKey(), 330);
}

// Every hat bound is strict, and "up" also needs a reading of 0 or more.
TEST_F(ControlsTest, HatBoundsAreStrict) {
  const int port = AddStick(0, true);
  struct Case {
    float hat;
    int up, right, down, left;
  } cases[] = {
      {0.1f, 1, 0, 0, 0}, {0.2f, 0, 1, 0, 0}, {0.3f, 0, 1, 0, 0}, {0.4f, 0, 0, 1, 0},  {0.6f, 0, 0, 1, 0},
      {0.7f, 0, 0, 0, 1}, {0.8f, 0, 0, 0, 1}, {0.9f, 1, 0, 0, 0}, {-0.5f, 0, 0, 0, 0}, {1.5f, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SetJoyHat(port, c.hat);
    ExpectHatDirections(c.hat, c.up, c.right, c.down, c.left);
    EXPECT_EQ(GetKey(), 0) << c.hat;  // only the four exact directions are reported
  }
}

// The hat moves on to the next value of the cycle at every platform query,
// until the returned guard goes.
std::shared_ptr<void> MovingHat(int port, std::vector<float> cycle) {
  auto step = std::make_shared<std::size_t>(0);
  auto running = std::make_shared<bool>(true);
  auto turn = std::make_shared<std::function<void()>>();
  *turn = [port, cycle, step, running, weak = std::weak_ptr<std::function<void()>>(turn)] {
    SetJoyHat(port, cycle[(*step)++ % cycle.size()]);
    if (auto next = weak.lock(); next && *running) AtFrame(FrameCount(), *next);
  };
  AtFrame(FrameCount(), *turn);
  return std::shared_ptr<void>(nullptr, [running, turn](void*) { *running = false; });
}

// Each hat comparison asks the device again. key: 0.5 passes "above 0.1"
// and 0.0 passes "below 0.4", so only fresh readings can see right held;
// at least one of two calls in a row starts on 0.5.
TEST_F(ControlsTest, KeyReadsTheHatAfreshForEachComparison) {
  const int port = AddStick(0, true);
  const auto guard = MovingHat(port, {0.5f, 0.0f});
  const int first = key(325), second = key(325);
  EXPECT_GE(first + second, 1);
}

// GetKey, cycling right, down, left: with fresh readings only the 0.25 test
// can match (each later test reads the value after the one it looks for), and
// calls shifted by one more query each cannot all hit; a single reading would
// always give a hat code.
TEST_F(ControlsTest, GetKeyReadsTheHatAfreshForEachTest) {
  const int port = AddStick(0, true);
  const auto guard = MovingHat(port, {0.25f, 0.5f, 0.75f});
  std::vector<int> results;
  for (int shift = 0; shift < 3; ++shift) {
    for (int q = 0; q < shift; ++q) JoyHat(port);
    results.push_back(GetKey());
  }
  for (int r : results) EXPECT_TRUE(r == 0 || r == 325) << r;
  EXPECT_NE(std::count(results.begin(), results.end(), 0), 0);
}

TEST_F(ControlsTest, GetKeyPriorities) {
  const int p1 = AddStick(3, true);
  const int p2 = AddStick(3, true);
  struct Step {
    void (*setup)(int, int);
    int expect;
    const char* what;
  } steps[] = {
      {[](int, int) {}, 0, "nothing held"},
      {[](int, int) { PressMouse(1); }, 0, "mouse buttons have no code"},
      {[](int, int) {
         PressKey(KEY_Z);
         PressKey(KEY_A);
       },
       65, "lowest key wins"},
      {[](int, int) { PressKey(KEY_F12); }, 0, "F12 vetoes"},
      // clang-format off
      {[](int, int) { ReleaseKey(KEY_F12); PressKey(KEY_F11); }, 0, "F11 vetoes"},
      {[](int, int) { ReleaseKey(KEY_F11); PressKey(KEY_BACKSPACE); }, 8, "backspace is reported"},
      {[](int a, int) { ReleaseKey(KEY_BACKSPACE); ReleaseKey(KEY_A); SetJoyButton(a, 0, true); }, 90,
       "any key beats a stick"},
      // clang-format on
      {[](int, int) { ReleaseKey(KEY_Z); }, 330, "button of stick 1"},
      {[](int a, int) { SetJoyHat(a, 0.5f); }, 328, "hat beats buttons"},
      {[](int a, int) { SetJoyAxis(a, 'R', 0.9f); }, 311, "axis beats hat"},
      {[](int a, int) { SetJoyAxis(a, 'Y', -0.9f); }, 300, "axes in sub-code order"},
      {[](int, int b) { SetJoyAxis(b, 'X', 0.9f); }, 300, "lower stick wins"},
      {[](int, int) { StickOn[1] = 0; }, 353, "disabled stick skipped"},
  };
  for (const auto& s : steps) {
    s.setup(p1, p2);
    EXPECT_EQ(GetKey(), s.expect) << s.what;
  }
}

TEST_F(ControlsTest, GetKeyButtonsFollowTheMaskAndStopAtEighteen) {
  const int port = AddStick(20, false);
  StickBut[1] = 5;  // buttons 0 and 2 only
  SetJoyButton(port, 1, true);
  EXPECT_EQ(GetKey(), 0);
  SetJoyButton(port, 2, true);
  EXPECT_EQ(GetKey(), 332);
  SetJoyButton(port, 1, false);
  SetJoyButton(port, 2, false);
  StickBut[1] = (1 << 20) - 1;
  SetJoyButton(port, 19, true);
  EXPECT_EQ(GetKey(), 0);  // button 19 is never reported
  EXPECT_EQ(key(349), 1);
  SetJoyButton(port, 18, true);
  EXPECT_EQ(GetKey(), 348);
}

TEST_F(ControlsTest, GetKeyIgnoresSticksBeyondTheTables) {
  AddStick(1, false);
  StickCount = 9;  // never more than four are read
  EXPECT_EQ(GetKey(), 0);
  StickCount = -3;
  EXPECT_EQ(GetKey(), 0);
}

TEST_F(ControlsTest, MouseinIsStrictlyInside) {
  struct Case {
    int px, py, expect;
  } cases[] = {{100, 110, 0}, {101, 101, 1}, {149, 119, 1}, {150, 110, 0}, {120, 120, 0}, {120, 100, 0}};
  for (const auto& c : cases) {
    mx = c.px;
    my = c.py;
    wx = c.px;
    wy = c.py;
    EXPECT_EQ(Mousein(100, 100, 50, 20), c.expect) << c.px << "," << c.py;
    EXPECT_EQ(MouseWasin(100, 100, 50, 20), c.expect) << c.px << "," << c.py;
  }
  mx = my = 5;
  EXPECT_EQ(Mousein(0, 0, 0, 10), 0);
  EXPECT_EQ(Mousein(10, 10, -20, -20), 0);
  wx = wy = 500;
  EXPECT_EQ(MouseWasin(0, 0, 10, 10), 0);  // the previous sample, not this one
  EXPECT_EQ(Mousein(0, 0, 10, 10), 1);
  mx = my = std::numeric_limits<int>::max() - 1;
  EXPECT_EQ(Mousein(std::numeric_limits<int>::max() - 5, std::numeric_limits<int>::max() - 5, 100, 100), 1);
}

// Joysticks read through virtual SDL devices.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/joystick.h"

namespace {

// Drives SDL virtual joysticks from one side and reads them back through the platform layer's Joy
// functions from the other. The suite attaches two devices, one with a hat and six axes and one
// with neither, then looks up the port the layer gave each. The tests move controls through the
// SDL handle and read them by port, so a Pad carries both. Attaching has to come before the first
// JoyCount call, since the layer's list of sticks does not grow afterwards.
struct Pad {
  int port = -1;
  SDL_Joystick* joy = nullptr;  // our own handle, to move its controls
};

// Attached before the layer's first look, which happens only once.
class Joysticks : public ::testing::Test {
 protected:
  static Pad pad, hatless;

  // A failed attach or open leaves joy null, which the caller has to check. The port stays -1
  // here, because SDL's device index need not be the layer's port number.
  static Pad Attach(const char* name, int axes, int buttons, int hats) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = static_cast<Uint16>(axes);
    d.nbuttons = static_cast<Uint16>(buttons);
    d.nhats = static_cast<Uint16>(hats);
    d.name = name;
    Pad p;
    int index = SDL_JoystickAttachVirtualEx(&d);
    if (index >= 0) p.joy = SDL_JoystickOpen(index);
    return p;
  }

  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    pad = Attach("Test Pad", 6, 5, 1);
    hatless = Attach("Hatless Stick", 2, 2, 0);
    ASSERT_NE(pad.joy, nullptr) << SDL_GetError();
    ASSERT_NE(hatless.joy, nullptr) << SDL_GetError();
    // Ports are found by name, so other joysticks on the machine do no harm. A pad that is not
    // found keeps port -1, and SetUp then fails its tests.
    for (int i = 0; i < JoyCount(); ++i) {
      if (JoyName(i) == "Test Pad") pad.port = i;
      if (JoyName(i) == "Hatless Stick") hatless.port = i;
    }
  }

  void SetUp() override {
    ASSERT_GE(pad.port, 0);
    ASSERT_GE(hatless.port, 0);
  }
};
Pad Joysticks::pad, Joysticks::hatless;

TEST_F(Joysticks, EachAxisReadsItsOwnSdlAxisScaled) {
  float (*const read[6])(int) = {JoyX, JoyY, JoyZ, JoyR, JoyU, JoyV};
  struct Case {
    Sint16 raw;
    float value;
  } cases[] = {{0, 0.0f}, {32767, 1.0f}, {-32768, -1.0f}, {16384, 16384 / 32767.0f}, {-8192, -0.25f}};
  for (const Case& c : cases) {
    for (int axis = 0; axis < 6; ++axis) {
      // Clearing the other axes first means that a reader wired to the wrong axis shows a value
      // where 0 is expected.
      for (int a = 0; a < 6; ++a) SDL_JoystickSetVirtualAxis(pad.joy, a, 0);
      SDL_JoystickSetVirtualAxis(pad.joy, axis, c.raw);
      for (int a = 0; a < 6; ++a) {
        EXPECT_FLOAT_EQ(read[a](pad.port), a == axis ? c.value : 0.0f)
            << "SDL axis " << axis << " = " << c.raw << ", read axis " << a;
      }
    }
  }
  for (int a = 0; a < 6; ++a) SDL_JoystickSetVirtualAxis(pad.joy, a, 0);
}

// One step clockwise adds 0.125, so right, two steps from up, reads 0.25. These fractions are
// exact in a float, which is why plain equality works. Centred needs -1 because 0 already means
// up.
TEST_F(Joysticks, HatReadsEighthsClockwiseFromUp) {
  struct Case {
    Uint8 hat;
    float value;
  } cases[] = {
      {SDL_HAT_UP, 0.0f},          {SDL_HAT_RIGHTUP, 0.125f}, {SDL_HAT_RIGHT, 0.25f},
      {SDL_HAT_RIGHTDOWN, 0.375f}, {SDL_HAT_DOWN, 0.5f},      {SDL_HAT_LEFTDOWN, 0.625f},
      {SDL_HAT_LEFT, 0.75f},       {SDL_HAT_LEFTUP, 0.875f},  {SDL_HAT_CENTERED, -1.0f},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualHat(pad.joy, 0, c.hat);
    EXPECT_EQ(JoyHat(pad.port), c.value) << "hat bits " << int(c.hat);
  }
  // a stick without a hat reads 0, never "centred"
  EXPECT_EQ(JoyHat(hatless.port), 0.0f);
}

TEST_F(Joysticks, ButtonsAndTheirMask) {
  // One bit per button, from bit 0: five buttons give 0x1F and two give 0x3.
  EXPECT_EQ(JoyButtonCaps(pad.port), 0x1F);
  EXPECT_EQ(JoyButtonCaps(hatless.port), 0x3);
  for (int held = 0; held < 5; ++held) {
    for (int b = 0; b < 5; ++b) SDL_JoystickSetVirtualButton(pad.joy, b, b == held);
    for (int b = 0; b < 5; ++b) EXPECT_EQ(JoyDown(b, pad.port), b == held) << held << " " << b;
  }
  // The last pass above leaves button 4 held, so it is let go here.
  SDL_JoystickSetVirtualButton(pad.joy, 4, 0);
  EXPECT_FALSE(JoyDown(5, pad.port));
  EXPECT_FALSE(JoyDown(-1, pad.port));
}

TEST_F(Joysticks, AbsentPortsReadAsNothing) {
  // JoyCount() is the first number past the last port. The hat of an absent port reads -1, unlike
  // the 0 of a present stick that has no hat.
  for (int port : {-1, JoyCount(), 1000}) {
    EXPECT_EQ(JoyName(port), "");
    EXPECT_EQ(JoyButtonCaps(port), 0);
    EXPECT_FALSE(JoyDown(0, port));
    EXPECT_EQ(JoyX(port), 0.0f);
    EXPECT_EQ(JoyV(port), 0.0f);
    EXPECT_EQ(JoyHat(port), -1.0f);
  }
  EXPECT_EQ(JoyZ(hatless.port), 0.0f) << "the stick has two axes only";
}

TEST_F(Joysticks, SticksAttachedLaterAreNotSeen) {
  int count = JoyCount();
  Pad late = Attach("Late Pad", 2, 1, 0);
  // SDL itself has opened the late stick, so its absence below comes from the layer's fixed list.
  ASSERT_NE(late.joy, nullptr);
  EXPECT_EQ(JoyCount(), count);
  for (int i = 0; i < JoyCount(); ++i) EXPECT_NE(JoyName(i), "Late Pad");
}

}  // namespace

// Keyboard, mouse and the close request, through X events injected with
// xdotool into a window of our own (no window manager: focus follows the
// pointer, and X auto-repeats held keys).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/app.h"
#include "platform/input.h"
#include "sdl_events.h"
#include "xdo.h"

namespace {

// Injects keys, clicks and pointer moves with xdotool, or pushes SDL events directly, and checks
// what the platform input functions report. One window at a fixed screen place serves the whole
// suite, so a screen position less this offset is what MouseX and MouseY give. X acts
// asynchronously, so the tests wait for a state to appear and add up counts over several polls. A
// key or button left down would carry over into later tests, so each hold is ended with its own
// release.
constexpr int kWinX = 100, kWinY = 100;

// Keeps every press of the key seen while waiting.
int HitsWithin(int key, int ms) {
  // KeyHit clears its count as it answers, so presses seen by separate polls have to be added up.
  int hits = 0;
  Uint64 start = SDL_GetTicks64();
  while (SDL_GetTicks64() - start < static_cast<Uint64>(ms)) {
    hits += KeyHit(key);
    SDL_Delay(5);
  }
  return hits;
}

// The pointer is parked over the window during suite setup, because without a window manager the
// keyboard focus follows it. Screen position 260,220 is 160,120 in the window, its middle.
class RealInput : public ::testing::Test {
 protected:
  static SDL_Window* window;

  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_StartTextInput();
    window = SDL_CreateWindow("realinput", kWinX, kWinY, 320, 240, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Delay(200);
    PollSystem();
    ASSERT_TRUE(Xdo("mousemove " + std::to_string(kWinX + 160) + " " + std::to_string(kWinY + 120)));
    ASSERT_TRUE(WaitFor([] { return MouseX() == 160 && MouseY() == 120; }))
        << "pointer seen at " << MouseX() << "," << MouseY();
  }

  // Counts, typed characters and a pending close request outlive a test, so they are dropped here.
  // AppTerminate clears the request by reporting it.
  void SetUp() override {
    FlushKeys();
    FlushMouse();
    AppTerminate();
  }
};
SDL_Window* RealInput::window = nullptr;

// Left and right Shift, Control have their own numbers, while the keypad's Enter shares 13 with
// Return.
TEST_F(RealInput, KeysArriveAsVirtualKeyNumbers) {
  struct Case {
    const char* xkey;
    int vk;
  } cases[] = {
      {"a", 65},      {"z", 90},      {"0", 48},        {"7", 55},        {"F1", 112},        {"F4", 115},
      {"F11", 122},   {"F12", 123},   {"Shift_L", 160}, {"Shift_R", 161}, {"Control_L", 162}, {"Control_R", 163},
      {"Alt_L", 164}, {"Escape", 27}, {"Return", 13},   {"Tab", 9},       {"BackSpace", 8},   {"space", 32},
      {"Left", 37},   {"Up", 38},     {"Right", 39},    {"Down", 40},     {"Home", 36},       {"End", 35},
      {"Prior", 33},  {"Next", 34},   {"Insert", 45},   {"Delete", 46},   {"KP_Enter", 13},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Xdo(std::string("key ") + c.xkey));
    EXPECT_TRUE(WaitFor([&] { return KeyHit(c.vk) == 1; })) << c.xkey;
    // Waiting for the release keeps one key's state from running into the next case.
    EXPECT_TRUE(WaitFor([&] { return !KeyDown(c.vk); })) << c.xkey << " stays down";
  }
}

TEST_F(RealInput, HeldKeyCountsOnceThoughXRepeatsIt) {
  ASSERT_TRUE(Xdo("keydown x"));
  EXPECT_TRUE(WaitFor([] { return KeyDown(88); }));
  // Held until X has repeated it twice: repeats arrive, but they are no presses.
  int hits = 0, typed = 0;
  // Text repeats along with the key, so the typed x's show how far X has got: more than two means
  // the press and at least two repeats. Hits are gathered in the same loop, since a repeat wrongly
  // counted as a press could turn up in any poll.
  WaitFor([&] {
    hits += KeyHit(88);
    while (int c = GetChar()) typed += c == 'x';
    return typed > 2;
  });
  // A little longer, to catch a hit that comes just after the last character.
  hits += HitsWithin(88, 100);
  EXPECT_TRUE(KeyDown(88));
  ASSERT_TRUE(Xdo("keyup x"));
  EXPECT_TRUE(WaitFor([] { return !KeyDown(88); }));
  EXPECT_EQ(hits, 1);
  EXPECT_GT(typed, 1) << "X did not repeat the key, so the test proves nothing";
}

// Tests the forgetting on its own, without closing a display. Escape stays physically down
// throughout, so its repeats keep arriving and must not count as a press until a release has come
// between.
TEST_F(RealInput, ClosingTheDisplayForgetsHeldKeysUntilPressedAnew) {
  ASSERT_TRUE(Xdo("keydown Escape"));
  ASSERT_TRUE(WaitFor([] { return KeyDown(27); }));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Left in the queue on purpose: forgetting input must not throw the close request away.
  SDL_PushEvent(&quit);
  sdl_ForgetInput();
  EXPECT_FALSE(KeyDown(27));
  EXPECT_EQ(KeyHit(27), 0);
  // Repeats of the key still held do not bring it back.
  EXPECT_EQ(HitsWithin(27, 900), 0);
  EXPECT_FALSE(KeyDown(27));
  EXPECT_TRUE(AppTerminate()) << "the close request survives";
  ASSERT_TRUE(Xdo("keyup Escape"));
  ASSERT_TRUE(Xdo("key Escape"));
  EXPECT_TRUE(WaitFor([] { return KeyHit(27) == 1; }));
}

TEST_F(RealInput, TypedTextReachesGetCharAsLatin1) {
  ASSERT_TRUE(Xdo("type --delay 20 'Hi, Vorrel!'"));
  ASSERT_TRUE(Xdo("key BackSpace Return Tab Escape"));
  // Xvfb's keymap has no accented letters, so that text comes as SDL's event.
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA9\xE2\x82\xACz", sizeof text.text.text);  // é € z
  // The two bytes of é become the one code 0xE9. The euro sign has no place in Latin-1 and is
  // dropped, while the z behind it still comes through.
  std::vector<int> want = {'H', 'i', ',', ' ', 'V', 'o', 'r', 'r', 'e', 'l', '!', 8, 13, 9, 27, 0xE9, 'z'};
  std::vector<int> got;
  bool pushed = false;
  WaitFor([&] {
    while (int c = GetChar()) got.push_back(c);
    // The typed line has 11 characters and the four control keys make 15, so the pushed text goes
    // in after them and the order is fixed. A push that fails is tried again on the next poll.
    if (!pushed && got.size() >= 15) pushed = SDL_PushEvent(&text) == 1;
    return got.size() >= want.size();
  });
  // The wait above stops at the expected length, so this pause gives surplus characters time to
  // show up.
  SDL_Delay(100);
  while (int c = GetChar()) got.push_back(c);
  EXPECT_EQ(got, want);
}

TEST_F(RealInput, FlushKeysForgetsEverything) {
  ASSERT_TRUE(Xdo("keydown q"));
  ASSERT_TRUE(WaitFor([] { return KeyDown(81); }));
  // One call clears the held state, the press count and the waiting characters, though q is still
  // down.
  FlushKeys();
  EXPECT_FALSE(KeyDown(81));
  EXPECT_EQ(KeyHit(81), 0);
  EXPECT_EQ(GetChar(), 0);
  ASSERT_TRUE(Xdo("keyup q"));
}

TEST_F(RealInput, MouseButtonsAndPointer) {
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(kWinX + 50) + " " + std::to_string(kWinY + 30)));
  EXPECT_TRUE(WaitFor([] { return MouseX() == 50 && MouseY() == 30; }));
  ASSERT_TRUE(Xdo("click 1"));
  EXPECT_TRUE(WaitFor([] { return MouseHit(1) == 1; }));
  EXPECT_EQ(MouseHit(1), 0) << "asking clears the count";
  EXPECT_TRUE(WaitFor([] { return !MouseDown(1); }));

  // X numbers the right button 3 and the middle one 2.
  ASSERT_TRUE(Xdo("mousedown 3"));
  // The layer swaps X's two numbers: X's 3 reads as button 2, and X's 2 as button 3.
  EXPECT_TRUE(WaitFor([] { return MouseDown(2); }));
  EXPECT_FALSE(MouseDown(3));
  ASSERT_TRUE(Xdo("mouseup 3"));
  EXPECT_TRUE(WaitFor([] { return !MouseDown(2); }));
  EXPECT_EQ(MouseHit(2), 1);
  ASSERT_TRUE(Xdo("click 2 click 2"));
  int middle = 0;
  // The two clicks may fall in different polls, and asking clears the count, so the sum is kept
  // outside the lambda.
  EXPECT_TRUE(WaitFor([&] { return (middle += MouseHit(3)) == 2; }));
  EXPECT_EQ(MouseHit(1) + MouseHit(2), 0);
  EXPECT_FALSE(MouseDown(0));
  EXPECT_EQ(MouseHit(4), 0);

  ASSERT_TRUE(Xdo("mousedown 1"));
  EXPECT_TRUE(WaitFor([] { return MouseDown(1); }));
  sdl_ForgetInput();
  EXPECT_FALSE(MouseDown(1));
  EXPECT_EQ(MouseHit(1), 0);
  ASSERT_TRUE(Xdo("mouseup 1"));
  // Back to the middle, where suite setup put the pointer.
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(kWinX + 160) + " " + std::to_string(kWinY + 120)));
}

TEST_F(RealInput, CloseRequestIsReportedOnceAndCleared) {
  EXPECT_FALSE(AppTerminate());
  // The window's close button and the Quit command come as one request.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Both events set the same request, so one answer uses up the pair.
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate());
}

TEST_F(RealInput, TapShorterThanAFrameStillReadsAsHeld) {
  // Press and release arrive together, as a touchpad tap or a slow frame has them.
  SDL_Event e[4]{};
  e[0].type = SDL_KEYDOWN;
  e[0].key.keysym.scancode = SDL_SCANCODE_A;
  e[0].key.keysym.sym = SDLK_a;
  e[0].key.windowID = SDL_GetWindowID(window);
  e[1] = e[0];
  e[1].type = SDL_KEYUP;
  e[2].type = SDL_MOUSEBUTTONDOWN;
  e[2].button.button = SDL_BUTTON_LEFT;
  e[2].button.x = 160;
  e[2].button.y = 120;
  e[3] = e[2];
  e[3].type = SDL_MOUSEBUTTONUP;
  for (SDL_Event& ev : e) ASSERT_EQ(SDL_PushEvent(&ev), 1);
  // One poll takes in the press and the release together. The key and button must still read as
  // down afterwards, or a caller that looks once a frame would miss the tap.
  PollSystem();
  EXPECT_TRUE(KeyDown(65));
  EXPECT_TRUE(MouseDown(1));
  EXPECT_EQ(KeyHit(65), 1);
  EXPECT_EQ(MouseHit(1), 1);
  // The hold is short-lived: by now the release has to show.
  SDL_Delay(100);
  EXPECT_FALSE(KeyDown(65));
  EXPECT_FALSE(MouseDown(1));
}

TEST_F(RealInput, OutOfRangeKeysAreNeverHeld) {
  // 0 is refused as well as negative numbers, and 256 is the first that does not fit in a byte.
  for (int key : {-1, 0, 256, 100000}) {
    EXPECT_FALSE(KeyDown(key));
    EXPECT_EQ(KeyHit(key), 0);
  }
}

}  // namespace

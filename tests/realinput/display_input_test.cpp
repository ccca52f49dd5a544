// Input across the real display: the pointer placed by MoveMouse, and what a
// display change forgets (held keys and their presses) and keeps (the close
// request).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/input.h"
#include "sdl_window.h"
#include "xdo.h"

namespace {

// Puts input through a real window and compares what the platform layer answers with what X itself
// reports through xdotool. SDL stays up for the whole suite, while SetUp opens a 320x240 display
// for each test and TearDown closes it. X works in screen positions and the layer in window
// positions, so the tests add the window's origin to convert, and must read that origin again
// after a display change.
bool PointerOnScreen(int& x, int& y) {
  FILE* p = popen("xdotool getmouselocation --shell", "r");
  if (!p) return false;
  char line[128];
  bool gx = false, gy = false;
  while (std::fgets(line, sizeof line, p)) {
    if (std::sscanf(line, "X=%d", &x) == 1) gx = true;
    if (std::sscanf(line, "Y=%d", &y) == 1) gy = true;
  }
  pclose(p);
  return gx && gy;
}

void WindowPlace(int& x, int& y) {
  x = y = 0;
  if (SDL_Window* w = sdl_Window()) SDL_GetWindowPosition(w, &x, &y);
}

class DisplayInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_StartTextInput();
  }
  // The pause lets the new window's first events arrive before they are polled and dropped.
  // AppTerminate is called for its side effect: asking clears a close request left by an earlier
  // test.
  void SetUp() override {
    ASSERT_TRUE(Graphics(320, 240));
    SDL_Delay(200);
    PollSystem();
    FlushKeys();
    AppTerminate();
  }
  void TearDown() override { EndGraphics(); }
};

TEST_F(DisplayInput, MoveMousePlacesThePointerInTheWindow) {
  MoveMouse(40, 50);
  EXPECT_EQ(MouseX(), 40);
  EXPECT_EQ(MouseY(), 50);
  int wx, wy, px = -1, py = -1;
  WindowPlace(wx, wy);
  // A window at 100,100 would need the pointer at 140,150 on the screen. The pointer moves
  // asynchronously, hence the repeated asking.
  EXPECT_TRUE(WaitFor([&] { return PointerOnScreen(px, py) && px == wx + 40 && py == wy + 50; }))
      << "pointer at " << px << "," << py << ", window at " << wx << "," << wy;
  // What X reports back agrees with where we put it.
  SDL_Delay(100);
  EXPECT_EQ(MouseX(), 40);
  EXPECT_EQ(MouseY(), 50);
}

TEST_F(DisplayInput, DisplayChangeForgetsHeldKeysAndButtonsButKeepsTheCloseRequest) {
  int wx, wy;
  WindowPlace(wx, wy);
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(wx + 100) + " " + std::to_string(wy + 100)));
  ASSERT_TRUE(Xdo("keydown Escape mousedown 1"));
  ASSERT_TRUE(WaitFor([] { return KeyDown(27) && MouseDown(1); }));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before the display closes and not polled, so the request has to outlive EndGraphics and
  // the new Graphics call.
  SDL_PushEvent(&quit);

  EndGraphics();
  ASSERT_TRUE(Graphics(320, 240));
  WindowPlace(wx, wy);
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(wx + 100) + " " + std::to_string(wy + 100)));
  EXPECT_FALSE(KeyDown(27));
  int hits = 0, clicks = 0;
  Uint64 start = SDL_GetTicks64();
  while (SDL_GetTicks64() - start < 900) {  // X keeps repeating the held key
    hits += KeyHit(27);
    clicks += MouseHit(1);
    EXPECT_FALSE(MouseDown(1));
    SDL_Delay(5);
  }
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(KeyDown(27));
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate());
  // Escape and the button are let go first, so that what follows is a fresh press and not more of
  // the old hold.
  ASSERT_TRUE(Xdo("keyup Escape mouseup 1"));
  ASSERT_TRUE(Xdo("key Escape click 1"));
  EXPECT_TRUE(WaitFor([] { return KeyHit(27) == 1; })) << "a new press counts again";
  EXPECT_TRUE(WaitFor([] { return MouseHit(1) == 1; })) << "a new click counts again";
}

}  // namespace

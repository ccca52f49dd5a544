// Pause menu: the frozen game frame behind "Continue" and "Quit", two click
// boxes; Esc continues.
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/tables.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "screens/screens.h"

namespace {

// Held keys are only seen when events are processed; reading the clock lets
// the test backend's clock move on while we poll.
void WaitEscReleased() {
  while (KeyDown(KEY_ESCAPE)) MilliSecs();
}

struct Snapshot {
  int image = 0;
  Snapshot() {
    if (MyScrw > 0 && MyScrh > 0) {
      image = CreateImage(MyScrw, MyScrh, 1, DYNAMICIMAGE);
      if (image) {
        GrabImage(image, 0, 0, 0);
        MidHandleImage(image);
      }
    }
  }
  ~Snapshot() {
    if (image) FreeImage(image);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
};

struct Item {
  const char* label;
  int result;
};
const Item kItems[2] = {{"Continue", 1}, {"Quit", 99}};

}  // namespace

int PauseMe() {
  WaitEscReleased();
  Snapshot backdrop;
  // a button already down (a drag in the game) must be let go before it counts
  bool wasDown = MouseDown(1);
  int result = 0;

  while (result == 0) {
    CLS3d(1);
    ResetDraw();
    if (backdrop.image) {
      SetCol(110, 110, 110, 1);
      SetSize(static_cast<float>(VScrw) / MyScrw, static_cast<float>(VScrh) / MyScrh);
      DrawImage(backdrop.image, VScrw / 2.0f, VScrh / 2.0f, 0);
      SetSize(1, 1);
    }
    SetImageFont(Font[7]);
    SetCol(255, 255, 255, 1);
    Text(VScrw / 2, VScrh / 2 - 120, "Paused", 1, 1);

    bool down = MouseDown(1);
    bool click = down && !wasDown && optin <= -300;
    wasDown = down;
    for (int i = 0; i < 2; ++i) {
      int x = VScrw / 2 - 150, y = VScrh / 2 - 30 + i * 90;
      bool over = Mousein(x, y, 300, 60) == 1;
      SetCol(over ? 90 : 30, over ? 90 : 30, over ? 160 : 60, 0.8f);
      DrawRect(static_cast<float>(x), static_cast<float>(y), 300, 60);
      SetCol(255, 255, 255, 1);
      Text(x + 150, y + 30, kItems[i].label, 1, 1);
      if (over && click) result = kItems[i].result;
    }
    if (KeyDown(KEY_ESCAPE)) result = 1;
    fps(UseFPS, 1, 1);
  }

  SeedRnd(MilliSecs());
  WaitEscReleased();
  return result;
}

// Pause menu: "Continue" and "Quit" over a breathing, spinning snapshot of the
// game and 180 scattered copies of the title. Keys and controls only.
#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "screens/screens.h"

namespace {

// The scatter is reseeded with this every frame, so it stands still.
constexpr int kScatterSeed = 37171650;

void WaitEscReleased() {
  SleepWhile([] { return KeyDown(KEY_ESCAPE); });
}

// The game frame as drawn so far, at the display's pixel size. Images outlive
// a re-opened display, so an "Apply" made during the pause keeps it valid.
struct Snapshot {
  int image = 0;
  Snapshot() {
    if (MyScrw > 0 && MyScrh > 0) image = CreateImage(MyScrw, MyScrh, 1, DYNAMICIMAGE);
    if (image) {
      GrabImage(image, 0, 0, 0);
      MidHandleImage(image);
    }
  }
  ~Snapshot() {
    if (image) FreeImage(image);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
};

// Control of any of the four players, bound or not.
bool AnyPlayer(int control) {
  for (int p = 1; p <= 4; ++p)
    if (PlayKey(control, p) == 1) return true;
  return false;
}

// Copies of the game's title string (the window's title).
void Scatter(int from, int to, float spin) {
  for (int n = from; n <= to; ++n) {
    SetRot(spin + 2.0f * static_cast<float>(n));
    const int blue = 50 * Rand(1, 5);
    const int green = 50 * Rand(1, 5);
    const int red = 50 * Rand(1, 5);
    const int y = Rand(0, VScrh);
    const int x = Rand(0, VScrw);
    SetCol(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 0.4f);
    Text(x, y, AppTitle, ALIGN_CENTRE, ALIGN_CENTRE);
  }
}

struct Menu {
  float spin = 0;
  float zoom = 0;
  int selection = 0;
  bool latch = true;
  int result = 0;

  void Frame(const Snapshot& backdrop) {
    CLS3d(1);
    ResetDraw();
    Blend(ALPHABLEND);
    zoom += 0.4f;
    const float sx = static_cast<float>(1.5 + 0.5 * Sin(zoom));
    const float sy = static_cast<float>(1.5 + 0.5 * Sin(1.3 * zoom));
    SetSize(sx, sy);
    spin += 0.1f;
    SetRot(spin);
    SetImageFont(Font[7]);
    SetCol(255, 255, 255, 1);
    if (backdrop.image) DrawImage(backdrop.image, static_cast<float>(VScrw / 2), static_cast<float>(VScrh / 2), 0);

    SeedRnd(kScatterSeed);
    Scatter(1, 140, spin);

    SetRot(0);
    SetSize(1, 1);
    SetCol(0, 0, 0, 0.5f);
    DrawRect(0.1f * static_cast<float>(VScrw), 0.375f * static_cast<float>(VScrh), static_cast<float>(VScrw / 6),
             static_cast<float>(VScrh / 4));

    const bool up = AnyPlayer(CONTROL_UP) || KeyDown(KEY_UP);
    const bool down = AnyPlayer(CONTROL_DOWN) || KeyDown(KEY_DOWN);
    const bool pick = AnyPlayer(CONTROL_BUTTON1) || AnyPlayer(CONTROL_BUTTON2) || KeyDown(KEY_SPACE);
    if (up && !latch) {
      --selection;
      latch = true;
    }
    if (down && !latch) {
      ++selection;
      latch = true;
    }
    if (!pick && !down && !up) latch = false;

    Items(pick);

    SetSize(sx, sy);
    Scatter(141, 180, spin);

    fps(UseFPS, 1, 1);

    if (KeyDown(KEY_ESCAPE)) result = selection == 1 ? 99 : 1;
  }

  void Items(bool pick) {
    const int y0 = static_cast<int>(0.375 * VScrh);
    const double x0 = 0.1 * VScrw;
    SetImageFont(Font[7]);
    SetSize(1, 1);
    SetRot(0);
    if (selection < 0) selection = 1;
    static const char* const kLabels[2] = {"Continue", "Quit"};
    for (int i = 0; i < 2; ++i) {
      int indent = 0;
      if (selection == i) {
        SetCol(255, 255, 0, 1);
        indent = 20;
        if (pick && !latch) {
          latch = true;
          result = i == 0 ? 1 : 99;
        }
      } else {
        SetCol(255, 255, 255, 1);
      }
      Text(static_cast<int>(x0 + indent + 10), y0 + 60 * (i + 1), kLabels[i], ALIGN_START, ALIGN_START);
    }
    if (selection > 1) selection = 0;
  }
};

}  // namespace

int PauseMe() {
  WaitEscReleased();
  int result = 0;
  {
    Snapshot backdrop;
    Menu menu;
    while (menu.result == 0) menu.Frame(backdrop);
    result = menu.result;
    SeedRnd(MilliSecs());
    WaitEscReleased();
  }
  return result;
}

// Options overlay: a translucent panel titled "Options" that slides in and out
// with Tab.
#include "framework/framework.h"
#include "framework/tables.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "screens/screens.h"

ScreensState screensState;

void ResetScreensState() { screensState = {}; }

int Option() {
  mh1 = MouseHit(1);
  mh2 = MouseHit(2);
  if (OptionScreen == 1 && optin < 0) optin += 32;
  if (OptionScreen == 0 && optin > -300) optin -= 32;
  if (optin <= -300) return 0;

  ResetDraw();
  Blend(1);
  SetCol(0, 0, 0, 0.75f);
  DrawRect(0, static_cast<float>(optin - 20), static_cast<float>(VScrw), 300);
  // the widgets are budgeted afresh on top of the screen beneath
  DrawCount[1] = 0;
  DrawCount[2] = 0;
  SetImageFont(Font[1]);
  SetCol(255, 255, 255, 1);
  Text(VScrw / 2, optin + 20, "Options", 1, 0);
  return 0;
}

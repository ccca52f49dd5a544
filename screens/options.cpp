// Options overlay: a panel that drops from the top edge over whatever screen
// runs (Tab), with the graphics column, the control blocks and the audio
// column. It captures nothing; the screen beneath keeps running.
#include <algorithm>

#include "framework/assets.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/text.h"
#include "screens/screens.h"

// Runs the overlay one frame per Option call, which moves the panel and then draws it and handles
// its input in the same pass. The shared height optin ties the parts together: it shifts the whole
// panel, and at -300 nothing is drawn. Choices go straight into the settings through the
// framework's calls, but a new display size waits for Apply, which saves first and then opens the
// display through screensHooks.
ScreensState screensState;
ScreensHooks screensHooks;

// Leaves screensHooks alone, so the wiring outlives a reset.
void ResetScreensState() { screensState = {}; }

namespace {

// Marks the time applyDisplay runs and clears the mark on every way out, an exception included. It
// clears rather than restores, so scopes must not nest; ApplyButton tests the flag before opening
// one.
struct ApplyingScope {
  ApplyingScope() { screensState.applying = true; }
  ~ApplyingScope() { screensState.applying = false; }
  ApplyingScope(const ApplyingScope&) = delete;
  ApplyingScope& operator=(const ApplyingScope&) = delete;
};

void Green() { SetCol(80, 255, 80, 1); }

void Backdrop() {
  SetImageFont(Font[2]);
  ResetDraw();
  Blend(SHADEBLEND);
  SetCol(40, 40, 40, 0.8f);
  DrawRect(0, 0, static_cast<float>(VScrw), static_cast<float>(optin + 300));
  Blend(ALPHABLEND);
  SetCol(80, 80, 80, 0.4f);
  DrawRect(0, 0, static_cast<float>(VScrw), static_cast<float>(optin + 298));
  SetCol(180, 255, 180, 1);
  DrawRect(0, static_cast<float>(optin + 298), static_cast<float>(VScrw), 2);
}

// Steps the chosen display size through the mode list. Each direction moves
// one slot at most; a slot outside 1..count (none applied yet, or a list that
// shrank) steps to the first or the last. An empty list changes nothing.
void SizeStep() {
  const bool forward = KeyHit(KEY_RIGHT) > 0 || KeyHit(KEY_UP) > 0 || mh1 != 0;
  const bool backward = KeyHit(KEY_LEFT) > 0 || KeyHit(KEY_DOWN) > 0 || mh2 != 0;
  // Slot 0 of the list is not a mode, hence the minus one. With count 5, forward from 5 wraps to 1
  // and backward from 1 wraps to 5.
  const int count = std::min(MostResses, static_cast<int>(ResolutionW.size()) - 1);
  if (count < 1) return;
  int slot = Options[OPT_MODE_INDEX];
  if (forward) slot = slot < 1 || slot >= count ? 1 : slot + 1;
  if (backward) slot = slot <= 1 || slot > count ? count : slot - 1;
  if (forward || backward) ChooseDisplayMode(slot);
}

// The colour limits 900 and 960 are those of QualityLabel; change both together or colour and
// label disagree.
void Quality() {
  const int h = Options[OPT_HEIGHT];
  if (h < 900) SetCol(255, 180, 80, 1);
  else if (h <= 960) SetCol(255, 255, 80, 1);
  else SetCol(180, 255, 80, 1);
  Text(80, optin + 128, QualityLabel(h), ALIGN_START, ALIGN_START);
}

void ApplyButton() {
  SetImageFont(Font[2]);
  SetSize(1);
  const int w = TextWidth("Apply") + 4, h = TextHeight("Apply") + 4;
  if (Mousein(18, optin + 258, w, h) == 1) {
    SetCol(0, 120, 0, 0.5f);
    DrawRect(18, static_cast<float>(optin + 258), static_cast<float>(w), static_cast<float>(h));
    // The flag makes a click during a display change do nothing, should the hook come back here.
    if (mh1 != 0 && !screensState.applying) {
      ConsumeClick();
      OverlayClosed();
      if (screensHooks.saveSettings) screensHooks.saveSettings();
      if (screensHooks.applyDisplay) {
        ApplyingScope scope;
        screensHooks.applyDisplay();
      }
      // The display was opened anew under us: its drawing state and fonts.
      SetImageFont(Font[2]);
      ResetDraw();
    }
  }
  Green();
  Text(20, optin + 260, "Apply", ALIGN_START, ALIGN_START);
}

// OptionButton is handed y without optin, while the Text, Mousein and slider calls in these
// columns add it themselves.
void GraphicsColumn() {
  Green();
  Text(20, optin + 4, "Graphics", ALIGN_START, ALIGN_START);
  OptionButton(OPT_FULLSCREEN, 20, 30, 13, "Windowed", "Fullscreen", "", "", "", "");
  const int overSize = OptionButton(OPT_WIDESCREEN, 20, 70, 11, "Resolution", "", "", "", "", "");
  SetSize(1);
  // The arrow keys step the size only while the pointer is on this area, as the screen beneath may
  // be using them too.
  if (overSize == 1 || Mousein(20, optin + 70, 200, 70) == 1) SizeStep();
  Green();
  Text(20, optin + 108, Str(Options[OPT_WIDTH]) + "x" + Str(Options[OPT_HEIGHT]), ALIGN_START, ALIGN_START);
  Quality();
  Green();
  OptionButton(OPT_FRAME_SKIP, 20, 146, 18, "Draw all Frames|Decent System", "Frameskip|Slow System", "", "", "", "");
  SetSize(1);
  ApplyButton();
}

// A control of the first player, its offset from the block's corner and its colour.
struct BlockButton {
  int control, dx, dy, r, g, b;
};
// Inverted T of directions, diamond of the four action controls.
const BlockButton kBlock[8] = {
    {CONTROL_UP, 50, 0, 80, 255, 80},        {CONTROL_LEFT, 0, 50, 80, 255, 80},
    {CONTROL_RIGHT, 100, 50, 80, 255, 80},   {CONTROL_DOWN, 50, 50, 80, 255, 80},
    {CONTROL_BUTTON4, 190, 0, 255, 255, 80}, {CONTROL_BUTTON3, 155, 30, 80, 80, 255},
    {CONTROL_BUTTON2, 225, 30, 255, 80, 80}, {CONTROL_BUTTON1, 190, 60, 80, 255, 80},
};

// Players 1 and 2 stand one above the other at x 250, players 3 and 4 at x 650, which is all the
// room there is. Control numbers run 20 apart per player: player 3 has s = 40, so its left button
// is 40 + CONTROL_LEFT at x 650, y optin + 60.
void ControlBlocks() {
  const int players = std::min(AvailablePlayers, 4);
  for (int p = 1; p <= players; ++p) {
    const int bx = p <= 2 ? 250 : 650;
    const int by = optin + (p % 2 == 1 ? 10 : 160);
    const int s = (p - 1) * 20;
    for (const BlockButton& k : kBlock) {
      SetCol(static_cast<float>(k.r), static_cast<float>(k.g), static_cast<float>(k.b));
      ControlButton(s + k.control, bx + k.dx, by + k.dy);
    }
  }
}

// Makes the ends of a slider easy to hit: 5 gives 0 and 95 gives 100, while 6 to 94 stay as they
// are.
int Snapped(int v) {
  if (v < 6) return 0;
  if (v > 94) return 100;
  return v;
}

void JoystickList(int ax) {
  const int sticks = std::clamp(StickCount, 0, static_cast<int>(Stick.size()) - 1);
  for (int n = 1; n <= sticks; ++n) {
    // Rows are 15 apart and 14 high to the pointer, so a click meets one name at most. Names count
    // from 1, but JoyDown counts sticks from 0.
    const int y = optin + 230 + 15 * (n - 1);
    Green();
    if (JoyDown(0, n - 1)) SetCol(255, 255, 80);
    // Must follow the colour calls, since Green sets alpha back to 1.
    if (StickOn[static_cast<std::size_t>(n)] == 0) SetAlpha(0.2f);
    const std::string& name = Stick[static_cast<std::size_t>(n)];
    if (Mousein(ax, y, TextWidth(name), 14) == 1 && mh1 != 0) {
      ConsumeClick();
      ToggleStick(n);
    }
    Text(ax, y, name, ALIGN_START, ALIGN_START);
  }
}

void AudioColumn() {
  const int ax = VScrw - 280;
  Green();
  OptionButton(OPT_AUDIO_DRIVER, ax, 20, 24, "AUDIO", "", "", "", "", "");
  SetSize(1);
  SetCol(255, 180, 180, 1);
  Text(ax, optin + 50, "Changes require a Restart", ALIGN_START, ALIGN_START);
  SetVolume(OPT_MASTER_VOLUME, Snapped(OptionSlider(Options[OPT_MASTER_VOLUME], ax, optin + 70, "Master Volume")));
  SetVolume(OPT_EFFECTS_VOLUME, Snapped(OptionSlider(Options[OPT_EFFECTS_VOLUME], ax, optin + 120, "Sounds")));
  SetVolume(OPT_MUSIC_VOLUME, Snapped(OptionSlider(Options[OPT_MUSIC_VOLUME], ax, optin + 170, "Music")));
  JoystickList(ax);
}

}  // namespace

std::string QualityLabel(int height) {
  if (height < 900) return "Small (Bit blurry)";
  if (height <= 960) return "Native (Crisp, Clear)";
  return "Bigger! (High-Definition!)";
}

int Option() {
  TakeMouseHits();
  // Steps of 32 overshoot zero: from -300 ten steps end at 20, and ten steps back land on -300
  // again.
  if (OptionScreen == 1 && optin < 0) optin += 32;
  if (OptionScreen == 0 && optin > -300) optin -= 32;
  if (optin <= -300) return 0;

  Backdrop();
  ClearDrawCount(BUDGET_SPRITES);
  ClearDrawCount(BUDGET_GLOW);
  GraphicsColumn();
  if (MouseInput == 0) ControlBlocks();
  AudioColumn();
  return 0;
}

// Title screen: stripes, credits, score panel, difficulty choice, start prompt.
#include "framework/framework.h"
#include "musicgen/musicgen.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/text.h"
#include "play/play.h"
#include "records/records.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

const char* const kModeNames[3] = {"Less", "Normal", "More"};

void Stripes() {
  DrawStripes(false);
  ResetDraw();
}

bool UpOrDownHeld(int control) {
  return PlayKey(control, 1) == 1 || PlayKey(control, 2) == 1;
}

bool AnyStartControlHeld() {
  for (int player = 1; player <= 4; ++player)
    for (int control : {10, 11, 12, 13, 0, 8, 3, 5})
      if (PlayKey(control, player) == 1) return true;
  return false;
}

}  // namespace

int TitleScreen() {
  int slidein = 0, startheld = 0, inputlatch = 0, esclatch = 0, quit = 0;

  while (quit == 0) {
    CLS3d(1);
    ResetDraw();
    Stripes();

    if (slidein < 32) ++slidein;
    const int cx = VScrw / 2, cy = VScrh / 2;
    int o = 800 - 25 * slidein;

    // Credits panel, sliding in from the left.
    const int w = MyScrw >= 900 ? 320 : 416;
    const int k = MyScrw >= 900 ? 10 : 13;
    const int p = w - k * slidein;
    SetCol(0, 0, 0, 0.6f);
    DrawRect(static_cast<float>(10 - p), static_cast<float>(VScrh - 430),
             static_cast<float>(w), 422);
    SetCol(255, 255, 255, 1);
    const int last = credits;
    for (int n = 1; n <= last; ++n) {
      if (n >= static_cast<int>(Credit.size())) break;
      Text(w / 2 + 5 - p, VScrh - 428 + 20 * (n - 1), Credit[n], ALIGN_CENTRE, ALIGN_START);
    }

    if (Options[OPT_WIDTH] == 800 && MMillisecs() % 800 < 400) SetCol(255, 255, 0, 1);
    Text(4, 4, "Hit [Tab] for settings", ALIGN_START, ALIGN_START);

    Graph(10 * slidein, GameMode, GameLevel, GameFlags);

    if (KeyHit(KEY_M) > 0) QelM_NewSong("QelPlat", 17, 125);
    if (KeyHit(KEY_N) > 0) QelM_NewSong("Dorvo", 1, 125);
    if (KeyHit(KEY_B) > 0) QelM_NewSong("Pipeline", 64, 125);

    auto Launch = [&]() {
      if (Channel[1] != 0 && ChannelPlaying(Channel[1])) {
        StopChannel(Channel[1]);
        Channel[1] = 0;
      }
      GameStarted();
      if (MouseInput == 0) MoveVirtualMouse(static_cast<float>(VScrw), static_cast<float>(VScrh));
      PlayGame();
      GameEnded();
      esclatch = 1;
      inputlatch = 1;
      slidein = 0;
      fscroll = 0;
      HoldMe = 0;
      o = 800;
    };

    if (MouseInput == 0) {
      SetCol(255, 255, 255, 1);
      SetImageFont(Font[7]);
      Text(cx, cy + o, "Press Start (" + KeyName(KeyV[CONTROL_BUTTON1]) + ") To Begin", ALIGN_CENTRE, ALIGN_CENTRE);
      if (startheld == 1 && inputlatch == 0 && optin < -250) Launch();
      startheld = AnyStartControlHeld() ? 1 : 0;
      if (startheld == 0) inputlatch = 0;
    } else if (MouseInput == 1) {
      SetCol(255, 150, 150, 1);
      if (Mousein(cx - 200, cy + o - 40, 400, 80) == 1) {
        SetCol(255, 255, 255, 1);
        if (startheld == 1 && inputlatch == 0 && optin < -250) Launch();
      }
      SetImageFont(Font[7]);
      Text(cx, cy + o, "Click Here to Start", ALIGN_CENTRE, ALIGN_CENTRE);
      startheld = MouseDown(1) ? 1 : 0;
      if (!MouseDown(1) && !UpOrDownHeld(0) && !UpOrDownHeld(8)) inputlatch = 0;
    }

    SetImageFont(Font[8]);
    for (int mode = 0; mode < 3; ++mode) {
      const int ax = cx - 100, ay = cy + 200 + 50 * mode - o;
      SetCol(255, 255, 255, 0.5f);
      if (GameMode == mode) SetAlpha(1);
      Text(ax, ay, kModeNames[mode], ALIGN_START, ALIGN_START);
      if (Mousein(ax, ay, 200, 40) == 1 && MouseDown(1)) GameMode = mode;
    }
    if (inputlatch == 0 && UpOrDownHeld(0)) {
      inputlatch = 1;
      GameMode = GameMode <= 0 ? 2 : GameMode - 1;
    }
    if (inputlatch == 0 && UpOrDownHeld(8)) {
      inputlatch = 1;
      GameMode = GameMode >= 2 ? 0 : GameMode + 1;
    }

    SetImageFont(Font[5]);
    SetCol(255, 255, 255, 1);
    Text(cx, cy - 200 - o, GameName1, ALIGN_CENTRE, ALIGN_CENTRE);
    SetImageFont(Font[6]);
    Text(cx, cy - 140 + o, GameName2, ALIGN_CENTRE, ALIGN_CENTRE);

    fps(UseFPS, 1, 1);

    if (!KeyDown(KEY_ESCAPE)) esclatch = 0;
    if (esclatch == 0 && KeyDown(KEY_ESCAPE)) quit = 1;
  }
  Finish();
}

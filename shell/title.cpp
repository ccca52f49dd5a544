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

bool UpOrDownHeld(int control) { return PlayKey(control, 1) == 1 || PlayKey(control, 2) == 1; }

bool AnyStartControlHeld() {
  for (int player = 1; player <= 4; ++player)
    for (int control : {10, 11, 12, 13, 0, 8, 3, 5})
      if (PlayKey(control, player) == 1) return true;
  return false;
}

// The title loop's own state, all 0 when the start-up enters it.
struct TitleState {
  int slidein = 0;     // frames of the slide-in, up to 32; 0 again after each game
  int startheld = 0;   // 1: the start input was held at the previous frame's sample
  int inputlatch = 0;  // 1: no start and no key step until the input is let go
  int esclatch = 0;    // 1: Esc must be seen up before it quits
  int quit = 0;        // 1: the loop ends after this frame
};

// How far the sliding items stand from their rest places: 800 before the
// slide-in, 0 from its 32nd frame on.
int SlideOffset(const TitleState& t) { return 800 - 25 * t.slidein; }

void DrawCredits(int slidein) {
  const int w = MyScrw >= 900 ? 320 : 416;
  const int k = MyScrw >= 900 ? 10 : 13;
  const int p = w - k * slidein;
  SetCol(0, 0, 0, 0.6f);
  DrawRect(static_cast<float>(10 - p), static_cast<float>(VScrh - 430), static_cast<float>(w), 422);
  SetCol(255, 255, 255, 1);
  const int last = credits;
  for (int n = 1; n <= last; ++n) {
    if (n >= static_cast<int>(Credit.size())) break;
    Text(w / 2 + 5 - p, VScrh - 428 + 20 * (n - 1), Credit[n], ALIGN_CENTRE, ALIGN_START);
  }
}

// Blinks yellow while the width setting is the default.
void DrawTabHint() {
  if (Options[OPT_WIDTH] == 800 && MMillisecs() % 800 < 400) SetCol(255, 255, 0, 1);
  Text(4, 4, "Hit [Tab] for settings", ALIGN_START, ALIGN_START);
}

void SongKeys() {
  if (KeyHit(KEY_M) > 0) QelM_NewSong("QelPlat", 17, 125);
  if (KeyHit(KEY_N) > 0) QelM_NewSong("Dorvo", 1, 125);
  if (KeyHit(KEY_B) > 0) QelM_NewSong("Pipeline", 64, 125);
}

// A whole game inside this frame; afterwards the title slides in again and
// the start input and Esc must be let go first.
void Launch(TitleState& t) {
  if (Channel[1] != 0 && ChannelPlaying(Channel[1])) ReleaseChannel(1);
  GameStarted();
  if (MouseInput == 0) MoveVirtualMouse(static_cast<float>(VScrw), static_cast<float>(VScrh));
  PlayGame();
  GameEnded();
  t.esclatch = 1;
  t.inputlatch = 1;
  t.slidein = 0;
  ResetPanelSelection();
}

bool MayStart(const TitleState& t) { return t.startheld == 1 && t.inputlatch == 0 && optin < -250; }

// The key and joystick mode's prompt: any start control of any player.
void KeyStartPrompt(TitleState& t, int cx, int cy) {
  SetCol(255, 255, 255, 1);
  SetImageFont(Font[7]);
  Text(cx, cy + SlideOffset(t), "Press Start (" + KeyName(KeyV[CONTROL_BUTTON1]) + ") To Begin", ALIGN_CENTRE,
       ALIGN_CENTRE);
  if (MayStart(t)) Launch(t);
  t.startheld = AnyStartControlHeld() ? 1 : 0;
  if (t.startheld == 0) t.inputlatch = 0;
}

// The mouse mode's prompt: the left button in the start box.
void MouseStartPrompt(TitleState& t, int cx, int cy) {
  SetCol(255, 150, 150, 1);
  if (Mousein(cx - 200, cy + SlideOffset(t) - 40, 400, 80) == 1) {
    SetCol(255, 255, 255, 1);
    if (MayStart(t)) Launch(t);
  }
  SetImageFont(Font[7]);
  Text(cx, cy + SlideOffset(t), "Click Here to Start", ALIGN_CENTRE, ALIGN_CENTRE);
  t.startheld = MouseDown(1) ? 1 : 0;
  if (!MouseDown(1) && !UpOrDownHeld(0) && !UpOrDownHeld(8)) t.inputlatch = 0;
}

// "Less", "Normal", "More": picked by the pointer, stepped by Up and Down.
void DifficultyChoice(TitleState& t, int cx, int cy) {
  const int o = SlideOffset(t);
  SetImageFont(Font[8]);
  for (int mode = 0; mode < 3; ++mode) {
    const int ax = cx - 100, ay = cy + 200 + 50 * mode - o;
    SetCol(255, 255, 255, 0.5f);
    if (GameMode == mode) SetAlpha(1);
    Text(ax, ay, kModeNames[mode], ALIGN_START, ALIGN_START);
    if (Mousein(ax, ay, 200, 40) == 1 && MouseDown(1)) GameMode = mode;
  }
  if (t.inputlatch == 0 && UpOrDownHeld(0)) {
    t.inputlatch = 1;
    GameMode = GameMode <= 0 ? 2 : GameMode - 1;
  }
  if (t.inputlatch == 0 && UpOrDownHeld(8)) {
    t.inputlatch = 1;
    GameMode = GameMode >= 2 ? 0 : GameMode + 1;
  }
}

void DrawTitleWords(int cx, int cy, int o) {
  SetImageFont(Font[5]);
  SetCol(255, 255, 255, 1);
  Text(cx, cy - 200 - o, GameName1, ALIGN_CENTRE, ALIGN_CENTRE);
  SetImageFont(Font[6]);
  Text(cx, cy - 140 + o, GameName2, ALIGN_CENTRE, ALIGN_CENTRE);
}

void EscQuits(TitleState& t) {
  if (!KeyDown(KEY_ESCAPE)) t.esclatch = 0;
  if (t.esclatch == 0 && KeyDown(KEY_ESCAPE)) t.quit = 1;
}

void TitleFrame(TitleState& t) {
  CLS3d(1);
  ResetDraw();
  Stripes();
  if (t.slidein < 32) ++t.slidein;
  const int cx = VScrw / 2, cy = VScrh / 2;
  DrawCredits(t.slidein);
  DrawTabHint();
  Graph(10 * t.slidein, GameMode, GameLevel, GameFlags);
  SongKeys();
  if (MouseInput == 0) KeyStartPrompt(t, cx, cy);
  else if (MouseInput == 1) MouseStartPrompt(t, cx, cy);
  DifficultyChoice(t, cx, cy);
  DrawTitleWords(cx, cy, SlideOffset(t));
  fps(UseFPS, 1, 1);
  EscQuits(t);
}

}  // namespace

int TitleScreen() {
  TitleState t;
  while (t.quit == 0) TitleFrame(t);
  Finish();
}

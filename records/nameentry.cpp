// Name entry after a game: the player edits MyName over a stripe background.
#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/random.h"
#include "records/records.h"

namespace {

// Edits MyName in place, one frame and at most one typed character per pass. Esc therefore keeps
// the changes just as Enter does. The end keys are waited out before the loop, or a press held
// over from the game would close the screen at once, and again after it, so that the closing press
// is not still down for the caller.
bool EndKeysHeld() { return KeyDown(KEY_ESCAPE) || MouseDown(1) || KeyDown(KEY_ENTER); }

void WaitEndKeysUp() { SleepWhile(EndKeysHeld); }

// Codes 32..255 but for 127 and "|", which the score file could not hold.
bool NameCharAllowed(int c) { return c >= 32 && c != 127 && c != '|' && c <= 255; }

}  // namespace

int GetPlayerName() {
  FlushKeys();
  WaitEndKeysUp();
  bool done = false;
  while (!done) {
    Cls();
    DrawStripes(true);  // reddish
    ResetDraw();
    const int c = GetChar();
    if (NameCharAllowed(c)) MyName += static_cast<char>(c);
    if (KeyHit(KEY_BACKSPACE) > 0 && !MyName.empty()) MyName.pop_back();
    SetCol(0, 255, 0);
    SetImageFont(Font[6]);
    Text(VScrw / 2, VScrh / 2 - 100, "Enter Your Name", ALIGN_CENTRE, ALIGN_CENTRE);
    SetImageFont(Font[5]);
    const std::string cursor = MMillisecs() % 600 < 300 ? "_" : " ";
    // Centred by the width of the name alone, so the text stays put while the cursor blinks.
    Text(VScrw / 2 - TextWidth(MyName) / 2, VScrh / 2, MyName + cursor, ALIGN_START, ALIGN_CENTRE);
    if (KeyHit(KEY_ENTER) > 0 || MouseDown(1) || KeyDown(KEY_ESCAPE)) done = true;
    fps(UseFPS, 0, 1);
  }
  SeedRnd(MilliSecs());
  WaitEndKeysUp();
  return 0;
}

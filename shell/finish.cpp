// Exit screen: save everything, thank the player, wait for an input, end.
#include "framework/framework.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "records/records.h"
#include "shell/shell.h"

namespace {

// Each row is a height and its text; DrawExitPage puts them all at x = 270.
const struct {
  int y;
  const char* text;
} kPlea[] = {
    {44, "I do not ask for money."},
    {64, "I create these games for fun."},
    {84, "All I ask is that players send some feedback."},
    {104, "A comment, an email, a vote."},
    {134, "Do the right thing."},
    {164, "Support Homebrew games by"},
    {184, "saying thanks to their developers."},
};

// Draws the page once and flips; nothing redraws it while Finish waits.
void DrawExitPage() {
  Cls();
  SetColor(0, 0, 80);
  SetAlpha(1);
  DrawRect(0, 0, 640, 480);

  Blend(ALPHABLEND);
  SetCol(255, 255, 255, 1);
  // LoadCommon turned automatic centring on; here the logos are placed by their top-left corners,
  // so it goes off before they are loaded.
  AutoMidHandle(false);
  ReplaceImage(logo, LoadImage(CommonDir + "logo.png", 3));
  ReplaceImage(BrimmelLogo, LoadImage(CommonDir + "Brimmel.png", 3));
  // A logo that failed to load is 0 and is left out, here and when drawing.
  if (logo != 0) SetImageHandle(logo, 0, 0);
  if (BrimmelLogo != 0) SetImageHandle(BrimmelLogo, 0, 0);
  SetSize(0.5f);
  if (logo != 0) DrawImage(logo, 0, 0, 0);
  if (BrimmelLogo != 0) DrawImage(BrimmelLogo, 384, 224, 0);
  SetSize(1);

  // The dark copies lie 2 units right and down of the white ones, 222 against 220, and come first
  // so that the white text covers them.
  SetCol(0, 0, 0, 0.8f);
  SetImageFont(Font[6]);
  Text(2, 222, "Thanks for Playing", ALIGN_START, ALIGN_START);
  SetImageFont(Font[7]);
  Text(52, 276, "Send Feedback!", ALIGN_START, ALIGN_START);
  SetCol(255, 255, 255, 1);
  SetImageFont(Font[6]);
  Text(0, 220, "Thanks for Playing", ALIGN_START, ALIGN_START);
  SetImageFont(Font[7]);
  Text(50, 274, "Send Feedback!", ALIGN_START, ALIGN_START);

  SetCol(180, 255, 255, 1);
  SetImageFont(Font[8]);
  Text(320, 4, "This Game is Free", ALIGN_START, ALIGN_START);
  SetImageFont(Font[9]);
  for (const auto& line : kPlea) Text(270, line.y, line.text, ALIGN_START, ALIGN_START);
  Flip(-1);
}

// A key, a mouse button, Alt+F4 or a close request ends the exit page.
bool ExitPageDismissed() {
  // Polled repeatedly by the wait in Finish; it returns true as soon as one of the inputs is seen.
  bool done = false;
  if (GetKey() > 0) done = true;
  if (MouseDown(1) || MouseDown(2)) done = true;
  if (KeyDown(KEY_F4) && (KeyDown(KEY_LALT) || KeyDown(KEY_RALT))) done = true;
  else if (AppTerminate()) done = true;
  return done;
}

}  // namespace

// Settings and scores are saved before the display is touched, so trouble with the exit page can't
// lose them.
void Finish() {
  ShowMouse();
  SaveIni();
  SaveScores();
  Debug("Closing Up");
  Debug("");
  Debug("Bye!");
  Debug("");
  Debug("Play again, soon!!");

  EndGraphics();
  // Depth 0 asks for a window, whatever mode the game ran in, and its size matches the page's 640
  // x 480 background.
  Graphics(640, 480, 0, 60, 0);
  if (!CommonDir.empty()) ChangeDir(CommonDir);
  DrawExitPage();

  // The screen may stay open for long: the wait sleeps between its polls.
  SleepWhile([] { return !ExitPageDismissed(); });

  EndGraphics();
  // The log closes last; zeroing the handle makes a later Debug call skip its write instead of
  // using a closed stream.
  if (DebugFile != 0) CloseFile(DebugFile);
  DebugFile = 0;
  EndProgram(0);
}

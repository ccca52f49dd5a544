// Program body: the opening stretch of start-up, the tables and defaults,
// the debug log and settings, the first display mode and the title screen.
#include <cstdint>

#include "framework/framework.h"
#include "musicgen/musicgen.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "play/play.h"
#include "records/records.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

const char* const kCredits[] = {
    "A Game by Morvath",
    "skorp.example | morvath.example",
    "",
    "Game",
    "Made with Korvex",
    "using Morvath's Framework",
    "",
    "Vorrel Simplicity Reminder",
    "from Fennick",
    "Keep it Simple!",
    "",
    "Graphics",
    "Font : Roboto Condensed by Google",
    "Font : Liberation Sans Narrow by Red Hat",
    "Font : DejaVu Sans Condensed by DejaVu",
    "All other graphics by Morvath",
    "",
    "Sound",
    "Title Music by Morvath",
    "Sound Effects by Morvath",
};

void OpenDebugLog() {
  DebugFile = WriteFile(FilesDir + "Debug.txt");
  const std::string rule(28, '-');
  Debug("Morvath's Quillory Engine");
  Debug(rule);
  Debug("Serial #" + Str(GameSerial));
  Debug(rule);
  Debug(GameName);
  Debug(rule);
  Debug("");
  Debug("Loading");
}

}  // namespace

void DefaultControls() {
  KeyV.fill(0);
  KeyV[CONTROL_UP] = KEY_UP;
  KeyV[CONTROL_DOWN] = KEY_DOWN;
  KeyV[CONTROL_LEFT] = KEY_LEFT;
  KeyV[CONTROL_RIGHT] = KEY_RIGHT;
  KeyV[CONTROL_BUTTON1] = KEY_Z;
  KeyV[CONTROL_BUTTON2] = KEY_X;
  KeyV[CONTROL_BUTTON3] = KEY_C;
  KeyV[CONTROL_BUTTON4] = KEY_V;
}

std::string GameFolderName() { return Right("000" + Str(GameSerial), 3) + "/"; }

void ResolveFolders() {
  FilesDir = AppDir() + "Files/";
  CommonDir = FilesDir + "Common/";
  GameDir = FilesDir + GameFolderName();
}

void WireProgram() {
  frameHooks.saveSettings = SaveIni;
  frameHooks.screenshot = SaveScreenshot;
  frameHooks.pauseMenu = PauseMe;
  frameHooks.overlay = Option;
  frameHooks.musicTick = QelM_Play;
  frameHooks.finish = Finish;
  SetPanelTitles(GameName1, GameName2);
  screensHooks.saveSettings = SaveIni;
  screensHooks.applyDisplay = ChangeRes;
}

int GameMain() {
  if (shellState.started) return 0;
  shellState.started = true;
  WireProgram();

  for (const char* type : {"ar", "il", "ll", "le", "ter", "Scores", "ment", "ore"}) ObjectRegisterType(type);

  GameName = "#" + Str(GameSerial) + " : " + GameName1 + " " + GameName2;
  AppTitle = GameName;

  for (const char* line : kCredits) {
    if (credits < 1 || credits >= static_cast<int>(Credit.size())) break;
    Credit[credits] = line;
    ++credits;
  }

  HideMouse();
  RestartFrameClock();

  ScanJoysticks();
  GCSetMode(GC_MANUAL);
  DefaultControls();
  DefaultSettings();

  ResolveFolders();
  ChangeDir(FilesDir);
  OpenDebugLog();
  LoadIni();

  ChangeDir(GameDir);
  // Measured as a difference, so a wrapping clock cannot end the wait early.
  const int loadStart = MMillisecs();
  ChangeRes();

  MouseInput = 1;
  AvailablePlayers = 1;
  GameBadges = 16;
  GameEnded();
  ClearBests();
  Debug("Finished Loading");

  // Hold the last loading picture; nothing is drawn or polled meanwhile. The
  // deadline is a signed 32-bit sum: near the end of the clock it wraps
  // negative and the wait ends at once. A clock that jumps back below the
  // reading ends it too, rather than holding for weeks.
  const int deadline = WrappingAdd(loadStart, 2500);
  SleepWhile([&] {
    const int now = MMillisecs();
    return now < deadline && now >= loadStart;
  });

  GameMode = 1;
  TitleScreen();
  return 0;
}

void ResetShellState() {
  shellState = {};
  WireProgram();
}

void ResetProgram() {
  ResetFrameworkState();
  ResetRecords();
  ResetMusicState();
  ResetScreensState();
  ResetPlayState();
  ResetShellState();
}

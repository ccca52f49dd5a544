// Engine shell: start-up and the wiring of the program, settings file, display
// modes and shared assets, title screen, screenshots and the exit screen.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The framework tables the shell fills: settings, display sizes and folders,
// joysticks, fonts and shared images, the game session.
#include "framework/assets.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "shell/globals.h"

// ---- display modes and assets ---------------------------------------------------
// Applies the display mode of Options 1, 5, 6: lists the modes, opens the
// display, sets the virtual screen, loads the shared and the game's assets
// (the engine test runs inside). Expects the game folder current; leaves it so.
int ChangeRes();
// Rebuilds ResolutionW/H and MostResses (4:3, 16:9, 16:10 sizes, each once) and
// settles MyScrw/MyScrh and Options 4..6 from the request. Part of ChangeRes.
void BuildModeList();
// Virtual screen for a real size: 1280 x 960, 1600 x 900 (16:9), 1440 x 900 (16:10).
void VirtualSizeFor(int width, int height, int& vw, int& vh);
// Fonts, icons and logos from Files/Common/, the splash on the first call,
// the game folder's badges and sound effects; the score file on the first call only.
int LoadCommon();

// ---- settings file -------------------------------------------------------------
// How a setting's value is read and written.
enum class IniKind {
  Number,    // a number, stored as read (absolute value)
  Words,     // named values (IniWord)
  Driver,    // an index into AuxDrivers, written as the name, every name again as a comment
  Controls,  // a "slot,code" line for every slot first..last holding a code above 0
};

// A named value of a Words setting.
struct IniWord {
  int value;
  const char* written;              // the value's text in the file; nullptr: no line for it
  std::array<const char*, 2> read;  // upper-cased values that store it ("*" any), or nullptr
  const char* log;                  // logged for each line that stores it, or nullptr
};

// Slots first..last of a table; one slot by default.
struct IniSlots {
  constexpr IniSlots(int slot) : first(slot), last(slot) {}
  constexpr IniSlots(int first, int last) : first(first), last(last) {}
  int first, last;
};

// One setting of "Setup.ini". The reader, the writer and DefaultSettings all
// walk IniSettings(), in its order (the order of the written file).
struct IniSetting {
  const char* section;  // written under "[section]"
  const char* key;      // as written; read in any letter case
  const char* sep;      // between key and value when written
  IniKind kind;
  int& (*at)(int slot);  // where the value lives
  IniSlots slots;
  std::optional<int> start = {};        // stored by DefaultSettings; none: left as it is
  std::span<const IniWord> words = {};  // Words only
  const char* alias = nullptr;          // a second key the reader takes (upper case)
};
// The settings of "Setup.ini", one row each; a new setting is one row.
std::span<const IniSetting> IniSettings();

// Start-up's settings step: takes AuxDrivers, reads Files/Setup.ini when present,
// chooses and sets the audio driver, writes its log lines.
int LoadIni();
// Writes Files/Setup.ini from Options, AuxDrivers and KeyV (temporary file
// renamed over the old one, so a failed write keeps the old file).
int SaveIni();
// The lines SaveIni writes, in order.
std::vector<std::string> IniLines();
// Index of the default audio driver: the last "FREE"/"DIRECT" name, else the
// first "OPENAL" name, else 0.
int DefaultDriverIndex(const std::vector<std::string>& names);
// AuxDrivers at Options[OPT_AUDIO_DRIVER], "" when out of range.
std::string CurrentDriverName();
// A settings number: leading integer (decimal, $hex, %binary), taken as its
// absolute value, saturating at the largest int; 0 when there is none.
int IniNumber(const std::string& s);

// ---- screens ----------------------------------------------------------------------
// The title screen loop; ends by calling Finish.
int TitleScreen();
// Saves settings and scores, shows the 640 x 480 exit screen until an input,
// closes the debug log and ends the program.
[[noreturn]] void Finish();
// Saves the frame drawn so far as a PNG in Files/ and raises a comment line.
int SaveScreenshot();
// "Vorrel Skorp (Screenshot_05 Mar 2010_210745).png" from date and time texts.
std::string ScreenshotName(const std::string& date, const std::string& time);

// ---- start-up ------------------------------------------------------------------------
// Player 1 on the arrow keys and Z, X, C, V; every other control unbound.
void DefaultControls();
// Windowed 800 x 600, no frame skip, volumes 50: the start values of IniSettings().
void DefaultSettings();
// Fills the Stick tables from up to four joysticks; once per run.
int ScanJoysticks();
// "217/": the game folder's name inside Files/.
std::string GameFolderName();
// Resolves FilesDir, CommonDir and GameDir from AppDir().
void ResolveFolders();
// Points the lower layers' hooks at the subsystems above them: the frame
// service's settings save, screenshot, pause menu, options overlay, music tick
// and exit screen; the overlay's "Apply"; the score panel's title words.
// GameMain calls it first; ResetShellState too, for tests that run frames
// without GameMain.
void WireProgram();
// The shell's own state back to its start values (run-once guard of GameMain
// cleared) and the framework's hooks wired.
void ResetShellState();
// Every subsystem's state back to its start values and the program wired, as
// in a fresh process: one process can run the program again. Tests call it;
// the platform's own reset is headless::Reset.
void ResetProgram();

// What the shell sets up and the layers above the framework read: the
// settings of "Setup.ini" and the controls, the display sizes, the folders
// and the debug log. The shell writes these (its settings file, start-up and
// display); another layer changes a setting only through the functions below.
#pragma once
#include <array>
#include <string>
#include <vector>

// Slots of Options that the code reads by number ("Setup.ini" keeps the numbers).
enum OptionSlot {
  OPT_FULLSCREEN = 1,  // 1 full screen
  OPT_WIDESCREEN = 2,  // 1 when the applied size is 16:9 or 16:10
  OPT_GFX_ENGINE = 3,  // 0 OpenGL, 1 "DX9", 2 "DX7" (names kept for the file)
  OPT_MODE_INDEX = 4,  // slot of the applied size in ResolutionW/H
  OPT_WIDTH = 5,
  OPT_HEIGHT = 6,
  OPT_FRAME_SKIP = 7,  // 1 draws every second frame
  OPT_MASTER_VOLUME = 11,
  OPT_EFFECTS_VOLUME = 12,
  OPT_MUSIC_VOLUME = 13,
  OPT_AUDIO_DRIVER = 14,  // index into AuxDrivers
};

// Controls of one player in KeyV: slot = (player - 1) * 20 + control.
enum Control {
  CONTROL_UP = 0,
  CONTROL_LEFT = 3,
  CONTROL_RIGHT = 5,
  CONTROL_DOWN = 8,
  CONTROL_BUTTON1 = 10,  // the four action buttons
  CONTROL_BUTTON2 = 11,
  CONTROL_BUTTON3 = 12,
  CONTROL_BUTTON4 = 13,
};

struct Settings {
  std::array<int, 100> Options{};  // slots: OptionSlot
  // Control codes, slot = (player - 1) * 20 + control (see Control).
  std::array<int, 101> KeyV{};
  // Audio driver names, taken once at start-up (at most 100), indexed from 0.
  std::vector<std::string> AuxDrivers;
};
inline Settings settingsState;

inline auto& Options = settingsState.Options;
inline auto& KeyV = settingsState.KeyV;
inline auto& AuxDrivers = settingsState.AuxDrivers;

struct ScreenSizes {
  int MyScrw = 800, MyScrh = 600;       // real size in pixels
  int VScrw = 1280, VScrh = 960;        // virtual drawing size
  std::array<int, 2500> ResolutionW{};  // listed display sizes, 1-based
  std::array<int, 2500> ResolutionH{};
  int MostResses = 0;  // count of listed sizes
};
inline ScreenSizes screenSizes;

inline auto& MyScrw = screenSizes.MyScrw;
inline auto& MyScrh = screenSizes.MyScrh;
inline auto& VScrw = screenSizes.VScrw;
inline auto& VScrh = screenSizes.VScrh;
inline auto& ResolutionW = screenSizes.ResolutionW;
inline auto& ResolutionH = screenSizes.ResolutionH;
inline auto& MostResses = screenSizes.MostResses;

struct FolderPaths {
  std::string FilesDir;   // full path of Files/, trailing '/'
  std::string CommonDir;  // full path of Files/Common/
  std::string GameDir;    // full path of Files/NNN/
  int DebugFile = 0;      // stream of "Debug.txt", 0 when not open
};
inline FolderPaths folderPaths;

inline auto& FilesDir = folderPaths.FilesDir;
inline auto& CommonDir = folderPaths.CommonDir;
inline auto& GameDir = folderPaths.GameDir;
inline auto& DebugFile = folderPaths.DebugFile;

// ---- changes from the options overlay and the engine test -------------------

// Options[slot] = value; a slot outside the table changes nothing.
void SetOption(int slot, int value);
// One of OPT_MASTER_VOLUME, OPT_EFFECTS_VOLUME, OPT_MUSIC_VOLUME; any other
// kind changes nothing.
void SetVolume(int kind, int value);
// Picks listed size slot (1..MostResses) for the next "Apply": the slot and
// its width and height. A slot outside the list changes nothing.
void ChooseDisplayMode(int slot);
// KeyV[slot] = code; a slot outside the table changes nothing.
void BindControl(int slot, int code);

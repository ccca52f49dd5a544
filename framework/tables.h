// The shared tables: state the shell fills at start-up and owns for the whole
// run, declared here because the framework and the subsystems above it read it.
// Tables are fixed-size with the slot counts the game uses; none is ever
// replaced. Indexes that come from files or input are range-checked by callers.
//
// Every table is a member of SharedTables with its start value; the names the
// code uses (Options, KeyV, VScrw, ...) refer to those members.
#pragma once
#include <array>
#include <string>
#include <vector>

// Slots of Options that the code reads by number ("Setup.ini" keeps the numbers).
enum OptionSlot {
  OPT_FULLSCREEN = 1,   // 1 full screen
  OPT_WIDESCREEN = 2,   // 1 when the applied size is 16:9 or 16:10
  OPT_GFX_ENGINE = 3,   // 0 OpenGL, 1 "DX9", 2 "DX7" (names kept for the file)
  OPT_MODE_INDEX = 4,   // slot of the applied size in ResolutionW/H
  OPT_WIDTH = 5,
  OPT_HEIGHT = 6,
  OPT_FRAME_SKIP = 7,   // 1 draws every second frame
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

struct SharedTables {
  // ---- settings and controls ------------------------------------------------
  std::array<int, 100> Options{};  // slots: OptionSlot
  // Control codes, slot = (player - 1) * 20 + control (see Control).
  std::array<int, 101> KeyV{};
  // Audio driver names, taken once at start-up (at most 100), indexed from 0.
  std::vector<std::string> AuxDrivers;

  // ---- display --------------------------------------------------------------
  int MyScrw = 800, MyScrh = 600;   // real size in pixels
  int VScrw = 1280, VScrh = 960;    // virtual drawing size
  std::array<int, 2500> ResolutionW{};  // listed display sizes, 1-based
  std::array<int, 2500> ResolutionH{};
  int MostResses = 0;               // count of listed sizes
  int FirstRun = 0;                 // 1 once the first display was opened and the splash shown

  // ---- frame state ----------------------------------------------------------
  int SkipDraw = 0;      // flipped at the end of every frame
  int FramesPerSec = 0;  // smoothed frame rate
  int Frametook = 0;     // ms from LastFrame to the end of this frame
  int frameavg = 0;      // smoothing state behind FramesPerSec
  int UseFPS = 0;        // frame-rate target the engine test leaves
  int DebugMode = 1;     // diagnostics overlay shown
  int LastFrame = 0;     // clock reading at the end of the previous frame
  int OptionScreen = 0;  // options overlay requested open (Tab)
  int GCCount = 0;       // bytes the last clean-up step released (overlay)
  int mx = 0, my = 0, wx = 0, wy = 0;  // pointer this frame / previous frame, virtual units
  int mh1 = 0, mh2 = 0;  // mouse hits, taken by the options overlay each frame

  // ---- fonts and shared images ----------------------------------------------
  std::string MainFont = "RobotoCondensed-Bold";
  std::string SubFont = "LiberationSansNarrow-Bold";
  std::string ThirdFont = "DejaVuSansCondensed-Bold";
  std::array<int, 20> Font{};    // fixed roles, slots 1..13
  std::array<int, 100> Fontb{};  // (family - 1) * 10 + step, families 1..3, steps 0..8
  int logo = 0, BrimmelLogo = 0;
  int CommonIcons = 0, CommonIconsF = 0;  // 64 cells of 16 x 16; cell 63 of CommonIconsF is the pointer
  int BadgeIcons = 0;  // "badges.png" of the game folder
  int BadgeGet = 0;    // "badgeget.wav", the start-up jingle

  // ---- joysticks (slots 1..4) -----------------------------------------------
  int StickCount = 0;
  std::array<std::string, 5> Stick;  // device names
  std::array<int, 5> StickBut{};     // button bit masks
  std::array<float, 5> StickX{}, StickY{}, StickZ{}, StickU{}, StickV{}, StickR{};  // rest values
  std::array<int, 5> StickHat{};     // 1 when the hat read centred at the scan
  std::array<int, 5> StickOn{};      // enabled

  // ---- input mode and game state ----------------------------------------------
  int MouseInput = 0;        // 1 mouse (this game), 0 keys and joysticks
  int AvailablePlayers = 4;  // 1 after loading
  int GameBadges = 0;        // 16 after loading
  int InGame = 0;            // 0 title/name entry, 1 playing, 2 paused
  int GameMode = 0;          // 0 "Less", 1 "Normal", 2 "More"
  int GameLevel = 0, GameFlags = 0;  // 0 in this game
  int GameStart = 0;         // clock reading at the start of the running game
  std::string MyName = "Player";
  int Mybadges = 0;          // badge bits of the running game
  std::array<int, 31> MyBest{};  // best values 1..30
  int score = 0;             // running score of the game in progress; Gimme adds to it

  // ---- files ------------------------------------------------------------------
  int DebugFile = 0;      // stream of "Debug.txt", 0 when not open
  std::string FilesDir;   // full path of Files/, trailing '/'
  std::string CommonDir;  // full path of Files/Common/
  std::string GameDir;    // full path of Files/NNN/
};

extern SharedTables sharedTables;

inline auto& Options = sharedTables.Options;
inline auto& KeyV = sharedTables.KeyV;
inline auto& AuxDrivers = sharedTables.AuxDrivers;
inline auto& MyScrw = sharedTables.MyScrw;
inline auto& MyScrh = sharedTables.MyScrh;
inline auto& VScrw = sharedTables.VScrw;
inline auto& VScrh = sharedTables.VScrh;
inline auto& ResolutionW = sharedTables.ResolutionW;
inline auto& ResolutionH = sharedTables.ResolutionH;
inline auto& MostResses = sharedTables.MostResses;
inline auto& FirstRun = sharedTables.FirstRun;
inline auto& SkipDraw = sharedTables.SkipDraw;
inline auto& FramesPerSec = sharedTables.FramesPerSec;
inline auto& Frametook = sharedTables.Frametook;
inline auto& frameavg = sharedTables.frameavg;
inline auto& UseFPS = sharedTables.UseFPS;
inline auto& DebugMode = sharedTables.DebugMode;
inline auto& LastFrame = sharedTables.LastFrame;
inline auto& OptionScreen = sharedTables.OptionScreen;
inline auto& GCCount = sharedTables.GCCount;
inline auto& mx = sharedTables.mx;
inline auto& my = sharedTables.my;
inline auto& wx = sharedTables.wx;
inline auto& wy = sharedTables.wy;
inline auto& mh1 = sharedTables.mh1;
inline auto& mh2 = sharedTables.mh2;
inline auto& MainFont = sharedTables.MainFont;
inline auto& SubFont = sharedTables.SubFont;
inline auto& ThirdFont = sharedTables.ThirdFont;
inline auto& Font = sharedTables.Font;
inline auto& Fontb = sharedTables.Fontb;
inline auto& logo = sharedTables.logo;
inline auto& BrimmelLogo = sharedTables.BrimmelLogo;
inline auto& CommonIcons = sharedTables.CommonIcons;
inline auto& CommonIconsF = sharedTables.CommonIconsF;
inline auto& BadgeIcons = sharedTables.BadgeIcons;
inline auto& BadgeGet = sharedTables.BadgeGet;
inline auto& StickCount = sharedTables.StickCount;
inline auto& Stick = sharedTables.Stick;
inline auto& StickBut = sharedTables.StickBut;
inline auto& StickX = sharedTables.StickX;
inline auto& StickY = sharedTables.StickY;
inline auto& StickZ = sharedTables.StickZ;
inline auto& StickU = sharedTables.StickU;
inline auto& StickV = sharedTables.StickV;
inline auto& StickR = sharedTables.StickR;
inline auto& StickHat = sharedTables.StickHat;
inline auto& StickOn = sharedTables.StickOn;
inline auto& MouseInput = sharedTables.MouseInput;
inline auto& AvailablePlayers = sharedTables.AvailablePlayers;
inline auto& GameBadges = sharedTables.GameBadges;
inline auto& InGame = sharedTables.InGame;
inline auto& GameMode = sharedTables.GameMode;
inline auto& GameLevel = sharedTables.GameLevel;
inline auto& GameFlags = sharedTables.GameFlags;
inline auto& GameStart = sharedTables.GameStart;
inline auto& MyName = sharedTables.MyName;
inline auto& Mybadges = sharedTables.Mybadges;
inline auto& MyBest = sharedTables.MyBest;
inline auto& score = sharedTables.score;
inline auto& DebugFile = sharedTables.DebugFile;
inline auto& FilesDir = sharedTables.FilesDir;
inline auto& CommonDir = sharedTables.CommonDir;
inline auto& GameDir = sharedTables.GameDir;

// The shared tables: state the shell fills at start-up and owns for the whole
// run, declared here because the framework and the subsystems above it read it.
// Tables are fixed-size with the slot counts the game uses; none is ever
// replaced. Indexes that come from files or input are range-checked by callers.
#pragma once
#include <array>
#include <string>
#include <vector>

// ---- settings and controls ----------------------------------------------
// Options: 1 full screen, 2 widescreen, 3 graphics engine, 4 display-mode index,
// 5 width, 6 height, 7 frame skip, 11 master, 12 effects, 13 music volume,
// 14 audio driver (index into AuxDrivers).
extern std::array<int, 100> Options;
// Control codes, slot = (player - 1) * 20 + control.
extern std::array<int, 101> KeyV;
// Audio driver names, taken once at start-up (at most 100), indexed from 0.
extern std::vector<std::string> AuxDrivers;

// ---- display ------------------------------------------------------------
extern int MyScrw, MyScrh;            // real size in pixels (800 x 600 at load)
extern int VScrw, VScrh;              // virtual drawing size (1280 x 960 at load)
extern std::array<int, 2500> ResolutionW;  // listed display sizes, 1-based
extern std::array<int, 2500> ResolutionH;
extern int MostResses;                // count of listed sizes
extern int FirstRun;                  // 1 once the first display was opened and the splash shown

// ---- frame state ----------------------------------------------------------
extern int SkipDraw;       // flipped at the end of every frame
extern int FramesPerSec;   // smoothed frame rate
extern int Frametook;      // ms from LastFrame to the end of this frame
extern int frameavg;       // smoothing state behind FramesPerSec
extern int UseFPS;         // frame-rate target the engine test leaves
extern int DebugMode;      // diagnostics overlay shown (1 at load)
extern int LastFrame;      // clock reading at the end of the previous frame
extern int OptionScreen;   // options overlay requested open (Tab)
extern int GCCount;        // bytes the last clean-up step released (overlay)
extern int mx, my, wx, wy; // pointer this frame / previous frame, virtual units
extern int mh1, mh2;       // mouse hits, taken by the options overlay each frame

// ---- fonts and shared images ---------------------------------------------
extern std::string MainFont;          // "RobotoCondensed-Bold"
extern std::string SubFont;           // "LiberationSansNarrow-Bold"
extern std::string ThirdFont;         // "DejaVuSansCondensed-Bold"
extern std::array<int, 20> Font;      // fixed roles, slots 1..13
extern std::array<int, 100> Fontb;    // (family - 1) * 10 + step, families 1..3, steps 0..8
extern int logo, BrimmelLogo;
extern int CommonIcons, CommonIconsF; // 64 cells of 16 x 16; cell 63 of CommonIconsF is the pointer
extern int BadgeIcons;                // "badges.png" of the game folder
extern int BadgeGet;                  // "badgeget.wav", the start-up jingle

// ---- joysticks (slots 1..4) ----------------------------------------------
extern int StickCount;
extern std::array<std::string, 5> Stick;   // device names
extern std::array<int, 5> StickBut;        // button bit masks
extern std::array<float, 5> StickX, StickY, StickZ, StickU, StickV, StickR;  // rest values
extern std::array<int, 5> StickHat;        // 1 when the hat read centred at the scan
extern std::array<int, 5> StickOn;         // enabled

// ---- input mode and game state ---------------------------------------------
extern int MouseInput;        // 1 mouse (this game), 0 keys and joysticks
extern int AvailablePlayers;  // 4 at load, 1 after loading
extern int GameBadges;        // 16 after loading
extern int InGame;            // 0 title/name entry, 1 playing, 2 paused
extern int GameMode;          // 0 "Less", 1 "Normal", 2 "More"
extern int GameLevel, GameFlags;  // 0 in this game
extern int GameStart;         // clock reading at the start of the running game
extern std::string MyName;    // "Player" until set
extern int Mybadges;          // badge bits of the running game
extern std::array<int, 31> MyBest;  // best values 1..30
extern int score;             // running score of the game in progress; Gimme adds to it

// ---- files ------------------------------------------------------------------
extern int DebugFile;               // stream of "Debug.txt", 0 when not open
extern std::string FilesDir;        // full path of Files/, trailing '/'
extern std::string CommonDir;       // full path of Files/Common/
extern std::string GameDir;         // full path of Files/NNN/

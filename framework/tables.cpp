#include "framework/tables.h"

std::array<int, 100> Options{};
std::array<int, 101> KeyV{};
std::vector<std::string> AuxDrivers;

int MyScrw = 800, MyScrh = 600;
int VScrw = 1280, VScrh = 960;
std::array<int, 2500> ResolutionW{};
std::array<int, 2500> ResolutionH{};
int MostResses = 0;
int FirstRun = 0;

int SkipDraw = 0;
int FramesPerSec = 0;
int Frametook = 0;
int frameavg = 0;
int UseFPS = 0;
int DebugMode = 1;
int LastFrame = 0;
int OptionScreen = 0;
int GCCount = 0;
int mx = 0, my = 0, wx = 0, wy = 0;
int mh1 = 0, mh2 = 0;

std::string MainFont = "RobotoCondensed-Bold";
std::string SubFont = "LiberationSansNarrow-Bold";
std::string ThirdFont = "DejaVuSansCondensed-Bold";
std::array<int, 20> Font{};
std::array<int, 100> Fontb{};
int logo = 0, BrimmelLogo = 0;
int CommonIcons = 0, CommonIconsF = 0;
int BadgeIcons = 0;
int BadgeGet = 0;

int StickCount = 0;
std::array<std::string, 5> Stick;
std::array<int, 5> StickBut{};
std::array<float, 5> StickX{}, StickY{}, StickZ{}, StickU{}, StickV{}, StickR{};
std::array<int, 5> StickHat{};
std::array<int, 5> StickOn{};

int MouseInput = 0;
int AvailablePlayers = 4;
int GameBadges = 0;
int InGame = 0;
int GameMode = 0;
int GameLevel = 0, GameFlags = 0;
int GameStart = 0;
std::string MyName = "Player";
int Mybadges = 0;
std::array<int, 31> MyBest{};
int score = 0;

int DebugFile = 0;
std::string FilesDir;
std::string CommonDir;
std::string GameDir;

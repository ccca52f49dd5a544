// The fonts and images every screen shares. The shell loads them (start-up,
// a display change, the exit screen); the other layers only read the handles.
#pragma once
#include <array>
#include <string>

struct FontTables {
  std::string MainFont = "RobotoCondensed-Bold";
  std::string SubFont = "LiberationSansNarrow-Bold";
  std::string ThirdFont = "DejaVuSansCondensed-Bold";
  std::array<int, 20> Font{};    // fixed roles, slots 1..13
  std::array<int, 100> Fontb{};  // (family - 1) * 10 + step, families 1..3, steps 0..8
};
inline FontTables fontTables;

inline auto& MainFont = fontTables.MainFont;
inline auto& SubFont = fontTables.SubFont;
inline auto& ThirdFont = fontTables.ThirdFont;
inline auto& Font = fontTables.Font;
inline auto& Fontb = fontTables.Fontb;

struct SharedImages {
  int logo = 0, BrimmelLogo = 0;
  int CommonIcons = 0, CommonIconsF = 0;  // 64 cells of 16 x 16; cell 63 of CommonIconsF is the pointer
  int BadgeIcons = 0;                     // "badges.png" of the game folder
  int BadgeGet = 0;                       // "badgeget.wav", the start-up jingle
};
inline SharedImages sharedImages;

inline auto& logo = sharedImages.logo;
inline auto& BrimmelLogo = sharedImages.BrimmelLogo;
inline auto& CommonIcons = sharedImages.CommonIcons;
inline auto& CommonIconsF = sharedImages.CommonIconsF;
inline auto& BadgeIcons = sharedImages.BadgeIcons;
inline auto& BadgeGet = sharedImages.BadgeGet;

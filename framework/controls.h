// The joysticks the shell found at start-up (slots 1..4), read by the control
// codes and the options overlay. The shell's scan writes them; the overlay
// switches a stick on or off through ToggleStick.
#pragma once
#include <array>
#include <string>

struct Joysticks {
  int StickCount = 0;
  std::array<std::string, 5> Stick;                                                 // device names
  std::array<int, 5> StickBut{};                                                    // button bit masks
  std::array<float, 5> StickX{}, StickY{}, StickZ{}, StickU{}, StickV{}, StickR{};  // rest values
  std::array<int, 5> StickHat{};  // 1 when the hat read centred at the scan
  std::array<int, 5> StickOn{};   // enabled
};
inline Joysticks joysticks;

inline auto& StickCount = joysticks.StickCount;
inline auto& Stick = joysticks.Stick;
inline auto& StickBut = joysticks.StickBut;
inline auto& StickX = joysticks.StickX;
inline auto& StickY = joysticks.StickY;
inline auto& StickZ = joysticks.StickZ;
inline auto& StickU = joysticks.StickU;
inline auto& StickV = joysticks.StickV;
inline auto& StickR = joysticks.StickR;
inline auto& StickHat = joysticks.StickHat;
inline auto& StickOn = joysticks.StickOn;

// Stick n (1..4) on when off, off when on; any other n changes nothing.
void ToggleStick(int n);

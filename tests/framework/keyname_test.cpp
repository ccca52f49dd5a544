// Control names: the key table and the sub-code names of everything else.
#include <gtest/gtest.h>

#include <limits>

#include "framework/framework.h"

// Checks KeyName in two ways: a table pins exact names for chosen codes, and a sweep over a wide
// range makes sure that no code yields an empty string. A code without a name of its own is
// reduced to code % 50; some remainders have names and the rest print as the remainder minus 30.
// Code 16 gives 16 - 30 = -14, while 170 leaves 20 and reads "Up".
TEST(KeyNameTest, NamesByCode) {
  // clang-format off
  struct Case { int code; const char* name; } cases[] = {
      {0, "Y-"}, {1, "Left Mousebutton"}, {2, "Right Mousebutton"}, {3, "Middle Mousebutton"},
      {4, "Z-"}, {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"},
      {20, "CapsLock"}, {27, "Escape"}, {32, "Space"}, {33, "Page Up"}, {34, "Page Down"},
      {35, "End"}, {36, "Home"}, {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"},
      {41, "Select"}, {42, "Print"}, {43, "Execute"}, {44, "Screen"}, {45, "Insert"},
      {46, "Delete"}, {47, "Help"}, {48, "0"}, {57, "9"}, {65, "A"}, {90, "Z"}, {91, "Sys Left"},
      {92, "Sys Right"}, {96, "0"}, {105, "9"}, {106, "*"}, {107, "+"}, {109, "-"}, {110, "."},
      {111, "/"}, {112, "F1"}, {121, "F10"}, {123, "F12"}, {144, "NumLock"}, {145, "ScrollLock"},
      {160, "LShift"}, {161, "RShift"}, {162, "LControl"}, {163, "RControl"}, {164, "LAlt"},
      {165, "RAlt"}, {173, "Mute"}, {174, "Volume Down"}, {175, "Volume Up"}, {186, ";"},
      {187, "="}, {188, ","}, {189, "-"}, {190, "."}, {191, "/"}, {192, "'"}, {219, "["},
      {220, "\\"}, {221, "]"}, {222, "#"}, {223, "`"}, {226, "\\"},
      // key codes without a row go by their sub-code
      {16, "-14"}, {23, "Left"}, {30, "0"}, {58, "V-"}, {124, "-6"}, {150, "Y-"}, {170, "Up"},
      {255, "Z+"}, {108, "V-"}, {93, "13"},
      // joystick codes: the stick takes no part
      {300, "Y-"}, {311, "R+"}, {312, "-18"}, {320, "Up"}, {323, "Left"}, {325, "Right"},
      {328, "Down"}, {329, "-1"}, {330, "0"}, {348, "18"}, {349, "19"}, {350, "Y-"}, {499, "19"},
      // clang-format on
      // outside every range
      {256, "U-"},
      {299, "19"},
      {500, "Y-"},
      {-1, "-31"},
      {-50, "Y-"},
      {-49, "-79"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << c.code;
}

// The sweep covers both signs because % keeps the sign of the dividend: -1 stays -1 and prints as
// -31, so negative codes reach remainders that positive ones cannot.
TEST(KeyNameTest, EveryCodeHasANonEmptyName) {
  for (int code = -2000; code <= 2000; ++code) EXPECT_FALSE(KeyName(code).empty()) << code;
  // Subtracting 30 from the remainders gives the expected text: -48 - 30 = -78 and 47 - 30 = 17.
  EXPECT_EQ(KeyName(std::numeric_limits<int>::min()), "-78");  // -2147483648 % 50 = -48
  EXPECT_EQ(KeyName(std::numeric_limits<int>::max()), "17");   // 2147483647 % 50 = 47
}

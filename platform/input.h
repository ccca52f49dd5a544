// Keyboard and mouse, polled. Key codes are Windows virtual-key numbers.
// Every query processes pending window-system events first.
#pragma once

enum {
  // clang-format off
  KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_SPACE = 32,
  KEY_PAGEUP = 33, KEY_PAGEDOWN = 34, KEY_END = 35, KEY_HOME = 36,
  KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
  KEY_INSERT = 45, KEY_DELETE = 46,
  KEY_0 = 48, KEY_A = 65, KEY_B = 66, KEY_C = 67, KEY_M = 77, KEY_N = 78, KEY_R = 82,
  KEY_V = 86, KEY_X = 88, KEY_Z = 90,
  KEY_NUM0 = 96, KEY_F1 = 112, KEY_F4 = 115, KEY_F11 = 122, KEY_F12 = 123,
  KEY_LSHIFT = 160, KEY_RSHIFT = 161, KEY_LCONTROL = 162, KEY_RCONTROL = 163,
  KEY_LALT = 164, KEY_RALT = 165
  // clang-format on
};

bool KeyDown(int key);       // held now (keys only, 1..255)
int KeyHit(int key);         // presses since last asked for this key
int GetChar();               // next typed character (Latin-1), 0 when none
void FlushKeys();            // forget held keys, pending presses and typed chars
bool MouseDown(int button);  // 1 left, 2 right, 3 middle
int MouseHit(int button);    // presses since last asked for this button
void FlushMouse();
int MouseX();  // real pixels
int MouseY();
void MoveMouse(int x, int y);  // real pixels
void HideMouse();
void ShowMouse();

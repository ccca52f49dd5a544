// Joysticks, scanned once; every query asks the device again.
#pragma once
#include <string>

int JoyCount();
std::string JoyName(int port);
int JoyButtonCaps(int port);  // bit b set for each button b
bool JoyDown(int button, int port);
float JoyX(int port);  // axes in -1 .. +1, 0 when absent
float JoyY(int port);
float JoyZ(int port);
float JoyR(int port);
float JoyU(int port);
float JoyV(int port);
// Eighths of a turn clockwise from up (0 up, 0.25 right, 0.5 down, 0.75 left),
// -1 when centred or when the port has no stick; 0 for a stick without a hat.
float JoyHat(int port);

// Joystick discovery: once at start-up, at most four sticks.
#include "platform/joystick.h"
#include "shell/shell.h"

int ScanJoysticks() {
  StickCount = JoyCount();
  if (StickCount > 4) StickCount = 4;
  if (StickCount < 0) StickCount = 0;
  for (int n = 1; n <= StickCount; ++n) {
    const int port = n - 1;
    StickBut[n] = JoyButtonCaps(port);
    Stick[n] = JoyName(port);
    StickX[n] = JoyX(port);
    StickY[n] = JoyY(port);
    StickZ[n] = JoyZ(port);
    StickU[n] = JoyU(port);
    StickV[n] = JoyV(port);
    StickR[n] = JoyR(port);
    StickOn[n] = 1;
    // A stick without a hat reads 0, which would look like "up" for good.
    if (JoyHat(port) == -1.0f) StickHat[n] = 1;
  }
  return 0;
}

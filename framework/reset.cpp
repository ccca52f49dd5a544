/*
 * Puts the framework's drawing, sound and list state back to start values.
 */
#include "framework/framework.h"

void ResetFrameworkState() {
  DrawMax = {0, 50000, 50000};
  DrawCount = {};
  Channel = {};
  sfx = {};
  LChan = 20;
  MusicChannel = 0;
  comments.Clear();
  scoreget.Clear();
}

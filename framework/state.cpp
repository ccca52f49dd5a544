// Where the framework's state lives, and the one call that puts it back.
#include "framework/framework.h"

FrameworkState frameworkState;

void ResetFrameworkState() {
  frameworkState = {};
  ResetFrameworkTables();
}

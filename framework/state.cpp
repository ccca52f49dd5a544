// Where FrameworkState lives, and the one call that puts back all the
// framework's state (its tables: ResetFrameworkTables, tables.cpp).
#include "framework/framework.h"

FrameworkState frameworkState;

void ResetFrameworkState() {
  frameworkState = {};
  ResetFrameworkTables();
}

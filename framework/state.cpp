// Where the framework's state lives, and the one call that puts it back.
#include "framework/framework.h"

FrameworkState frameworkState;
List<ment> comments;
List<ore> scoreget;

void ResetFrameworkState() {
  frameworkState = {};
  comments.Clear();
  scoreget.Clear();
  ResetFrameworkTables();
}

// The reset of the tables the framework declares for the layers above it.
#include "framework/assets.h"
#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"

void ResetFrameworkTables() {
  settingsState = {};
  screenSizes = {};
  folderPaths = {};
  frameClock = {};
  pointerState = {};
  joysticks = {};
  fontTables = {};
  sharedImages = {};
  gameSession = {};
  gameProgress = {};
  playerRecord = {};
}

// Applying the display mode: mode list, window or full screen, virtual
// screen by aspect ratio, then every asset is loaded again.
#include "platform/display.h"
#include "framework/framework.h"
#include "platform/files.h"
#include "platform/text.h"
#include "play/play.h"
#include "shell/shell.h"

namespace {

const char* const kSeparator = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";

// The aspect tests, in whole numbers: the width's share gives the height.
bool Is16x9(int w, int h) { return w * 9 / 16 == h; }
bool Is16x10(int w, int h) { return w * 10 / 16 == h; }

// Integer division drops the fraction, so near misses pass: 1366 x 768 counts as 16:9 because 1366
// * 9 / 16 is 768.375, cut to 768.
bool QualifyingSize(int w, int h) { return Is16x10(w, h) || Is16x9(w, h) || w * 3 / 4 == h; }

}  // namespace

// Both outputs are always set: 1920 x 1080 gives 1600 x 900, 1680 x 1050 gives 1440 x 900, and 4:3
// or any other shape keeps 1280 x 960.
void VirtualSizeFor(int width, int height, int& vw, int& vh) {
  vw = 1280;
  vh = 960;
  if (Is16x9(width, height)) {
    vw = 1600;
    vh = 900;
  }
  if (Is16x10(width, height)) {
    vw = 1440;
    vh = 900;
  }
}

// Slots are filled from 1, so MostResses is both the count and the last used slot.
void BuildModeList() {
  MostResses = 0;
  const int count = CountGraphicsModes();
  for (int i = 0; i < count; ++i) {
    const GraphicsMode m = GetGraphicsMode(i);
    const int w = m.width, h = m.height;
    // The upper bound also keeps the products in the aspect tests within int range.
    if (w <= 0 || h <= 0 || w > 100000 || h > 100000) continue;
    if (!QualifyingSize(w, h)) continue;
    bool known = false;
    for (int s = 1; s <= MostResses; ++s)
      if (ResolutionW[s] == w && ResolutionH[s] == h) known = true;
    if (known) continue;
    // Slot 0 is skipped, so the last usable slot is size() - 1.
    if (MostResses + 1 >= static_cast<int>(ResolutionW.size())) break;
    ++MostResses;
    ResolutionW[MostResses] = w;
    ResolutionH[MostResses] = h;
    if (w == Options[OPT_WIDTH] && h == Options[OPT_HEIGHT]) {
      Options[OPT_MODE_INDEX] = MostResses;
      MyScrw = w;
      MyScrh = h;
    }
  }
  // If no listed mode matched the requested size, this puts back the size already in MyScrw and
  // MyScrh, so the options agree with what ChangeRes opens.
  Options[OPT_WIDTH] = MyScrw;
  Options[OPT_HEIGHT] = MyScrh;
}

int ChangeRes() {
  BuildModeList();

  Debug("");
  Debug(kSeparator);
  Debug("Applying Graphical Settings");
  // FirstRun becomes 1 in the splash of the first LoadCommon, so the first call has no display to
  // close.
  if (FirstRun == 1) {
    EndGraphics();
    Debug("\tChanged Graphics Mode ingame.");
  }
  Options[OPT_GFX_ENGINE] = 0;
  SetGraphicsDriver(GL2D_DRIVER, 2);
  Debug("\tUsing OpenGL Driver");

  int depth = 0;
  bool noFullScreen = false;
  if (Options[OPT_FULLSCREEN] == 1) {
    // The deepest colour mode wins; if none exists, depth stays 0, which opens a window.
    for (int d : {32, 24, 16}) {
      if (GraphicsModeExists(MyScrw, MyScrh, d, 0)) {
        depth = d;
        break;
      }
    }
    noFullScreen = depth == 0;
  }
  Debug("\tResolution : " + Str(MyScrw) + "x" + Str(MyScrh) + "," + Str(depth));

  // The marker only has to exist; its stream is not kept open.
  const std::string marker = GameDir + "crash.dat";
  if (!GameDir.empty()) {
    // Created before the display opens and deleted after the assets load, so it stays behind if
    // the run dies in between.
    const int f = WriteFile(marker);
    if (f != 0) CloseFile(f);
  }

  bool opened = Graphics(MyScrw, MyScrh, depth, 60, 0);
  if (!opened && depth != 0) {
    // A listed full-screen mode that the system still refuses: fall back to a window.
    noFullScreen = true;
    opened = Graphics(MyScrw, MyScrh, 0, 60, 0);
  }
  if (noFullScreen) AddComment("Can't set to fullscreen in this resolution.", 1);

  // Cleared first, since the tests below only ever set it to 1.
  Options[OPT_WIDESCREEN] = 0;
  VirtualSizeFor(MyScrw, MyScrh, VScrw, VScrh);
  if (Is16x9(MyScrw, MyScrh)) {
    Options[OPT_WIDESCREEN] = 1;
    Debug("\tWidescreen mode!");
  }
  if (Is16x10(MyScrw, MyScrh)) {
    Options[OPT_WIDESCREEN] = 1;
    Debug("\tWidescreen mode B (10:16)!");
  }
  SetVirtualResolution(static_cast<float>(VScrw), static_cast<float>(VScrh));

  // Must follow the size setup: fonts scale with MyScrw, and the first-load splash is placed by
  // VScrw and VScrh.
  LoadCommon();
  LoadGame();

  Debug(kSeparator);
  if (!GameDir.empty()) {
    ChangeDir(GameDir);
    DeleteFile(marker);
  }
  return 0;
}

// F11: the frame drawn so far, saved as a PNG in Files/.
#include "framework/framework.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/text.h"
#include "shell/shell.h"

std::string ScreenshotName(const std::string& date, const std::string& time) {
  return SFW(GameName1 + " " + GameName2 + " (Screenshot_" + date + "_" + time + ")") + ".png";
}

int SaveScreenshot() {
  Debug("");
  Debug("\tScreenshot");
  Debug("\tGrabbing Screenshot");
  const Pixmap picture = GrabPixmap(0, 0, MyScrw, MyScrh);

  ResetDraw();
  SetImageFont(Font[5]);
  Text(VScrw / 2, VScrh / 2 - 30, "Saving Screenshot", ALIGN_CENTRE, ALIGN_CENTRE);
  SetImageFont(Font[6]);
  Text(VScrw / 2, VScrh / 2 + 30, "Sometimes, this takes a while!", ALIGN_CENTRE, ALIGN_CENTRE);
  Flip(-1);

  const std::string time = CurrentTime();
  const std::string date = CurrentDate();
  const std::string name = ScreenshotName(date, time);
  Debug("\tSaving Screenshot : " + name);
  // With no display the grab is empty; that is a failure, not a blank file.
  const bool saved =
      !FilesDir.empty() && picture.width > 0 && picture.height > 0 && SavePixmapPNG(picture, FilesDir + name, 9);
  Debug("\tSaved Screenshot " + Str(saved ? 1 : 0));
  Debug("");
  if (!GameDir.empty()) ChangeDir(GameDir);
  AddComment(saved ? "Saved Screenshot" : "Could not save Screenshot", 1);
  return 0;
}

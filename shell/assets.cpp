// Shared assets: fonts scaled by the display width, icons, logos, the jingle
// and splash on the first load, the game folder's badges and sound effects.
#include "framework/framework.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/text.h"
#include "records/records.h"
#include "shell/shell.h"

namespace {

struct FontRole {
  int family;
  int base;
  int factor;  // 0 none, 1 size factor, 2 small-print factor
};

// Font slots 1..13.
const FontRole kFontRoles[13] = {
    {1, 24, 1}, {1, 16, 2}, {1, 16, 2},  {1, 20, 1}, {2, 96, 1}, {2, 72, 1}, {2, 32, 1},
    {1, 32, 1}, {1, 14, 1}, {3, 112, 0}, {3, 96, 0}, {3, 32, 0}, {3, 20, 0},
};
const int kGradedSizes[9] = {8, 12, 18, 24, 32, 40, 52, 64, 96};

std::string FamilyFile(int family) {
  if (family == 1) return CommonDir + MainFont + ".ttf";
  if (family == 2) return CommonDir + SubFont + ".ttf";
  return CommonDir + ThirdFont + ".ttf";
}

void LoadFonts() {
  float size = 1.0f, small = 1.0f;
  if (MyScrw < 900) {
    size = 1.2f;
    small = 1.4f;
  }
  if (MyScrw < 600) {
    size = 1.5f;
    small = 2.0f;
  }
  for (int slot = 1; slot <= 13; ++slot) {
    const FontRole& r = kFontRoles[slot - 1];
    const float f = r.factor == 1 ? size : r.factor == 2 ? small : 1.0f;
    const float px = static_cast<float>(r.base) * f;
    Font[slot] = LoadImageFont(FamilyFile(r.family), static_cast<int>(px), SMOOTHFONT);
  }
  for (int family = 1; family <= 3; ++family) {
    for (int step = 0; step <= 8; ++step) {
      const float px = static_cast<float>(kGradedSizes[step]) * size;
      Fontb[(family - 1) * 10 + step] = LoadImageFont(FamilyFile(family), static_cast<int>(px), SMOOTHFONT);
    }
  }
}

void Splash() {
  CLS3d(1);
  ResetDraw();
  DrawStripes(false);
  ResetDraw();
  SetSize(1.5f);
  DrawImage(logo, 0.4f * VScrh, 0.3f * VScrh, 0);
  DrawImage(BrimmelLogo, VScrw - 0.4f * VScrh, 0.7f * VScrh, 0);
  SetSize(1);

  const int ch = BadgeGet != 0 ? CueSound(BadgeGet) : 0;
  HoldJingleChannel(ch);
  if (ch != 0) {
    SetChannelVolume(ch, VolumeRule(Options[OPT_EFFECTS_VOLUME], Options[OPT_MASTER_VOLUME], 1.0f));
    ResumeChannel(ch);
  }
  Flip(-1);
  FirstRun = 1;
}

}  // namespace

int LoadCommon() {
  const bool firstLoad = FirstRun == 0;
  AutoMidHandle(true);
  Debug("");
  Debug("Loading : Common Objects");
  Debug("");
  Debug("Switching to Default Folder");
  Debug("");
  ChangeDir(CommonDir);

  Debug("\tDefault Fonts");
  LoadFonts();

  Debug("\tDefault Icons");
  ReplaceImage(CommonIconsF, LoadAnimImage(CommonDir + "icons.png", 16, 16, 0, 64, 3));
  ReplaceImage(CommonIcons, LoadAnimImage(CommonDir + "icons.png", 16, 16, 0, 64, 1));

  Debug("\tLogos");
  ReplaceImage(logo, LoadImage(CommonDir + "logo.png", 3));
  ReplaceImage(BrimmelLogo, LoadImage(CommonDir + "Brimmel.png", 3));

  Debug("\tBadgeGet");
  BadgeGet = LoadSound(CommonDir + "badgeget.wav", 0);

  if (FirstRun == 0) Splash();

  Debug("");
  Debug("Switching to Game Folder");
  ChangeDir(GameDir);
  ReplaceImage(BadgeIcons, LoadAnimImage(GameDir + "badges.png", 64, 64, 0, 16, 3));

  Debug("");
  Debug("Loading Sound effects");
  for (int n = 1; n <= 200; ++n) {
    const std::string name = Right("000" + Str(n), 3) + ".wav";
    if (FileType(GameDir + name) != FILETYPE_NONE) {
      Debug("\tSFX(" + Str(n) + ")");
      SetEffectSound(n, LoadSound(GameDir + name, 0));
    }
  }
  Debug("Sounds loaded");
  Debug("");

  // Only the first load reads the file. Each finished game is saved at once
  // and a save takes in what other copies wrote meanwhile; reading the file
  // again here would bring back the records the panel has pruned since.
  if (firstLoad) LoadScores();
  return 0;
}

// A fresh process state with an open 1280 x 960 display and the real icon
// sheet, for driving the overlay, its widgets and the pause menu frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/assets.h"
#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/image.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "shell_fixture.h"
#include "support/frames.h"

namespace screenstest {

using headless::DrawKind;
using headless::DrawRecord;

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::FreshState();
    DefaultSettings();
    DefaultControls();
    MouseInput = 1;
    AvailablePlayers = 1;
    UseDisplay(1280, 960);
    AutoMidHandle(true);
    CommonIcons = LoadAnimImage(TEST_FILES_DIR "/Common/icons.png", 16, 16, 0, 64, MASKEDIMAGE);
    CommonIconsF = LoadAnimImage(TEST_FILES_DIR "/Common/icons.png", 16, 16, 0, 64, MASKEDIMAGE | FILTEREDIMAGE);
    ASSERT_NE(CommonIcons, 0);
    LastFrame = MilliSecs();
  }
  void TearDown() override { support::FreshState(); }

  // Opens a display whose virtual screen equals its real size.
  static void UseDisplay(int w, int h) {
    ASSERT_TRUE(Graphics(w, h, 0, 60));
    SetVirtualResolution(static_cast<float>(w), static_cast<float>(h));
    MyScrw = VScrw = w;
    MyScrh = VScrh = h;
  }

  // The panel fully open, as after ten frames of opening.
  static void OpenPanel() {
    OptionScreen = 1;
    optin = 20;
  }

  // One overlay frame on an empty picture: what it drew is in Draws().
  static void Frame() {
    Flip(0);
    Option();
  }
  static const std::vector<DrawRecord>& Draws() { return headless::CurrentDraws(); }

  static std::vector<DrawRecord> Of(DrawKind kind) { return support::OfKind(Draws(), kind); }
  static const DrawRecord* TextDraw(const std::string& text) { return support::FindText(Draws(), text); }
  // The colour a draw was made in.
  static std::array<int, 3> Rgb(const DrawRecord& d) { return {d.red, d.green, d.blue}; }
  static std::vector<DrawRecord> ImagesOfFrame(int frame) {
    std::vector<DrawRecord> out;
    for (const auto& d : Draws())
      if (d.kind == DrawKind::Image && d.image == CommonIcons && d.frame == frame) out.push_back(d);
    return out;
  }
  static std::vector<std::string> TextsDrawn() {
    std::vector<std::string> out;
    for (const auto& d : Draws())
      if (d.kind == DrawKind::Text) out.push_back(d.text);
    return out;
  }
  // One left click counted for the next MouseHit(1).
  static void Click(int button = 1) {
    headless::PressMouse(button);
    headless::ReleaseMouse(button);
  }
};

}  // namespace screenstest

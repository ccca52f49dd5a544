// Options overlay and pause menu.
#pragma once

struct ScreensState {
  // Panel offset of the options overlay: -300 hidden, 20 fully open.
  int optin = -300;
};
extern ScreensState screensState;

inline auto& optin = screensState.optin;

// The screens' state back to its start values (overlay hidden).
void ResetScreensState();

// The options overlay, run by fps on every frame; slides with OptionScreen.
// Always 0.
int Option();

// The pause menu's own frame loop; 1 "Continue" or 99 "Quit", never else.
int PauseMe();

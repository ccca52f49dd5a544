// Options overlay and pause menu.
#pragma once

// Panel offset of the options overlay: -300 hidden, 20 fully open.
extern int optin;

// The options overlay, run by fps on every frame; slides with OptionScreen.
// Always 0.
int Option();

// The pause menu's own frame loop; 1 "Continue" or 99 "Quit", never else.
int PauseMe();

// Links between the headless backend's areas. Each area keeps its state in
// one file-local struct; these calls are how the others reach it.
#pragma once
#include <string>

namespace headless::detail {

// clock.cpp
int Now();                   // the clock without the busy-read step
void Advance(int ms);        // moves the clock on (counts as "something happening")
void RunDue();               // runs scripted callbacks whose frame or time has come
void NoteFlip(int frame);    // runs OnFlip and the AtFrame callbacks of the new frame
int FrameCostOf(int draws);  // virtual ms one Flip costs
void ResetClock();

// display.cpp
int RealWidth();
int RealHeight();
bool DisplayOpen();
void ResetDisplay();

// input.cpp
void ForgetHeldInput();  // a display closed or opened
int PointerX();
int PointerY();
void SetPointer(int x, int y);
void ResetInput();

// image.cpp, font.cpp, audio.cpp, app.cpp
void ResetImages();
void ResetFonts();
void ResetAudio();
void ResetApp();
void SetRunDir(const std::string& dir);  // what AppDir() reports from now on

}  // namespace headless::detail

// Test controls of the headless backend: virtual clock, scripted input,
// recorded draws and sound calls. Only tests include this header.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"

namespace headless {

// Thrown by EndProgram().
struct ProgramEnded {
  int code;
};

// Back to the state of a fresh process: clock 0, no display, no input,
// no records, no loaded images/fonts/sounds, default mode list and drivers,
// current folder unchanged, AppTitle empty, open file streams closed.
void Reset();

// Runs the program body (GameMain for the game) with the current folder set
// to dir (which should hold the Files/ tree); returns the code given to
// EndProgram, or the body's result. The previous folder comes back afterwards.
int RunProgram(const std::string& dir, const std::function<int()>& body);

// ---- clock ---------------------------------------------------------------
// Delay(ms) advances the clock by ms. Each Flip advances it by the frame cost.
// Reading MilliSecs() many times with nothing else happening also moves it on
// (every 8th consecutive read advances 1 ms), so no busy wait can hang.
void SetClock(int ms);
// The virtual clock as it stands, read without the side effect of MilliSecs().
int ClockNow();
void AdvanceClock(int ms);
// Virtual milliseconds one Flip costs, given the draws of the frame it shows.
// Default: 0.
void SetFrameCost(std::function<int(int drawsInFrame)> cost);
// Fixes what CurrentDate()/CurrentTime() return; empty strings restore the real
// local date and time.
void SetCalendar(const std::string& date, const std::string& time);

// ---- frames and scripted input -------------------------------------------
// Frames are counted by Flip: frame 0 is before the first flip.
int FrameCount();
// Runs fn when frame `frame` begins (right after the flip that ends frame-1;
// frame 0 runs at the first input/clock query after scheduling).
void AtFrame(int frame, std::function<void()> fn);
// Runs fn at the first query made when the clock has reached ms.
void AtTime(int ms, std::function<void()> fn);
// Called at every Flip, after the frame count advanced.
void OnFlip(std::function<void(int frame)> fn);
// Due callbacks run one at a time in (frame or time, scheduling) order; a
// query made inside a callback does not start other callbacks.

// Immediate input changes (use inside AtFrame/AtTime callbacks or directly).
void PressKey(int key);  // held, and one hit counted
void ReleaseKey(int key);
void TypeText(const std::string& text);  // queued for GetChar
void PressMouse(int button);
void ReleaseMouse(int button);
void MovePointer(int realX, int realY);  // real pixels
void RequestClose();
// True while HideMouse() is in force (ShowMouse() clears it).
bool PointerHidden();

// Joysticks: attach before the game scans them. buttons is how many (buttons
// 0..buttons-1); returns the port. A stick without a hat reads JoyHat 0.
int AttachJoystick(const std::string& name, int buttons, bool hasHat = true);
void SetJoyAxis(int port, char axis, float value);  // axis one of X Y Z R U V
void SetJoyButton(int port, int button, bool down);
void SetJoyHat(int port, float value);

// ---- display -------------------------------------------------------------
struct Mode {
  int width, height, depth, hertz;
};
// Mode list served by CountGraphicsModes/GetGraphicsMode. The default list is
// 640x480, 800x600, 1024x768, 1280x720, 1280x800, 1280x960, 1440x900,
// 1600x900, 1920x1080 at depths 16, 24, 32 and 60 Hz.
void SetModes(const std::vector<Mode>& modes);
// Makes Graphics() fail for full-screen opens (depth > 0).
void FailFullScreen(bool fail);
struct DisplayState {
  bool open;
  int width, height, depth;
  float virtualWidth, virtualHeight;
  int opens;  // Graphics() calls that succeeded
};
DisplayState Display();

// ---- recorded draws --------------------------------------------------------
enum class DrawKind { Cls, Rect, Line, Image, Text };
struct DrawRecord {
  DrawKind kind;
  int image = 0, frame = 0;  // Image
  float x = 0, y = 0;        // position in virtual units
  float x2 = 0, y2 = 0;      // Line end, Rect width/height
  std::string text;          // Text
  int font = 0;
  int red = 255, green = 255, blue = 255;
  float alpha = 1, rotation = 0, scaleX = 1, scaleY = 1, lineWidth = 1;
  int blend = MASKBLEND;
};
// Draws of the frame being drawn now (since the last flip).
const std::vector<DrawRecord>& CurrentDraws();
// Draws of the frame that the latest Flip presented.
const std::vector<DrawRecord>& LastFrameDraws();
int FlipCount();
std::vector<int> FlipSyncs();  // sync argument of every Flip so far
// Every text drawn since Reset, in order.
const std::vector<std::string>& AllTexts();

// Images loaded so far, freed ones too: the path each handle came from ("" for
// created ones).
std::string ImagePath(int image);
// Handle offset and load flags of an image (zeros for no image).
void ImageHandle(int image, float& x, float& y);
int ImageFlags(int image);
// Images, fonts and sounds loaded or created and not freed. A font or sound
// loaded again from the same unchanged file gives back its first handle.
int LiveImages();
int LiveFonts();
int LiveSounds();

// ---- audio -----------------------------------------------------------------
struct SoundCall {
  std::string op;  // "load", "alloc", "cue", "volume", "pan", "rate", "resume", "stop", "driver"
  int channel = 0;
  int sound = 0;
  float value = 0;
  std::string text;  // file path for "load", driver name for "driver"
  int dueMs = -1;    // "resume": the due time handed down, -1 for none
};
const std::vector<SoundCall>& SoundCalls();
void ClearSoundCalls();
// Driver names served by AudioDrivers(); OpenAL names are added only after
// EnableOpenALAudio, which succeeds when openalNames is not empty.
void SetAudioDriverNames(const std::vector<std::string>& names, const std::vector<std::string>& openalNames);
// Channels stay "playing" until stopped or until this many ms of virtual time
// passed since they were resumed (default 500); a SOUND_LOOP sound plays on
// until stopped.
void SetSoundLength(int ms);
// Channels the audio layer holds: idle, cued or sounding; finished ones are
// released when the next channel is made.
int LiveChannels();

}  // namespace headless

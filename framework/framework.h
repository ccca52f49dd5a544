// Framework helpers: drawing with the sprite budget, the engine test, control
// codes and their names, sound effects on the channel pool, comment lines and
// score popups, the clock and time stamps, and small text tools.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/list.h"

// ---- drawing helpers and sprite budget --------------------------------------

// Passing these yourself is the same as leaving the argument out.
inline constexpr float SizeOmitted = -37171648.0f;
inline constexpr float AlphaOmitted = 37171648.0f;

// Budget kinds: the slots of DrawMax and DrawCount that drawimg counts in.
enum BudgetKind { BUDGET_SPRITES = 1, BUDGET_GLOW = 2, BUDGET_PARTICLES = 3 };

struct ment;
struct ore;

// The framework's own state, with its start values; the names below refer to
// its members. ResetFrameworkState puts it back.
struct FrameworkState {
  // Sprite budget per kind (1 sprites, 2 glow passes, 3 particles); 20 slots.
  // Kinds 1 and 2 start at 50000 and kind 3 at 0 until the engine test runs.
  std::array<int, 20> DrawMax = {0, 50000, 50000};
  std::array<int, 20> DrawCount{};
  // 0..4 music voices, 5..19 kept for music, 20..255 effects in rotation,
  // 256 the start-up jingle.
  std::array<int, 260> Channel{};
  // Effect n (1..200) loaded from "NNN.wav"; 0 = none.
  std::array<int, 201> sfx{};
  // Effect slot used last; the first effect plays in slot 21.
  int LChan = 20;
  // The channel of PlayMusic, outside the pool.
  int MusicChannel = 0;
  // Comment lines and score popups (records below).
  List<ment> comments;
  List<ore> scoreget;
};
extern FrameworkState frameworkState;

inline auto& DrawMax = frameworkState.DrawMax;
inline auto& DrawCount = frameworkState.DrawCount;
inline auto& Channel = frameworkState.Channel;
inline auto& sfx = frameworkState.sfx;
inline auto& LChan = frameworkState.LChan;
inline auto& MusicChannel = frameworkState.MusicChannel;
inline auto& comments = frameworkState.comments;
inline auto& scoreget = frameworkState.scoreget;

// Text alignment on either axis; any other number aligns to the start.
enum TextAlign { ALIGN_START = 0, ALIGN_CENTRE = 1, ALIGN_END = 2 };
// halign/valign: ALIGN_CENTRE centre, ALIGN_END right/bottom, else left/top.
int Text(int x, int y, const std::string& txt, int halign = 0, int valign = 0);
int SetSize(float sx, float sy = SizeOmitted);
int SetRot(float degrees);
// Rotation 0, scale 1 x 1, white, alpha 1, alpha blending; the font stays.
int ResetDraw();
// SOLIDBLEND, ALPHABLEND, SHADEBLEND or LIGHTBLEND (platform/draw.h: 0 to 3);
// other codes change nothing.
int Blend(int mode);
// The stripe background of the title, the splash, the engine test and the name
// entry: bands of 30 units under a -45 degree turn, blue rising 0.5 a band from
// 50.5; reddish adds red falling from 49.5. Leaves the turn and colour set.
void DrawStripes(bool reddish);
// Colour clamped to 0..255 and truncated; alpha clamped to 0..1 when given.
int SetCol(float r, float g, float b, float a = AlphaOmitted);
// True when budgeted sprites are drawn (and the display flipped) this frame:
// frame skip off, or on and SkipDraw 0.
bool DrawnFrame();
// Draws one frame with the scaled top-left corner at (x, y), on drawn frames
// and within the budget of its kind.
int drawimg(int img, int x, int y, int frame, int kind);
// Starts a kind's count of draws in this frame again (the options overlay,
// for its own sprites).
void ClearDrawCount(BudgetKind kind);
// The image under kind 1, then the glow (the image itself when glow is 0)
// additively, gscale times larger, under kind 2; scale, alpha and blend are
// restored afterwards.
int GlowImg(int img, int x, int y, int frame, int glow, float gscale, float galpha);
int GlowImage(int img, int x, int y, int frame, int glow, float gscale, float galpha);
// Stores a freshly loaded image in handle and frees the one it replaces.
void ReplaceImage(int& handle, int fresh);
// Starts a frame: clears when clear is 1, zeroes the counts of kinds 1..10.
int CLS3d(int clear);
// Graded font: family 1..3 (else 1), step 0..8 (else 0).
int UseFont(int family, int step);
// Clamps with the upper bound first, so low wins when low > high; NaN gives low.
int Limit(int value, int low, int high);
float LimitF(float value, float low, float high);

// ---- debug log ---------------------------------------------------------------

// Appends one line (CR LF) to "Debug.txt" (the stream DebugFile); does nothing
// while no log is open.
int Debug(const std::string& txt);

// ---- engine test --------------------------------------------------------------

// Measures the sprites per frame this machine holds at the target rate, sets
// DrawMax 1..3 and UseFPS, switches frame skip on for a slow machine and logs
// the results through Debug. Always 0.
int AimFor(int target, int size);

// ---- control codes -------------------------------------------------------------

// A control code is 0 (unbound), a key code 1..255, or a joystick input:
// 250 + 50 x stick (sticks 1..4) + a sub-code.
constexpr int JOY_CODE_FIRST = 300;  // stick 1, sub-code 0
constexpr int JOY_AXIS_LAST = 11;    // sub-codes 0..11: axis directions Y- Y+ X- X+ Z- Z+ U- U+ V- V+ R- R+
constexpr int JOY_HAT_UP = 20;       // sub-codes 20..29: hat directions
constexpr int JOY_HAT_LEFT = 23;
constexpr int JOY_HAT_RIGHT = 25;
constexpr int JOY_HAT_DOWN = 28;
constexpr int JOY_HAT_LAST = 29;
constexpr int JOY_BUTTON_FIRST = 30;  // sub-codes 30..49: button 0..19
constexpr int JoyCode(int stick, int sub) { return 250 + 50 * stick + sub; }
constexpr int JoyStickOf(int code) { return code / 50 - 5; }
// The sub-code, for any code (negative for a negative one).
constexpr int JoySubOf(int code) { return code % 50; }

// 1 while the input the control code names is held.
int key(int code);
// key(KeyV[(player - 1) * 20 + control]); 0 for a slot outside the table.
int PlayKey(int control, int player);
// Control code of one input held now, or 0 (always 0 while F11 or F12 is held).
int GetKey();
// Strictly inside the rectangle: mx/my, or wx/wy for MouseWasin.
int Mousein(int x, int y, int w, int h);
int MouseWasin(int x, int y, int w, int h);
// Display name of a control code; every value has one.
std::string KeyName(int code);

// ---- sound effects and channel pool -------------------------------------------

// category% x master% / 100 / 100 x factor, clamped to 0..1.
float VolumeRule(int category, int master, float factor);
// Advances LChan (256 wraps to 20), stops a still-sounding channel there and
// allocates one into an empty slot; returns the slot. For every user of the
// effect rotation (effects and badge sounds).
int NextEffectSlot();
int PlaySFX(int n, float rate, float vol, float pan);
int PlayMusic(int sound);
// Stops what still sounds in a pool slot and empties the slot.
void ReleaseChannel(int slot);
// The start-up jingle's channel, held in slot 256 outside the rotation.
void HoldJingleChannel(int channel);
// Effect n (1..200) of the game folder; out-of-range numbers are ignored.
void SetEffectSound(int n, int sound);

// ---- comment lines and score popups -------------------------------------------

struct ment : Object {
  int tick = 0;
  std::string txt;
  int c = 0;
};

struct ore : Object {
  int n = 0;
  float x = 0, y = 0;
  int t = 0;
  int r = 0, g = 0, b = 0;
};

int AddComment(const std::string& txt, int c);
// Adds points to score and raises a popup there in colour r, g, b.
int Gimme(int points, int x, int y, int r, int g, int b);
// Ages, draws and removes the score popups; first step of fps.
int DrawScores();
// Ages, draws and removes the comment lines at the bottom left; the last
// drawing of fps before the flip. Selects scale 1 and Font[3] itself; rotation
// and blend are those fps's ResetDraw left.
int DrawComments();

// ---- clock and time stamps -----------------------------------------------------

// The platform's millisecond clock, unchanged. Compare readings by difference.
int MMillisecs();
// later - earlier in wrapping 32-bit arithmetic: right across a clock wrap,
// where a reading plus a delay would overflow.
int MillisecsBetween(int earlier, int later);
// Milliseconds since an earlier MMillisecs reading.
int ElapsedMillisecs(int since);
// a + b in wrapping 32-bit arithmetic, as the clock and the score add up.
int WrappingAdd(int a, int b);
// Seconds in a calendar of 31-day months; date "" uses today's date text.
std::int64_t Timestamp(const std::string& date = "");
std::string StampTime(std::int64_t ts);  // HH:MM:SS
std::string StampDate(std::int64_t ts);  // DD-MM-YYYY

// ---- text utilities and spare tools ------------------------------------------

// Field n (from 1) of the trimmed text at delim; "-+-" for a missing field,
// except that field 2 of a text without delim is the whole text.
std::string SplitText(const std::string& s, const std::string& delim, int n, int spaces = 0);
// Removes the characters that may not stand in a file name.
std::string SFW(const std::string& s);
std::string IniLeft(const std::string& line);   // key, trimmed, upper case
std::string IniRight(const std::string& line);  // value, trimmed
int Hex2Int(const std::string& s);
std::string XorEncrypt(const std::string& s);
std::string XorDecrypt(const std::string& s);
std::string Qelrunch(const std::string& s);   // run-length pack
std::string Qeulrunch(const std::string& s);  // unpack

// ---- calendar helpers ------------------------------------------------------------

std::string MillstoTime(int count, int seconds, int minutes, int hours);
// Dates as DD-MM-YYYY. 0 Sunday .. 6 Saturday.
int CalenderDay(const std::string& date);
int CalenderDays(const std::string& date);
// style 0 short, 1 long; "" for anything else.
std::string MonthName(int month, int style);

// ---- tests ---------------------------------------------------------------------

// The framework's state and the tables it declares back to their start
// values (budget, channel pool, rotation index, comment and popup lists, and
// ResetFrameworkTables). The frame hooks stay as wired.
void ResetFrameworkState();
// The tables of framework/settings.h, frame.h, controls.h, assets.h and
// progress.h back to their start values.
void ResetFrameworkTables();

// The headless backend as tests and whole-program runs use it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/common/pngio.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/headless/headless.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/joystick.h"

namespace {

namespace fs = std::filesystem;

// The backend keeps clock, input, display and callbacks as global state, so each test starts and
// ends with a Reset. Tests that expect the clock at 0 or a first frame of 0 depend on it.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }
};

TEST_F(HeadlessTest, ScriptedClickReachesMouseHitOnce) {
  ASSERT_TRUE(Graphics(800, 600));
  // Callbacks are tied to the number of flips done so far. Two flips have happened when the loop
  // reaches f = 2, so the press shows in the third entry; the release is due one flip later,
  // before the fourth is asked.
  headless::AtFrame(2, [] {
    headless::MovePointer(400, 300);
    headless::PressMouse(1);
  });
  headless::AtFrame(3, [] { headless::ReleaseMouse(1); });
  std::vector<int> hits, downs;
  for (int f = 0; f < 5; ++f) {
    hits.push_back(MouseHit(1));
    downs.push_back(MouseDown(1));
    // The first question took the hit and cleared the count, while MouseDown goes on telling the
    // state of the button.
    EXPECT_EQ(MouseHit(1), 0) << "a hit is reported once";
    Flip(0);
  }
  EXPECT_EQ(hits, (std::vector<int>{0, 0, 1, 0, 0}));
  EXPECT_EQ(downs, (std::vector<int>{0, 0, 1, 0, 0}));
  EXPECT_EQ(MouseHit(2), 0);
  EXPECT_EQ(MouseX(), 400);
}

TEST_F(HeadlessTest, KeyHitsCountUntilAskedAndFlushForgets) {
  headless::PressKey(KEY_SPACE);
  headless::ReleaseKey(KEY_SPACE);
  // Two presses with one release between them: the count stands at 2 and the key is still held.
  headless::PressKey(KEY_SPACE);
  EXPECT_TRUE(KeyDown(KEY_SPACE));
  EXPECT_EQ(KeyHit(KEY_ENTER), 0);
  EXPECT_EQ(KeyHit(KEY_SPACE), 2);
  EXPECT_EQ(KeyHit(KEY_SPACE), 0);
  headless::PressKey(KEY_A);
  // Typed characters wait in a queue of their own, apart from key presses. Only the "h" is taken
  // before the flush, so the byte E9 must be dropped by it.
  headless::TypeText("h\xe9");
  EXPECT_EQ(GetChar(), 'h');
  FlushKeys();
  EXPECT_FALSE(KeyDown(KEY_A));
  EXPECT_EQ(KeyHit(KEY_A), 0);
  EXPECT_EQ(GetChar(), 0);
  // out-of-range codes are refused, not indexed
  headless::PressKey(300);
  // The number lies beyond the key codes, so both the press and the question must do nothing; a
  // negative code and a ninth mouse button are treated alike.
  EXPECT_FALSE(KeyDown(300));
  EXPECT_EQ(KeyHit(-1), 0);
  EXPECT_FALSE(MouseDown(9));
}

TEST_F(HeadlessTest, TypedLatin1ComesBackAsByteCodes) {
  headless::TypeText("A\xe9\xff");
  EXPECT_EQ(GetChar(), 'A');
  // The codes must come back as 233 and 255. Passed through a signed char they would turn
  // negative. An empty queue answers 0.
  EXPECT_EQ(GetChar(), 0xE9);
  EXPECT_EQ(GetChar(), 0xFF);
  EXPECT_EQ(GetChar(), 0);
}

TEST_F(HeadlessTest, NewDisplayForgetsInputButNotCloseRequest) {
  ASSERT_TRUE(Graphics(640, 480));
  headless::PressKey(KEY_Z);
  headless::PressMouse(1);
  headless::TypeText("x");
  headless::RequestClose();
  ASSERT_TRUE(Graphics(800, 600));
  EXPECT_FALSE(KeyDown(KEY_Z));
  EXPECT_EQ(KeyHit(KEY_Z), 0);
  EXPECT_FALSE(MouseDown(1));
  EXPECT_EQ(MouseHit(1), 0);
  EXPECT_EQ(GetChar(), 0);
  // A close asked for while the program changes its display must not get lost, or the player's
  // wish to quit would be forgotten by the next screen.
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate()) << "the close request is reported once";
}

TEST_F(HeadlessTest, BusyWaitOnClockEnds) {
  // a wait that only reads the clock must still finish
  int start = MilliSecs();
  // The counter turns a wait that would not end into a failed test. A run of eight reads moves the
  // clock by 1 ms, so 100 ms take about 800 reads, far below the limit.
  int reads = 0;
  while (MilliSecs() < start + 100) ASSERT_LT(++reads, 100000);
  EXPECT_GE(MilliSecs(), start + 100);
  // and a wait polling input in between as well
  start = MilliSecs();
  reads = 0;
  while (MilliSecs() - start < 20) {
    // Polling input does not move the clock, so it must not restart the count of reads either;
    // otherwise this loop would not get past its first millisecond.
    KeyHit(KEY_ESCAPE);
    ASSERT_LT(++reads, 100000);
  }
}

TEST_F(HeadlessTest, ClockMovesOnlyByDelayFlipCostAndBusyReads) {
  EXPECT_EQ(MilliSecs(), 0);
  Delay(250);
  EXPECT_EQ(MilliSecs(), 250);
  // The cost function is given the number of draws in the frame. Cls counts as one and DrawRect as
  // another, so the flip costs 10 + 2 = 12 ms and the clock goes from 250 to 262.
  headless::SetFrameCost([](int draws) { return 10 + draws; });
  ASSERT_TRUE(Graphics(320, 200));
  Cls();
  DrawRect(0, 0, 1, 1);
  Flip(0);
  EXPECT_EQ(MilliSecs(), 262);
  // seven reads in a row leave it, the eighth moves it on
  headless::SetClock(1000);
  // Setting the clock has started the count afresh, so the reads made before it do not matter
  // here.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(MilliSecs(), 1000);
  EXPECT_EQ(MilliSecs(), 1001);
  // anything else moving the clock starts the count again
  for (int i = 0; i < 5; ++i) MilliSecs();
  // Moves 1001 to 1002 and clears the five reads just made. Had they been kept, the third read
  // below would already have been the eighth.
  Delay(1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(MilliSecs(), 1002);
  EXPECT_EQ(MilliSecs(), 1003);
}

TEST_F(HeadlessTest, ClockWrapsInsteadOfStopping) {
  // Five milliseconds below the largest int. Adding 10 wraps round to the smallest int plus 4,
  // which is what the next check spells out.
  headless::SetClock(2147483647 - 5);
  int start = MilliSecs();
  Delay(10);
  EXPECT_EQ(MilliSecs(), -2147483647 - 1 + 4);
  // a wait on the difference still ends
  int reads = 0;
  // The subtraction is done unsigned, where wrapping is defined; a signed difference across the
  // wrap would overflow. Right after the delay it gives 10, as it should.
  while (static_cast<int>(static_cast<unsigned>(MilliSecs()) - static_cast<unsigned>(start)) < 40)
    ASSERT_LT(++reads, 100000);
}

TEST_F(HeadlessTest, WaitsAroundZeroCostFlipsAndZeroDelaysEnd) {
  ASSERT_TRUE(Graphics(320, 200));
  int start = MilliSecs(), frames = 0;
  // The clock is read once per frame with drawing and a flip in between. Since those cost nothing
  // here, the reads must still add up, or the wait would not end.
  while (MilliSecs() < start + 50) {
    Cls();
    Flip(-1);
    ASSERT_LT(++frames, 100000);
  }
  start = MilliSecs();
  int loops = 0;
  while (MilliSecs() - start < 50) {
    // A delay of zero does not move the clock, so it must not clear the count of reads.
    Delay(0);
    ASSERT_LT(++loops, 100000);
  }
}

TEST_F(HeadlessTest, AtFrameAndAtTimeRunWhenDue) {
  ASSERT_TRUE(Graphics(320, 200));
  std::vector<std::string> log;
  headless::AtFrame(0, [&] { log.push_back("f0@" + std::to_string(headless::FrameCount())); });
  headless::AtFrame(2, [&] { log.push_back("f2@" + std::to_string(headless::FrameCount())); });
  headless::AtFrame(1, [&] {
    log.push_back("f1@" + std::to_string(headless::FrameCount()));
    headless::AtFrame(1, [&] { log.push_back("again"); });  // scheduled for now: next query
  });
  headless::AtTime(50, [&] { log.push_back("t50@" + std::to_string(MilliSecs())); });
  headless::OnFlip([&](int frame) { log.push_back("flip" + std::to_string(frame)); });
  // Asking for input is one of the points where due callbacks run. Only the one for frame 0 is
  // due, though it was scheduled with the others.
  EXPECT_EQ(KeyHit(KEY_A), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"f0@0"}));
  Flip(0);
  // Within a flip the OnFlip hook comes first, already with the new number, and then the callbacks
  // for that frame. They run by frame and not in the order they were scheduled: the one for frame
  // 2 is still waiting.
  EXPECT_EQ(log, (std::vector<std::string>{"f0@0", "flip1", "f1@1"}));
  // A callback that schedules another for the current frame does not run it in the same pass. That
  // keeps one that reschedules itself from looping for ever inside a single query.
  PollSystem();
  EXPECT_EQ(log.back(), "again");
  Delay(49);
  // Still the four entries from before: at 49 ms the callback for 50 is not due yet.
  EXPECT_EQ(log.size(), 4u);
  Delay(1);
  EXPECT_EQ(log.back(), "t50@50");
  Flip(-1);
  EXPECT_EQ(log.back(), "f2@2");
  EXPECT_EQ(headless::FlipCount(), 2);
  EXPECT_EQ(headless::FlipSyncs(), (std::vector<int>{0, -1}));
}

TEST_F(HeadlessTest, DrawsCarryStateInVirtualUnits) {
  int font = LoadImageFont("/nonexistent.ttf", 12);
  EXPECT_EQ(font, 0);
  DrawRect(1, 2, 3, 4);  // no display: nothing recorded
  EXPECT_TRUE(headless::CurrentDraws().empty());
  ASSERT_TRUE(Graphics(800, 600));
  SetVirtualResolution(1600, 1200);
  // Colour parts are clamped to 0..255, so this becomes 255, 0, 128.
  SetColor(300, -5, 128);
  // Alpha is clamped as well, to 1.
  SetAlpha(2.5f);
  SetBlend(LIGHTBLEND);
  SetBlend(42);  // ignored
  SetRotation(90);
  SetScale(2, 3);
  SetLineWidth(4);
  DrawLine(10, 20, 30, 40);
  // Comparisons with NaN are false, so a plain range check can let it through; it has to be
  // recorded as 0.
  SetAlpha(std::numeric_limits<float>::quiet_NaN());
  DrawText("hi", 100, 200);
  // Two frames, so 0 and 1 are valid numbers and 2 is one too many.
  int img = CreateImage(16, 8, 2);
  DrawImage(img, 5, 6, 1);
  DrawImage(img, 5, 6, 2);       // no such frame
  DrawImage(img + 99, 5, 6, 0);  // no such image
  const auto& d = headless::CurrentDraws();
  // The line, the text and one image. The two image draws with bad numbers leave no entry.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].kind, headless::DrawKind::Line);
  // Recorded as given. Scaled from the virtual 1600 to the real 800 it would be 5.
  EXPECT_EQ(d[0].x, 10);
  EXPECT_EQ(d[0].y2, 40);
  EXPECT_EQ(d[0].red, 255);
  EXPECT_EQ(d[0].green, 0);
  EXPECT_EQ(d[0].blue, 128);
  EXPECT_EQ(d[0].alpha, 1.0f);
  // The unknown mode 42 left the earlier one in force.
  EXPECT_EQ(d[0].blend, LIGHTBLEND);
  EXPECT_EQ(d[0].rotation, 90);
  EXPECT_EQ(d[0].scaleX, 2);
  EXPECT_EQ(d[0].scaleY, 3);
  EXPECT_EQ(d[0].lineWidth, 4);
  EXPECT_EQ(d[1].kind, headless::DrawKind::Text);
  EXPECT_EQ(d[1].text, "hi");
  EXPECT_EQ(d[1].alpha, 0.0f);
  EXPECT_EQ(d[2].image, img);
  EXPECT_EQ(d[2].frame, 1);
  // The flip hands the current list over to LastFrameDraws and starts an empty one; AllTexts keeps
  // gathering across frames.
  Flip(0);
  EXPECT_TRUE(headless::CurrentDraws().empty());
  EXPECT_EQ(headless::LastFrameDraws().size(), 3u);
  EXPECT_EQ(headless::AllTexts(), (std::vector<std::string>{"hi"}));
  // a new display starts from the default state
  ASSERT_TRUE(Graphics(640, 480));
  int r, g, b;
  GetColor(r, g, b);
  float sx, sy;
  GetScale(sx, sy);
  // Three times 255, that is white.
  EXPECT_EQ(r + g + b, 765);
  EXPECT_EQ(GetAlpha(), 1.0f);
  EXPECT_EQ(GetBlend(), MASKBLEND);
  EXPECT_EQ(GetRotation(), 0.0f);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  EXPECT_EQ(VirtualResolutionWidth(), 640.0f);
  EXPECT_EQ(VirtualResolutionHeight(), 480.0f);
  // Counts the displays opened since the last Reset, the second one included.
  EXPECT_EQ(headless::Display().opens, 2);
}

TEST_F(HeadlessTest, PointerScalesToVirtualResolution) {
  ASSERT_TRUE(Graphics(800, 600));
  SetVirtualResolution(1600, 900);
  headless::MovePointer(400, 300);
  // 400 of 800 real pixels is half of the virtual 1600, and 300 of 600 is half of 900. The two
  // axes scale separately.
  EXPECT_FLOAT_EQ(VirtualMouseX(), 800);
  EXPECT_FLOAT_EQ(VirtualMouseY(), 450);
  MoveVirtualMouse(1600, 450);
  // The same sum backwards: 1600 * 800 / 1600 = 800 across and 450 * 600 / 900 = 300 down.
  EXPECT_EQ(MouseX(), 800);
  EXPECT_EQ(MouseY(), 300);
  HideMouse();
  EXPECT_TRUE(headless::PointerHidden());
  ShowMouse();
  EXPECT_FALSE(headless::PointerHidden());
}

TEST_F(HeadlessTest, ModesAndFullScreenFailure) {
  EXPECT_EQ(CountGraphicsModes(), 27);
  EXPECT_EQ(GetGraphicsMode(0).width, 640);
  // With 27 modes the last valid number is 26. A number outside the list gives a mode of width 0
  // and no error.
  EXPECT_EQ(GetGraphicsMode(27).width, 0);
  EXPECT_EQ(GetGraphicsMode(-1).width, 0);
  EXPECT_TRUE(GraphicsModeExists(1600, 900));
  EXPECT_TRUE(GraphicsModeExists(1600, 900, 24, 60));
  EXPECT_FALSE(GraphicsModeExists(1600, 900, 8));
  EXPECT_FALSE(GraphicsModeExists(1601, 0));
  headless::SetModes({{1024, 768, 32, 60}, {320, 200, 8, 60}});
  EXPECT_EQ(CountGraphicsModes(), 1) << "modes below 16 bits are not listed";
  headless::FailFullScreen(true);
  EXPECT_FALSE(Graphics(1024, 768, 32));
  EXPECT_FALSE(GraphicsOpen());
  // Depth 0 asks for a window, which the forced failure does not touch; a depth of 32 asks for the
  // full screen.
  EXPECT_TRUE(Graphics(1024, 768, 0));
  EXPECT_EQ(GraphicsWidth(), 1024);
  EndGraphics();
  EXPECT_EQ(GraphicsWidth(), 0);
}

TEST_F(HeadlessTest, ImagesReallyDecodeAndScreenshotsReallyWrite) {
  fs::path dir = fs::temp_directory_path() / ("hl_img_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Four bytes per pixel, 64 by 32 pixels.
  std::vector<std::uint8_t> px(64 * 32 * 4, 200);
  ASSERT_TRUE(EncodePNGFile((dir / "strip.png").string(), 64, 32, px.data(), 9));
  // Set before loading, because it acts on images made after it: the 16 by 16 cells below get
  // their handle at 8, 8.
  AutoMidHandle(true);
  int whole = LoadImage((dir / "strip.png").string());
  EXPECT_EQ(ImageWidth(whole), 64);
  EXPECT_EQ(ImageHeight(whole), 32);
  EXPECT_EQ(headless::ImagePath(whole), (dir / "strip.png").string());
  // The strip holds 4 by 2 cells of 16 pixels. Starting at cell 2, six frames use cells 2 to 7,
  // exactly to the end; a seventh would need cell 8 and the load is refused.
  int anim = LoadAnimImage((dir / "strip.png").string(), 16, 16, 2, 6);
  EXPECT_EQ(ImageFrames(anim), 6);
  EXPECT_EQ(ImageWidth(anim), 16);
  float hx, hy;
  headless::ImageHandle(anim, hx, hy);
  EXPECT_EQ(hx, 8);
  EXPECT_EQ(hy, 8);
  EXPECT_EQ(LoadAnimImage((dir / "strip.png").string(), 16, 16, 2, 7), 0) << "only 8 cells exist";
  EXPECT_EQ(LoadImage((dir / "missing.png").string()), 0);
  AutoMidHandle(false);
  int plain = CreateImage(10, 10);
  headless::ImageHandle(plain, hx, hy);
  EXPECT_EQ(hx, 0);

  ASSERT_TRUE(Graphics(320, 200));
  // The area is cut at the display's edge: 320 - 300 = 20 columns and 200 - 150 = 50 rows remain.
  Pixmap shot = GrabPixmap(300, 150, 100, 100);
  EXPECT_EQ(shot.width, 20);
  EXPECT_EQ(shot.height, 50);
  ASSERT_TRUE(SavePixmapPNG(GrabPixmap(0, 0, 320, 200), (dir / "shot.png").string()));
  // Reading the screenshot back proves that a valid picture was written, which a mere check for
  // the file would not.
  DecodedImage back;
  ASSERT_TRUE(DecodePNGFile((dir / "shot.png").string(), back));
  EXPECT_EQ(back.width, 320);
  EXPECT_EQ(back.height, 200);
  // A pixmap without pixels is refused.
  EXPECT_FALSE(SavePixmapPNG(Pixmap{}, (dir / "empty.png").string()));
  fs::remove_all(dir);
}

TEST_F(HeadlessTest, BuiltinFontMeasuresText) {
  SetImageFont(12345);  // names no font
  EXPECT_EQ(GetImageFont(), 0);
  EXPECT_GT(TextHeight(""), 0);
  // The height belongs to the font and not to the text, so even an empty string has one. Layout
  // code can rely on it for line spacing.
  EXPECT_EQ(TextHeight("Ag"), TextHeight(""));
  EXPECT_GT(TextWidth("AB"), TextWidth("A"));
  // The built-in font adds up widths letter by letter, with the same width for both letters.
  EXPECT_EQ(TextWidth("AB"), 2 * TextWidth("A"));
  EXPECT_EQ(TextWidth(""), 0);
}

TEST_F(HeadlessTest, JoysticksAsScripted) {
  EXPECT_EQ(JoyCount(), 0);
  EXPECT_EQ(JoyHat(0), -1.0f);
  int p = headless::AttachJoystick("Pad", 4, true);
  EXPECT_EQ(JoyCount(), 1);
  EXPECT_EQ(JoyName(p), "Pad");
  // Four buttons set the lowest four bits.
  EXPECT_EQ(JoyButtonCaps(p), 0xF);
  // Axis values are clamped to -1..1, so this is read back as -1.
  headless::SetJoyAxis(p, 'Y', -2.0f);
  headless::SetJoyAxis(p, 'V', 0.5f);
  headless::SetJoyButton(p, 2, true);
  headless::SetJoyHat(p, 0.25f);
  EXPECT_EQ(JoyY(p), -1.0f);
  EXPECT_EQ(JoyV(p), 0.5f);
  EXPECT_EQ(JoyX(p), 0.0f);
  EXPECT_TRUE(JoyDown(2, p));
  EXPECT_FALSE(JoyDown(1, p));
  // A button number the stick does not have reads as not pressed.
  EXPECT_FALSE(JoyDown(40, p));
  EXPECT_EQ(JoyHat(p), 0.25f);
  headless::SetJoyHat(p, -1.0f);
  EXPECT_EQ(JoyHat(p), -1.0f) << "centred";
  int q = headless::AttachJoystick("No hat", 2, false);
  // A hat position of 0 is a real direction, so the answer for a stick with no hat differs from
  // the -1 given for a centred hat or a missing stick.
  EXPECT_EQ(JoyHat(q), 0.0f) << "a stick without a hat";
  EXPECT_EQ(JoyHat(5), -1.0f) << "no stick";
  EXPECT_EQ(JoyX(7), 0.0f);
}

TEST_F(HeadlessTest, AudioDriversSoundsAndChannels) {
  EXPECT_EQ(AudioDrivers(), (std::vector<std::string>{"FreeAudio Pulse Audio", "FreeAudio ALSA", "Null"}));
  EXPECT_TRUE(AudioDriverExists("freeaudio alsa"));
  EXPECT_FALSE(AudioDriverExists("OpenAL Default"));
  EXPECT_TRUE(EnableOpenALAudio());
  // The new driver is put before "Null", which stays last.
  EXPECT_EQ(AudioDrivers(),
            (std::vector<std::string>{"FreeAudio Pulse Audio", "FreeAudio ALSA", "OpenAL Default", "Null"}));
  EXPECT_TRUE(SetAudioDriver("openal default"));
  // Names are matched without regard to case, but the listed spelling is what is kept.
  EXPECT_EQ(CurrentAudioDriver(), "OpenAL Default");
  EXPECT_FALSE(SetAudioDriver("Nonsense"));

  // Replaces the driver names; with the second list empty there is nothing for EnableOpenALAudio
  // to add, so it reports false.
  headless::SetAudioDriverNames({"FreeAudio X", "Null"}, {});
  EXPECT_FALSE(EnableOpenALAudio());
  EXPECT_EQ(AudioDrivers().size(), 2u);

  EXPECT_EQ(LoadSound("/nonexistent.wav"), 0);
  fs::path wav = fs::temp_directory_path() / ("hl_snd_" + std::to_string(::getpid()) + ".wav");
  {
    // 8 mono 16-bit samples at 8000 Hz
    std::vector<std::uint8_t> f = {'R', 'I', 'F', 'F', 52, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                   ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x40, 0x1F, 0,   0,   0x80, 0x3E,
                                   0,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  16,   0,   0,   0};
    // Room for the samples: eight of two bytes each, all silent.
    f.resize(f.size() + 16, 0);
    std::FILE* out = std::fopen(wav.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
  }
  // The failed load above was recorded too, and the list checked below must start with the good
  // one.
  headless::ClearSoundCalls();
  // Playing time is scripted: the file's own eight samples would last just 1 ms at 8000 Hz.
  headless::SetSoundLength(100);
  int snd = LoadSound(wav.string());
  ASSERT_NE(snd, 0);
  int ch = CueSound(snd);
  ASSERT_NE(ch, 0);
  EXPECT_FALSE(ChannelPlaying(ch)) << "cued paused";
  SetChannelVolume(ch, 0.5f);
  SetChannelRate(ch, 2.0f);
  ResumeChannel(ch);
  EXPECT_TRUE(ChannelPlaying(ch));
  // Sounds run on the headless clock, so nothing really waits here.
  Delay(100);
  EXPECT_FALSE(ChannelPlaying(ch)) << "finished after its length";
  StopChannel(ch);
  EXPECT_EQ(CueSound(0), 0);
  std::vector<std::string> ops;
  for (const auto& c : headless::SoundCalls()) ops.push_back(c.op);
  // The refused cue of sound 0 is recorded as well, while the questions to ChannelPlaying leave no
  // entry.
  EXPECT_EQ(ops, (std::vector<std::string>{"load", "cue", "volume", "rate", "resume", "stop", "cue"}));
  EXPECT_EQ(headless::SoundCalls()[0].text, wav.string());
  EXPECT_EQ(headless::SoundCalls()[2].value, 0.5f);
  EXPECT_EQ(headless::SoundCalls()[1].channel, ch);
  fs::remove(wav);
}

TEST_F(HeadlessTest, RunProgramEntersFolderAndCatchesProgramEnd) {
  fs::path dir = fs::temp_directory_path() / ("hl_run_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Files");
  const std::string before = CurrentDir();
  std::string seenDir, seenAppDir;
  auto body = [&] {
    seenDir = CurrentDir();
    seenAppDir = AppDir();
    ChangeDir("Files");
    // Leaves the body by an exception, so the return below is not reached and RunProgram gives
    // back 7.
    EndProgram(7);
    return 1;
  };
  EXPECT_EQ(headless::RunProgram(dir.string(), body), 7);
  EXPECT_EQ(seenDir, fs::canonical(dir).string());
  // AppDir ends in a slash, CurrentDir does not; code that joins file names must know which of
  // them it has.
  EXPECT_EQ(seenAppDir, fs::canonical(dir).string() + "/");
  // The body had gone into "Files" before it ended, so the return has to work from any folder and
  // also after an exception.
  EXPECT_EQ(CurrentDir(), before) << "the previous folder comes back";
  EXPECT_EQ(headless::RunProgram(dir.string(), [] { return 3; }), 3);
  // EndProgram from a scripted callback ends the run too
  auto spins = [] {
    // The loop below has no exit of its own. Its reads move the clock until the callback is due,
    // and the exception then passes out through MilliSecs.
    headless::AtTime(500, [] { EndProgram(0); });
    while (true) MilliSecs();
    return 1;
  };
  EXPECT_EQ(headless::RunProgram(dir.string(), spins), 0);
  EXPECT_EQ(CurrentDir(), before);
  fs::remove_all(dir);
}

TEST_F(HeadlessTest, ResetForgetsEverything) {
  // From here to the Reset each kind of state is given a value other than its default, so that
  // something left standing would show in the checks.
  AppTitle = "x";
  ASSERT_TRUE(Graphics(320, 200));
  DrawText("a", 0, 0);
  Flip();
  Delay(10);
  headless::RequestClose();
  headless::AttachJoystick("J", 1);
  AutoMidHandle(true);
  int img = CreateImage(4, 4);
  headless::Reset();
  EXPECT_TRUE(AppTitle.empty());
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(headless::FlipCount(), 0);
  EXPECT_EQ(headless::FrameCount(), 0);
  EXPECT_TRUE(headless::AllTexts().empty());
  EXPECT_FALSE(AppTerminate());
  EXPECT_EQ(JoyCount(), 0);
  EXPECT_FALSE(AutoMidHandleOn());
  // The handle from before the Reset names no image any more and is answered with 0.
  EXPECT_EQ(ImageWidth(img), 0);
  EXPECT_EQ(MilliSecs(), 0);
}

TEST_F(HeadlessTest, CalendarCanBeFixed) {
  headless::SetCalendar("05 Mar 2010", "12:34:56");
  EXPECT_EQ(CurrentDate(), "05 Mar 2010");
  EXPECT_EQ(CurrentTime(), "12:34:56");
  headless::SetCalendar("", "");
  // "05 Mar 2010" has 11 characters and "12:34:56" has 8. Only the lengths are checked, since the
  // values themselves move on.
  EXPECT_EQ(CurrentDate().size(), 11u);
  EXPECT_EQ(CurrentTime().size(), 8u);
}

TEST_F(HeadlessTest, CallbacksRunInTimeOrderAndSurviveProgramEnd) {
  std::vector<int> ran;
  headless::AtTime(30, [&] { ran.push_back(30); });
  headless::AtTime(10, [&] { ran.push_back(10); });
  headless::AtTime(20, [&] {
    ran.push_back(20);
    EndProgram(5);
  });
  headless::AtTime(20, [&] { ran.push_back(21); });
  Delay(5);
  EXPECT_TRUE(ran.empty());
  // Moves the clock past all four times but runs nothing itself, so the exception comes out of the
  // read inside the try block.
  headless::AdvanceClock(100);
  try {
    MilliSecs();
    // Reached only if the read came back normally.
    ADD_FAILURE() << "EndProgram must throw";
  } catch (const headless::ProgramEnded& e) {
    EXPECT_EQ(e.code, 5);
  }
  // Run by time and not by the order of scheduling: 10 comes before 20, and 30 is not reached
  // because the exception cut the pass short.
  EXPECT_EQ(ran, (std::vector<int>{10, 20}));
  // the callbacks after the one that ended the program still run later
  PollSystem();
  // Callbacks for the same time keep the order they were scheduled in, so 21 follows 20. The one
  // that threw is not run a second time.
  EXPECT_EQ(ran, (std::vector<int>{10, 20, 21, 30}));
  // and the clock queries work again (no callback left half-running)
  headless::AtTime(0, [&] { ran.push_back(0); });
  // Time 0 has long passed, so the callback is due at the very next query, here one for a key.
  KeyDown(KEY_A);
  EXPECT_EQ(ran.back(), 0);
}

TEST_F(HeadlessTest, LoadedFontMeasuresWithItsOwnMetrics) {
  const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // The measurements need a real font file, which the system may not have.
  if (!fs::exists(path)) GTEST_SKIP() << "fonts-dejavu-core not installed";
  int big = LoadImageFont(path, 40);
  int small = LoadImageFont(path, 12);
  ASSERT_NE(big, 0);
  ASSERT_NE(small, 0);
  SetImageFont(big);
  EXPECT_EQ(GetImageFont(), big);
  int bigW = TextWidth("Hello"), bigH = TextHeight("x");
  // The same height for a short and a long text, as with the built-in font.
  EXPECT_EQ(TextHeight("Hello, World g"), bigH);
  SetImageFont(small);
  EXPECT_LT(TextWidth("Hello"), bigW);
  EXPECT_LT(TextHeight(""), bigH);
  // fonts outlive displays, and text draws record the font in use
  ASSERT_TRUE(Graphics(320, 200));
  ASSERT_TRUE(Graphics(640, 480));
  // The handle was made before either display was opened and must still be valid after both.
  SetImageFont(big);
  EXPECT_EQ(TextWidth("Hello"), bigW);
  DrawText("Hello", 1, 2);
  // The font is stored with each text draw, so a test can tell later which one was in use.
  EXPECT_EQ(headless::CurrentDraws().back().font, big);
}

TEST_F(HeadlessTest, ResetClosesStreamsLeftOpen) {
  fs::path file = fs::temp_directory_path() / ("hl_stream_" + std::to_string(::getpid()) + ".txt");
  int f = WriteFile(file.string());
  ASSERT_NE(f, 0);
  // Left in the stream's buffer on purpose, with no flush and no close.
  WriteLine(f, "pending");
  headless::Reset();
  EXPECT_FALSE(CloseFile(f)) << "already closed";
  std::FILE* in = std::fopen(file.c_str(), "rb");
  ASSERT_TRUE(in);
  char buf[16] = {};
  // "pending" has 7 letters and CR LF adds 2. The buffer is larger than that, so a line written
  // twice would show as well.
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, in), 9u) << "the pending line was flushed";
  std::fclose(in);
  fs::remove(file);
}

}  // namespace

// Where the shell's own screens put their texts, images and boxes: the title
// screen at rest and on its first frame, the splash, the diagnostics overlay,
// the exit screen, and the font sizes by display width.
#include <algorithm>

#include "framework/framework.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/headless/headless.h"
#include "platform/image.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;
using headless::DrawKind;
using headless::DrawRecord;

namespace {

// One expected text: its anchor (before alignment), alignment, font slot and colour.
struct TextAt {
  const char* text;
  // For halign and valign, 1 means the text is centred on the anchor in that direction; with 0 the
  // anchor is the left or top edge itself.
  int x, y, halign, valign, fontSlot;
  int r, g, b;
  float alpha;
};

// Returns the first record with exactly this text, or null. The pointer leads into the caller's
// vector, so it is good only while that vector lives unchanged. A text drawn twice, such as a
// heading with its shadow, needs its own loop.
const DrawRecord* FindText(const std::vector<DrawRecord>& draws, const std::string& text) {
  for (const auto& d : draws)
    if (d.kind == DrawKind::Text && d.text == text) return &d;
  return nullptr;
}

// Undoes Text's alignment with the font the record was drawn in.
void ExpectTexts(const std::vector<DrawRecord>& draws, const std::vector<TextAt>& table) {
  for (const auto& t : table) {
    const DrawRecord* d = FindText(draws, t.text);
    // A missing text ends this helper only: the remaining rows are not checked, but the calling
    // test goes on.
    ASSERT_NE(d, nullptr) << t.text;
    // Text sizes are measured in the selected font, so the record's own font has to be selected
    // before the halves are added back. It stays selected afterwards.
    SetImageFont(d->font);
    int x = static_cast<int>(d->x), y = static_cast<int>(d->y);
    // The record holds the top left corner of the drawn text. A text 101 wide recorded at x 590
    // gives back 590 + 101 / 2 = 640, the half being cut to 50.
    if (t.halign == 1) x += TextWidth(t.text) / 2;
    if (t.valign == 1) y += TextHeight(t.text) / 2;
    EXPECT_EQ(x, t.x) << t.text;
    EXPECT_EQ(y, t.y) << t.text;
    EXPECT_EQ(d->font, Font[t.fontSlot]) << t.text;
    // If the slot had never been loaded, both sides of the font comparison could be 0 and still
    // agree; this rules that out.
    EXPECT_NE(d->font, 0) << t.text;
    EXPECT_EQ(d->red, t.r) << t.text;
    EXPECT_EQ(d->green, t.g) << t.text;
    EXPECT_EQ(d->blue, t.b) << t.text;
    EXPECT_FLOAT_EQ(d->alpha, t.alpha) << t.text;
  }
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override { FreshState(); }
  TempTree tree;
};

// 800 x 600 window: virtual 1280 x 960, centre (640, 480), credits panel 416 wide.
TEST_F(Layout, TitleAtRestAndOnItsFirstFrame) {
  std::vector<DrawRecord> first, rest;
  Script script;
  // Both frames are copied, because the next flip brings new records. The second copy is taken 40
  // frames later, when the slide must have ended, and Esc then lets the run finish. The lambdas
  // hold references to locals, which outlive RunScripted.
  script.onTitle = [&](int frame) {
    first = headless::LastFrameDraws();
    headless::AtFrame(frame + 40, [&] {
      rest = headless::LastFrameDraws();
      headless::PressKey(27);
    });
  };
  RunScripted(tree, script);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(rest.empty());

  // the pointer rests at (0, 0), outside the start box: the prompt is pink
  ExpectTexts(rest, {
                        {"Click Here to Start", 640, 480, 1, 1, 7, 255, 150, 150, 1},
                        {"Less", 540, 680, 0, 0, 8, 255, 255, 255, 0.5f},
                        {"Normal", 540, 730, 0, 0, 8, 255, 255, 255, 1},
                        {"More", 540, 780, 0, 0, 8, 255, 255, 255, 0.5f},
                        {"Vorrel", 640, 280, 1, 1, 5, 255, 255, 255, 1},
                        {"Skorp", 640, 340, 1, 1, 6, 255, 255, 255, 1},
                        {"A Game by Morvath", 213, 532, 1, 0, 3, 255, 255, 255, 1},
                        {"Keep it Simple!", 213, 712, 1, 0, 3, 255, 255, 255, 1},
                        {"Sound Effects by Morvath", 213, 912, 1, 0, 3, 255, 255, 255, 1},
                    });
  // slid in by one frame: 775 below or above the rest places
  ExpectTexts(first, {
                         {"Click Here to Start", 640, 1255, 1, 1, 7, 255, 150, 150, 1},
                         {"Less", 540, -95, 0, 0, 8, 255, 255, 255, 0.5f},
                         {"Vorrel", 640, -495, 1, 1, 5, 255, 255, 255, 1},
                         {"Skorp", 640, 1115, 1, 1, 6, 255, 255, 255, 1},
                         {"A Game by Morvath", 213 - 403, 532, 1, 0, 3, 255, 255, 255, 1},
                     });
  const DrawRecord* hint = FindText(rest, "Hit [Tab] for settings");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->x, 4);
  EXPECT_EQ(hint->y, 4);
  EXPECT_EQ(hint->font, Font[3]);

  // stripes: 97 rectangles turned -45 degrees, blue 50.5 truncated up to 98
  std::vector<const DrawRecord*> stripes;
  // The angle of -45 degrees is what tells stripes from other rectangles on the page. Record order
  // is draw order here, so front and back are the first and last stripe.
  for (const auto& d : rest)
    if (d.kind == DrawKind::Rect && d.rotation == -45) stripes.push_back(&d);
  ASSERT_EQ(stripes.size(), 97u);
  // Blue grows by a half per stripe: 50.5 is cut to 50, the next is 51, and the 97th is 50.5 + 96
  // * 0.5 = 98.5, cut to 98.
  EXPECT_EQ(stripes.front()->blue, 50);
  EXPECT_EQ(stripes[1]->blue, 51);
  EXPECT_EQ(stripes.back()->blue, 98);
  // The last stripe has 96 stripes of 30 units before it, and 96 * 30 = 2880. For rectangles x2
  // and y2 are the width and height, not a second corner, which is why y2 can be smaller than y.
  EXPECT_EQ(stripes.back()->y, 2880);
  EXPECT_EQ(stripes.back()->x, -100);
  EXPECT_EQ(stripes.back()->x2, 1280 + 1800);
  EXPECT_EQ(stripes.back()->y2, 30);
}

TEST_F(Layout, SplashLogosStripesAndJingle) {
  std::vector<DrawRecord> splash;
  int splashSync = 0;
  Script script;
  script.everyFlip = [&](int frame) {
    // The splash is the first frame flipped. Later frames pass through this hook too and must not
    // overwrite the copy, as the script still runs on through the title and the exit screen.
    if (frame == 1) {
      splash = headless::LastFrameDraws();
      splashSync = headless::FlipSyncs().back();
    }
  };
  RunScripted(tree, script);
  EXPECT_EQ(splashSync, -1);
  std::vector<const DrawRecord*> images;
  int stripes = 0;
  for (const auto& d : splash) {
    if (d.kind == DrawKind::Image) images.push_back(&d);
    if (d.kind == DrawKind::Rect && d.rotation == -45) ++stripes;
  }
  EXPECT_EQ(stripes, 97);
  ASSERT_EQ(images.size(), 2u);
  // by file: the exit screen loads both logos again under new handles
  auto EndsWith = [](const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  EXPECT_TRUE(EndsWith(headless::ImagePath(images[0]->image), "/logo.png"));
  // In the virtual 1280 x 960 screen the first logo sits at 30 percent both ways (384, 288) and
  // the second at 70 percent (896, 672).
  EXPECT_EQ(images[0]->x, 384);
  EXPECT_EQ(images[0]->y, 288);
  EXPECT_TRUE(EndsWith(headless::ImagePath(images[1]->image), "/Brimmel.png"));
  EXPECT_EQ(images[1]->x, 896);
  EXPECT_EQ(images[1]->y, 672);
  for (const auto* d : images) {
    EXPECT_FLOAT_EQ(d->scaleX, 1.5f);
    EXPECT_FLOAT_EQ(d->scaleY, 1.5f);
    EXPECT_EQ(d->rotation, 0);
  }
  // the jingle at sound-effect x master volume: 50 x 50 / 10000
  bool volume = false, resumed = false;
  for (const auto& c : headless::SoundCalls()) {
    // Channel 0 means that the jingle got no channel. Without that test, an empty slot would match
    // other calls made on channel 0.
    if (c.channel != Channel[256] || c.channel == 0) continue;
    // The exact comparison holds because 0.25 has an exact float value. Volume and resume are
    // looked for separately, so their order is not checked.
    volume = volume || (c.op == "volume" && c.value == 0.25f);
    resumed = resumed || c.op == "resume";
  }
  EXPECT_TRUE(volume);
  EXPECT_TRUE(resumed);
}

TEST_F(Layout, ExitScreen) {
  std::vector<DrawRecord> page;
  Script script;
  // The page is copied before the key is queued, since the key press ends the exit screen and with
  // it the run.
  script.onExit = [&](int frame) {
    page = headless::LastFrameDraws();
    headless::AtFrame(frame, [] { headless::PressKey(65); });
  };
  RunScripted(tree, script);
  ASSERT_FALSE(page.empty());
  ExpectTexts(page, {
                        {"This Game is Free", 320, 4, 0, 0, 8, 180, 255, 255, 1},
                        {"I do not ask for money.", 270, 44, 0, 0, 9, 180, 255, 255, 1},
                        {"I create these games for fun.", 270, 64, 0, 0, 9, 180, 255, 255, 1},
                        {"All I ask is that players send some feedback.", 270, 84, 0, 0, 9, 180, 255, 255, 1},
                        {"A comment, an email, a vote.", 270, 104, 0, 0, 9, 180, 255, 255, 1},
                        {"Do the right thing.", 270, 134, 0, 0, 9, 180, 255, 255, 1},
                        {"Support Homebrew games by", 270, 164, 0, 0, 9, 180, 255, 255, 1},
                        {"saying thanks to their developers.", 270, 184, 0, 0, 9, 180, 255, 255, 1},
                    });
  // the heading: shadow first, 2 right and 2 down, black at 0.8; then white
  struct Heading {
    const char* text;
    int fontSlot;
    float shadowX, shadowY, x, y;
  } headings[] = {{"Thanks for Playing", 6, 2, 222, 0, 220}, {"Send Feedback!", 7, 52, 276, 50, 274}};
  // Each heading is drawn twice with the same text, so both records are collected in draw order.
  // The shadow has to come first, or it would cover the white text.
  for (const auto& h : headings) {
    std::vector<const DrawRecord*> seen;
    for (const auto& d : page)
      if (d.kind == DrawKind::Text && d.text == h.text) seen.push_back(&d);
    ASSERT_EQ(seen.size(), 2u) << h.text;
    EXPECT_EQ(seen[0]->x, h.shadowX);
    EXPECT_EQ(seen[0]->y, h.shadowY);
    // One sum checks three colours: it is 0 for black, and the 765 expected below needs red, green
    // and blue at 255 each.
    EXPECT_EQ(seen[0]->red + seen[0]->green + seen[0]->blue, 0);
    EXPECT_FLOAT_EQ(seen[0]->alpha, 0.8f);
    EXPECT_EQ(seen[1]->x, h.x);
    EXPECT_EQ(seen[1]->y, h.y);
    EXPECT_EQ(seen[1]->red + seen[1]->green + seen[1]->blue, 3 * 255);
    EXPECT_FLOAT_EQ(seen[1]->alpha, 1);
    for (const auto* d : seen) EXPECT_EQ(d->font, Font[h.fontSlot]);
  }
  // dark blue background over the whole window, then the logos at half size by their corners
  const auto rect =
      std::find_if(page.begin(), page.end(), [](const DrawRecord& d) { return d.kind == DrawKind::Rect; });
  // The iterator must be checked before it is used; an ASSERT stops the test here when the page
  // holds no rectangle.
  ASSERT_NE(rect, page.end());
  EXPECT_EQ(rect->x, 0);
  EXPECT_EQ(rect->y, 0);
  EXPECT_EQ(rect->x2, 640);
  EXPECT_EQ(rect->y2, 480);
  EXPECT_EQ(rect->blue, 80);
  EXPECT_EQ(rect->red + rect->green, 0);
  std::vector<const DrawRecord*> images;
  for (const auto& d : page)
    if (d.kind == DrawKind::Image) images.push_back(&d);
  ASSERT_EQ(images.size(), 2u);
  // From (384, 224) there are 256 units left to the right and bottom edges of the 640 x 480 page,
  // so the second logo belongs in the lower right corner.
  const float corners[2][2] = {{0, 0}, {384, 224}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(images[i]->x, corners[i][0]);
    EXPECT_EQ(images[i]->y, corners[i][1]);
    EXPECT_FLOAT_EQ(images[i]->scaleX, 0.5f);
    // The -1 start values show that the call really filled both in. A handle of (0, 0) means that
    // the positions above are the images' top left corners.
    float hx = -1, hy = -1;
    headless::ImageHandle(images[i]->image, hx, hy);
    EXPECT_EQ(hx, 0);
    EXPECT_EQ(hy, 0);
  }
}

// The overlay is drawn by calling fps directly instead of running the whole program, so the test
// itself must set up the display, the three fonts and the limits that the overlay shows.
TEST_F(Layout, DiagnosticsOverlayLines) {
  tree.UseAsFolders();
  Graphics(800, 600, 0, 60, 0);
  SetVirtualResolution(1280, 960);
  // The three sizes differ, so the slots can be told apart when each line's font is checked.
  Font[1] = LoadImageFont(tree.Files() + "Common/" + MainFont + ".ttf", 24);
  Font[2] = LoadImageFont(tree.Files() + "Common/" + MainFont + ".ttf", 16);
  Font[3] = LoadImageFont(tree.Files() + "Common/" + MainFont + ".ttf", 17);
  // These limits come back as the second number of the counter lines, as in "Drawn Images :
  // 0/500".
  DrawMax[1] = 500;
  DrawMax[2] = 400;
  DrawMax[3] = 250;
  DebugMode = 1;
  LastFrame = 0;
  FramesPerSec = 0;
  fps(60, 1, 0);
  const auto& draws = headless::LastFrameDraws();
  const std::string first = std::to_string(FramesPerSec);
  struct Line {
    std::string text;
    int y, fontSlot;
  } lines[] = {{"Collection : 0", 40, 2},
               {"Drawn Images : 0/500", 80, 2},
               {"Drawn Glow : 0/400", 100, 2},
               {"Drawn Particles : 0/250", 120, 2},
               {"Hit F12 to remove this", 150, 2}};
  // the frame rate line is the first text at y 2, in Font 1
  const auto rate = std::find_if(draws.begin(), draws.end(),
                                 [](const DrawRecord& d) { return d.kind == DrawKind::Text && d.y == 2; });
  // The frame rate text changes from run to run, so the line is found by its position and its
  // wording is not compared.
  ASSERT_NE(rate, draws.end());
  EXPECT_EQ(rate->x, 2);
  EXPECT_EQ(rate->font, Font[1]);
  EXPECT_FLOAT_EQ(rate->scaleX, 1.5f);
  for (const auto& l : lines) {
    const DrawRecord* d = FindText(draws, l.text);
    ASSERT_NE(d, nullptr) << l.text;
    EXPECT_EQ(d->x, 2) << l.text;
    EXPECT_EQ(d->y, l.y) << l.text;
    EXPECT_EQ(d->font, Font[l.fontSlot]) << l.text;
    EXPECT_FLOAT_EQ(d->scaleX, 1.5f) << l.text;
    EXPECT_FLOAT_EQ(d->scaleY, 1.5f) << l.text;
    EXPECT_EQ(d->red + d->green + d->blue, 3 * 255) << l.text;
  }
  // The amount of memory differs between runs, so just the place and the start of the line are
  // checked; rfind with position 0 matches at the beginning of the text only.
  bool usedMemory = false;
  for (const auto& d : draws)
    usedMemory = usedMemory || (d.kind == DrawKind::Text && d.y == 60 && d.text.rfind("Used Memory : ", 0) == 0);
  EXPECT_TRUE(usedMemory);
  // the service ends the frame with Font 3 selected
  EXPECT_EQ(GetImageFont(), Font[3]);
}

// Pixel sizes by the display width: a font is told by its metrics against a
// reference loaded at the expected size.
TEST_F(Layout, FontSizesByDisplayWidth) {
  tree.UseAsFolders();
  Graphics(800, 600, 0, 60, 0);
  FirstRun = 1;  // no splash
  const std::string sample = "Vorrel Skorp 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";
  auto Metrics = [&](int font) {
    SetImageFont(font);
    return std::make_pair(TextWidth(sample), TextHeight(sample));
  };
  // Indexed by a case's family, which runs from 1 to 3; the empty entry at 0 keeps the numbers in
  // step.
  const std::string files[] = {"", CommonDir + MainFont + ".ttf", CommonDir + SubFont + ".ttf",
                               CommonDir + ThirdFont + ".ttf"};
  // The widths come in pairs on both sides of a limit. Font 1 is 24 pixels at 900, 28 from 899
  // down to 600, and 36 at 599, so a limit moved by one pixel fails a row.
  struct Case {
    int width;
    bool graded;  // a Fontb slot rather than a Font slot
    int slot, family, px;
  } cases[] = {
      {900, false, 1, 1, 24},   {899, false, 1, 1, 28},  {600, false, 1, 1, 28}, {599, false, 1, 1, 36},
      {900, false, 2, 1, 16},   {899, false, 2, 1, 22},  {599, false, 2, 1, 32}, {899, false, 4, 1, 24},
      {899, false, 5, 2, 115},  {599, false, 6, 2, 108}, {899, false, 9, 1, 16}, {599, false, 9, 1, 21},
      {599, false, 10, 3, 112}, {899, false, 13, 3, 20}, {800, true, 8, 1, 115}, {800, true, 0, 1, 9},
      {599, true, 26, 3, 78},   {1024, true, 14, 2, 32},
  };
  for (const auto& c : cases) {
    // Only the width variable changes; the window stays 800 wide. LoadCommon must therefore choose
    // by MyScrw, and it is called again for each row to load the fonts anew.
    MyScrw = c.width;
    LoadCommon();
    const int ref = LoadImageFont(files[c.family], c.px);
    const int bigger = LoadImageFont(files[c.family], c.px + 1);
    ASSERT_NE(ref, 0);
    // If two neighbouring sizes measured the same, a font one pixel too large would pass unseen.
    ASSERT_NE(Metrics(ref), Metrics(bigger));  // the sample tells neighbouring sizes apart
    const int font = c.graded ? Fontb[c.slot] : Font[c.slot];
    EXPECT_EQ(Metrics(font), Metrics(ref)) << "width " << c.width << (c.graded ? " Fontb " : " Font ") << c.slot;
  }
  EXPECT_EQ(CurrentDir() + "/", tree.Game());
}

}  // namespace

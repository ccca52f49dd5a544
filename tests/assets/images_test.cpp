// The generated images: size, format, tintability and the shapes the game's
// drawing code relies on.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "decode.h"

namespace {

// One image and what it must satisfy. w decides which size rule applies: nonzero demands exactly w
// x h and leaves maxSide unread.
struct ImageCase {
  std::string path;
  int w, h;     // 0: any size up to maxSide
  int maxSide;  // for the logos: must fit the splash and the exit screen
  bool grey;    // tinted by the palette when drawn, so r = g = b
};

// The sheet and sprite sizes fixed here are what the later tests build their cell arithmetic and
// pixel coordinates on, so change them together.
std::vector<ImageCase> ImageCases() {
  const std::string c = CommonDir(), g = GameDir();
  return {
      {c + "icons.png", 128, 128, 0, false},   {c + "logo.png", 0, 0, 512, false},
      {c + "Brimmel.png", 0, 0, 512, false},   {g + "badges.png", 256, 256, 0, false},
      {g + "spike.png", 8, 8, 0, true},        {g + "ball.png", 8, 8, 0, true},
      {g + "ball2.png", 8, 8, 0, true},        {g + "shooter.png", 32, 32, 0, true},
      {g + "arc.png", 64, 64, 0, true},        {g + "hole.png", 128, 128, 0, true},
      {g + "holeglow.png", 128, 128, 0, true}, {g + "star.png", 128, 128, 0, true},
  };
}

class ImageFiles : public ::testing::TestWithParam<ImageCase> {};

// Checks the stored format, not the decoded pixels: ReadPng would turn a palette or grey file into
// RGBA too, and only colourType and bitDepth reveal it.
TEST_P(ImageFiles, DecodesAsRgbaAtItsSize) {
  const ImageCase& c = GetParam();
  Png p;
  ASSERT_EQ(ReadPng(c.path, p), "") << c.path;
  EXPECT_EQ(p.colourType, PNG_COLOR_TYPE_RGBA) << c.path;
  EXPECT_EQ(p.bitDepth, 8) << c.path;
  if (c.w) {
    EXPECT_EQ(p.w, c.w) << c.path;
    EXPECT_EQ(p.h, c.h) << c.path;
  } else {
    EXPECT_GT(p.w, 32) << c.path;
    EXPECT_LE(p.w, c.maxSide) << c.path;
    EXPECT_LE(p.h, c.maxSide) << c.path;
  }
}

TEST_P(ImageFiles, IsVisibleAndTintable) {
  const ImageCase& c = GetParam();
  Png p;
  ASSERT_EQ(ReadPng(c.path, p), "") << c.path;
  int opaque = 0, brightest = 0, coloured = 0;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const auto* px = p.at(x, y);
      // The colour of a fully transparent pixel does not show, so it may be anything. Fainter
      // pixels still count towards coloured and brightest, while opaque needs alpha above 128.
      if (px[3] == 0) continue;
      if (px[3] > 128) opaque++;
      if (px[0] != px[1] || px[1] != px[2]) coloured++;
      brightest = std::max({brightest, int(px[0]), int(px[1]), int(px[2])});
    }
  EXPECT_GT(opaque, 0) << c.path << " has no solid pixel";
  // Tinting is taken to scale the image's own grey, so a tinted image needs equal channels and at
  // least one pixel near white. Other images only have to show something solid.
  if (c.grey) {
    EXPECT_EQ(coloured, 0) << c.path << " has coloured pixels; the palette tint would be off";
    EXPECT_GE(brightest, 230) << c.path << " is too dark to show its tint";
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, ImageFiles, ::testing::ValuesIn(ImageCases()),
                         [](const auto& info) { return CaseName(info.param.path); });

// Sum of alpha in one cell of a sheet.
long CellAlpha(const Png& p, int cell, int size) {
  // Cells count from 0, row by row. In the 128-wide icon sheet with 16-pixel cells there are 8 per
  // row, so cell 18 starts at x 32, y 32. The cell must lie inside the image, since Png::at checks
  // no bounds.
  int per = p.w / size;
  int ox = (cell % per) * size, oy = (cell / per) * size;
  long sum = 0;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) sum += p.at(ox + x, oy + y)[3];
  return sum;
}
// Adds up the absolute differences of red, green, blue and alpha over two cells of one sheet. A
// pixel can add up to 1020, and the colour under transparent pixels counts as well.
long CellDifference(const Png& p, int a, int b, int size) {
  int per = p.w / size;
  long diff = 0;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      const auto* pa = p.at((a % per) * size + x, (a / per) * size + y);
      const auto* pb = p.at((b % per) * size + x, (b / per) * size + y);
      for (int k = 0; k < 4; k++) diff += std::abs(int(pa[k]) - int(pb[k]));
    }
  return diff;
}

// A sheet cell to check; the text only explains a failure, while the index names the test.
struct CellCase {
  int cell;
  const char* what;
};

class IconCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(IconCells, CellIsDrawn) {
  Png p;
  // The limit is 6528, so 26 fully opaque pixels of the 256 are enough.
  ASSERT_EQ(ReadPng(CommonDir() + "icons.png", p), "");
  // At least a tenth of the cell's area at full alpha.
  EXPECT_GT(CellAlpha(p, GetParam().cell, 16), 16L * 16 * 255 / 10) << GetParam().what;
}

// Names are built from the index alone, so a cell may be listed only once.
INSTANTIATE_TEST_SUITE_P(
    UsedByTheGame, IconCells,
    ::testing::Values(CellCase{0, "engine test sprite"}, CellCase{3, "key cap"}, CellCase{7, "graph point"},
                      CellCase{8, "joystick hat"}, CellCase{9, "joystick axis"}, CellCase{10, "joystick button"},
                      CellCase{11, "screen 4:3"}, CellCase{12, "screen wide"}, CellCase{13, "windowed"},
                      CellCase{14, "full screen"}, CellCase{18, "draw all frames"}, CellCase{19, "frame skip"},
                      CellCase{21, "slider track left"}, CellCase{22, "slider track right"},
                      CellCase{23, "slider knob"}, CellCase{24, "audio driver 1"}, CellCase{25, "audio driver 2"},
                      CellCase{26, "audio driver 3"}, CellCase{27, "audio driver 4"}, CellCase{28, "audio driver 5"},
                      CellCase{29, "audio driver 6"}, CellCase{30, "audio driver 7"}, CellCase{31, "audio driver 8"},
                      CellCase{63, "pointer"}),
    [](const auto& info) { return "cell" + std::to_string(info.param.cell); });

TEST(IconSheet, StatesOfOneButtonLookDifferent) {
  Png p;
  ASSERT_EQ(ReadPng(CommonDir() + "icons.png", p), "");
  const int pairs[][2] = {{11, 12}, {13, 14}, {18, 19}, {24, 25}, {21, 22}};
  // The limit is 5120, an average of 20 per pixel summed over four channels. Six pixels that are
  // opaque white in one cell and transparent black in the other pass with 6120; five give 5100 and
  // fail.
  for (const auto& pr : pairs)
    EXPECT_GT(CellDifference(p, pr[0], pr[1], 16), 16L * 16 * 20) << "cells " << pr[0] << " and " << pr[1];
}

TEST(IconSheet, PointerTipIsTheCellCorner) {
  // The game puts the cell's top-left corner on the pointer position.
  Png p;
  ASSERT_EQ(ReadPng(CommonDir() + "icons.png", p), "");
  // Cell 63 is the last of the 8 x 8 sheet, so its corner is at 112, 112.
  int ox = (63 % 8) * 16, oy = (63 / 8) * 16;
  // The strongest of the 2 x 2 corner pixels counts, which lets a smoothed tip start one pixel in.
  int tip = std::max(
      {int(p.at(ox, oy)[3]), int(p.at(ox + 1, oy)[3]), int(p.at(ox, oy + 1)[3]), int(p.at(ox + 1, oy + 1)[3])});
  EXPECT_GT(tip, 128);
  EXPECT_LT(p.at(ox + 15, oy)[3], 40) << "the top-right corner should be clear";
}

TEST(IconSheet, SliderHalvesJoinIntoOneTrack) {
  Png p;
  ASSERT_EQ(ReadPng(CommonDir() + "icons.png", p), "");
  // Cells 21 and 22 are neighbours in one row: lx is 95 and rx is 96, touching columns, both read
  // at y 40, the middle of the cell. A gap on either side would show as a break in the track.
  int lx = (21 % 8) * 16 + 15, rx = (22 % 8) * 16, y = (21 / 8) * 16 + 8;
  EXPECT_GT(p.at(lx, y)[3], 200) << "left half does not reach its right edge";
  EXPECT_GT(p.at(rx, y)[3], 200) << "right half does not reach its left edge";
  EXPECT_LT(p.at(lx - 15, y)[3], 100) << "left half should end rounded inside its cell";
}

TEST(IconSheet, LabelledIconsKeepTheirCentreDark) {
  // Key names are drawn over the key cap and button in the icon's own colour,
  // so the middle of those cells must not be bright.
  Png p;
  ASSERT_EQ(ReadPng(CommonDir() + "icons.png", p), "");
  for (int cell : {3, 10})
    for (int dy = -2; dy <= 2; dy++)
      for (int dx = -3; dx <= 3; dx++) {
        // Covers a block 7 wide and 5 high around the cell's middle.
        const auto* px = p.at((cell % 8) * 16 + 8 + dx, (cell / 8) * 16 + 8 + dy);
        // Red scaled by alpha is what the pixel would show over black: red 120 at alpha 128 gives
        // 60 and passes, but the same red when opaque fails.
        EXPECT_LT(int(px[0]) * px[3] / 255, 90) << "cell " << cell << " at " << dx << "," << dy;
      }
}

TEST(Badges, SixteenDistinctMedals) {
  Png p;
  ASSERT_EQ(ReadPng(GameDir() + "badges.png", p), "");
  ASSERT_EQ(p.w % 64, 0);
  // Together with the width check this fixes the sheet at sixteen 64-pixel cells, so the loops
  // below stay inside the image. A 256 x 256 sheet gives 4 x 4.
  ASSERT_EQ((p.w / 64) * (p.h / 64), 16);
  for (int a = 0; a < 16; a++) {
    // A quarter of the cell's area at full alpha, a higher bar than the tenth asked of the icons.
    EXPECT_GT(CellAlpha(p, a, 64), 64L * 64 * 255 / 4) << "badge " << a + 1;
    // Starting at a + 1 compares each pair once and skips comparing a badge with itself.
    for (int b = a + 1; b < 16; b++)
      EXPECT_GT(CellDifference(p, a, b, 64), 64L * 64 * 30) << "badges " << a + 1 << " and " << b + 1;
  }
}

TEST(GameImages, ShooterPointsUp) {
  Png p;
  ASSERT_EQ(ReadPng(GameDir() + "shooter.png", p), "");
  int top = -1;
  // Only the outer loop stops on top, so the whole first row with a solid pixel is scanned. Every
  // solid pixel in that row must lie in columns 12 to 19, the middle eight of 32; a flat or
  // slanted top edge fails.
  for (int y = 0; y < p.h && top < 0; y++)
    for (int x = 0; x < p.w; x++)
      if (p.at(x, y)[3] > 128) {
        top = y;
        EXPECT_GE(x, 12) << "topmost solid pixel off the centre line";
        EXPECT_LE(x, 19) << "topmost solid pixel off the centre line";
      }
  // top is still -1 when no pixel is solid, which the upper limit alone would accept.
  EXPECT_GE(top, 0);
  EXPECT_LE(top, 6);
}

TEST(GameImages, HoleFillsItsImage) {
  // Drawn at size / 64, so the disc's edge is the hole's radius.
  Png p;
  ASSERT_EQ(ReadPng(GameDir() + "hole.png", p), "");
  EXPECT_GT(p.at(64, 64)[3], 128);
  // One pixel in from the left and top, and the matching spots on the right and bottom. The lower
  // limit of 64 allows for a softened edge there, while the corners below must be fully clear.
  for (auto [x, y] : {std::pair{64, 1}, {1, 64}, {126, 64}, {64, 126}}) EXPECT_GT(p.at(x, y)[3], 64) << x << "," << y;
  for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) EXPECT_EQ(p.at(x, y)[3], 0) << x << "," << y;
}

TEST(GameImages, SpikeStreaksAlongItsHeading) {
  // Drawn turned by the ball's heading, where 0 is straight up the screen.
  Png p;
  ASSERT_EQ(ReadPng(GameDir() + "spike.png", p), "");
  long column = 0, row = 0;
  for (int i = 0; i < 8; i++) {
    // Compares the two middle columns with the two middle rows. The central 2 x 2 pixels count in
    // both sums, so a round dot gives equal totals.
    column += p.at(3, i)[3] + p.at(4, i)[3];
    row += p.at(i, 3)[3] + p.at(i, 4)[3];
  }
  // The column must win by more than a quarter: with a row sum of 800 it needs at least 1001.
  EXPECT_GT(column, row + row / 4);
}

TEST(GameImages, GlowsFadeOutBeforeTheirEdge) {
  // Additive images with a hard border would show their square.
  for (const char* f : {"holeglow.png", "star.png", "ball2.png", "spike.png"}) {
    Png p;
    ASSERT_EQ(ReadPng(GameDir() + f, p), "") << f;
    int worst = 0;
    // One index walks all four borders, which works only because these images are square, as
    // ImageCases requires.
    for (int i = 0; i < p.w; i++)
      worst =
          std::max({worst, int(p.at(i, 0)[3]), int(p.at(i, p.h - 1)[3]), int(p.at(0, i)[3]), int(p.at(p.w - 1, i)[3])});
    EXPECT_LT(worst, 48) << f;
  }
}

}  // namespace

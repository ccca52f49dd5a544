// The palette lookup and what it leaves behind.
#include "platform/draw.h"
#include "playfield.h"

namespace {

using PaletteTest = Playfield;

TEST_F(PaletteTest, EntriesSetColourAlphaAndComponents) {
  struct Case {
    int c;
    int red, green, blue;
  };
  const Case cases[] = {{1, 255, 80, 80},  {2, 255, 180, 80}, {3, 255, 255, 80},
                        {4, 80, 255, 80},  {5, 80, 180, 255}, {6, 80, 80, 255},
                        {7, 180, 80, 255}, {8, 255, 80, 180}, {9, 180, 180, 180}};
  for (const Case& c : cases) {
    EXPECT_EQ(col(c.c, 0.5f), 0);
    int red = 0, green = 0, blue = 0;
    GetColor(red, green, blue);
    EXPECT_EQ(red, c.red) << c.c;
    EXPECT_EQ(green, c.green) << c.c;
    EXPECT_EQ(blue, c.blue) << c.c;
    EXPECT_FLOAT_EQ(GetAlpha(), 0.5f);
    EXPECT_EQ(r, c.red);
    EXPECT_EQ(g, c.green);
    EXPECT_EQ(b, c.blue);
  }
}

TEST_F(PaletteTest, OutsideIndexChangesNothing) {
  col(4, 0.25f);
  SetBlend(LIGHTBLEND);
  for (int c : {0, 10, -3}) {
    col(c, 1);
    int red = 0, green = 0, blue = 0;
    GetColor(red, green, blue);
    EXPECT_EQ(red, 80);
    EXPECT_EQ(green, 255);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.25f);
    EXPECT_EQ(r, 80);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 80);
  }
  EXPECT_EQ(GetBlend(), LIGHTBLEND);  // col never touches the blend
}

TEST_F(PaletteTest, AlphaOutsideRangeReachesThePlatformClamp) {
  col(1, 1.2f);
  EXPECT_FLOAT_EQ(GetAlpha(), 1.0f);
  col(1, -0.002f);
  EXPECT_FLOAT_EQ(GetAlpha(), 0.0f);
}

}  // namespace

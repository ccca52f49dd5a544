// The palette lookup: the colour it sets and the one it returns.
#include <filesystem>
#include <string>
#include <utility>

#include "platform/draw.h"
#include "playfield.h"

namespace {

using PaletteTest = Playfield;

// Each row is an index and its colour. One call to col must set the platform's drawing colour and
// alpha and also return the same components, so both routes are read back.
TEST_F(PaletteTest, EntriesSetColourAlphaAndComponents) {
  struct Case {
    int c;
    int red, green, blue;
  };
  const Case cases[] = {{1, 255, 80, 80}, {2, 255, 180, 80}, {3, 255, 255, 80}, {4, 80, 255, 80},  {5, 80, 180, 255},
                        {6, 80, 80, 255}, {7, 180, 80, 255}, {8, 255, 80, 180}, {9, 180, 180, 180}};
  for (const Case& c : cases) {
    const Rgb got = col(c.c, 0.5f);
    int red = 0, green = 0, blue = 0;
    GetColor(red, green, blue);
    EXPECT_EQ(red, c.red) << c.c;
    EXPECT_EQ(green, c.green) << c.c;
    EXPECT_EQ(blue, c.blue) << c.c;
    EXPECT_FLOAT_EQ(GetAlpha(), 0.5f);
    EXPECT_EQ(got.r, c.red) << c.c;
    EXPECT_EQ(got.g, c.green) << c.c;
    EXPECT_EQ(got.b, c.blue) << c.c;
  }
}

TEST_F(PaletteTest, OutsideIndexChangesNothingAndGivesBlack) {
  // Entry 4 leaves a known state of 80, 255, 80 at alpha 0.25. The calls below ask for alpha 1, so
  // a stray write to either colour or alpha would show.
  col(4, 0.25f);
  SetBlend(LIGHTBLEND);
  // The valid indexes are 1 to 9; 0 and 10 lie just outside each end, and -3 covers negatives.
  for (int c : {0, 10, -3}) {
    const Rgb got = col(c, 1);
    int red = 0, green = 0, blue = 0;
    GetColor(red, green, blue);
    EXPECT_EQ(red, 80);
    EXPECT_EQ(green, 255);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.25f);
    EXPECT_EQ(got.r, 0) << c;
    EXPECT_EQ(got.g, 0) << c;
    EXPECT_EQ(got.b, 0) << c;
  }
  EXPECT_EQ(GetBlend(), LIGHTBLEND);  // col never touches the blend
}

// Fading objects really reach such values: a new particle from a th 1 ball starts at 1.2, and a
// ball starting at 1 and losing 0.003 a pass stands at -0.002 after 334 passes.
TEST_F(PaletteTest, AlphaOutsideRangeReachesThePlatformClamp) {
  col(1, 1.2f);
  EXPECT_FLOAT_EQ(GetAlpha(), 1.0f);
  col(1, -0.002f);
  EXPECT_FLOAT_EQ(GetAlpha(), 0.0f);
}

}  // namespace

namespace {

// The current directory belongs to the whole process, so it is put back in TearDown, which runs
// even when an ASSERT ends a test early. The saved path is taken as the fixture is constructed,
// before the test body can change it.
class LoadGameTest : public Playfield {
 protected:
  void TearDown() override { std::filesystem::current_path(saved_); }
  std::filesystem::path saved_ = std::filesystem::current_path();
};

TEST_F(LoadGameTest, LoadsTheEightImagesFromTheGameFolder) {
  std::filesystem::current_path(std::string(TEST_FILES_DIR) + "/" GAME_SERIAL_DIR);
  EXPECT_EQ(LoadGame(), 0);
  // The pairs copy the handles by value, so this table has to be built after LoadGame has filled
  // them in.
  const std::pair<int, const char*> want[] = {
      {spike, "spike.png"}, {ball, "ball.png"}, {ball2, "ball2.png"},       {shooter, "shooter.png"},
      {arc, "arc.png"},     {hole, "hole.png"}, {holeglow, "holeglow.png"}, {star, "star.png"},
  };
  // Rising handles show the load order, because each image created gets a higher handle than the
  // one before.
  int previous = 0;
  for (const auto& [handle, file] : want) {
    EXPECT_NE(handle, 0) << file;
    const std::string path = headless::ImagePath(handle);
    EXPECT_GE(path.size(), std::string(file).size());
    EXPECT_EQ(path.substr(path.size() - std::string(file).size()), file);
    EXPECT_GT(handle, previous) << file << " loaded out of order";
    previous = handle;
  }
  EXPECT_GE(DrawMax[1], 1000);  // the engine test ran first
}

TEST_F(LoadGameTest, MissingImagesLeaveZeroHandlesAndTheGameStillDraws) {
  const auto empty = std::filesystem::temp_directory_path() / "play-noimages";
  std::filesystem::create_directories(empty);
  std::filesystem::current_path(empty);
  EXPECT_EQ(LoadGame(), 0);
  // The fixture had given all eight handles working images, so zeros here show that LoadGame
  // overwrote them.
  for (int h : {spike, ball, ball2, shooter, arc, hole, holeglow, star}) EXPECT_EQ(h, 0);
  MakeShooters();
  // The ball shares the hole's colour and lies 10 from its position, well within its size of 32,
  // so the passes below have a catch to score.
  AddHole(500, 500, 1, 32);
  AddBall(510, 500, 1, 1);
  MakeStars();
  StarPass();
  ShootersPass(gs);
  HolesPass(gs);
  GlowPass();
  BallsPass();
  TrailsPass();
  EXPECT_EQ(score, 55);  // play goes on without pictures
  // Step out of the folder before deleting it, since some platforms refuse to remove the current
  // directory; TearDown would come too late.
  std::filesystem::current_path(saved_);
  std::filesystem::remove_all(empty);
}

}  // namespace

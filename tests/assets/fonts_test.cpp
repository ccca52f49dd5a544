// The shipped fonts sit in Files/Common/ with their licence texts.
#include <gtest/gtest.h>

#include <string>

#include "decode.h"

namespace {

struct FontCase {
  const char* font;
  const char* licence;
  const char* family;  // named in its licence text
};

class ShippedFonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(ShippedFonts, FontAndLicenceAreThere) {
  const FontCase& c = GetParam();
  bool ok = false;
  std::string ttf = ReadFile(CommonDir() + c.font, ok);
  ASSERT_TRUE(ok) << c.font;
  ASSERT_GT(ttf.size(), 10000u) << c.font;
  const std::string sfntTrueType("\x00\x01\x00\x00", 4);
  EXPECT_TRUE(ttf.compare(0, 4, sfntTrueType) == 0 || ttf.compare(0, 4, "true") == 0) << c.font;

  std::string lic = ReadFile(CommonDir() + c.licence, ok);
  ASSERT_TRUE(ok) << c.licence;
  EXPECT_NE(lic.find(c.family), std::string::npos) << c.licence;
  EXPECT_NE(lic.find("icense"), std::string::npos) << c.licence;
}

INSTANTIATE_TEST_SUITE_P(Common, ShippedFonts,
                         ::testing::Values(FontCase{"Comfortaa-Bold.ttf", "Comfortaa-LICENSE.txt", "Comfortaa"},
                                           FontCase{"Play-Bold.ttf", "Play-LICENSE.txt", "Play"},
                                           FontCase{"DejaVuSans-Bold.ttf", "DejaVuSans-LICENSE.txt", "DejaVu"}),
                         [](const auto& info) { return CaseName(info.param.font); });

TEST(ShippedFonts, ComfortaaCarriesTheFullOpenFontLicence) {
  bool ok = false;
  std::string lic = ReadFile(CommonDir() + "Comfortaa-LICENSE.txt", ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(lic.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
  EXPECT_NE(lic.find("PERMISSION & CONDITIONS"), std::string::npos);
}

}  // namespace

// The shipped fonts sit in Files/Common/ with their licence texts.
#include <gtest/gtest.h>

#include <string>

#include "decode.h"

namespace {

// One font and its licence, both file names relative to CommonDir().
struct FontCase {
  const char* font;
  const char* licence;
  const char* family;    // named in its licence text
  const char* fullText;  // a line of the full licence, not only a reference to it
};

class ShippedFonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(ShippedFonts, FontAndLicenceAreThere) {
  const FontCase& c = GetParam();
  bool ok = false;
  std::string ttf = ReadFile(CommonDir() + c.font, ok);
  ASSERT_TRUE(ok) << c.font;
  // A size floor that a stub or an empty file fails; stopping here also keeps the header check
  // from running on too little data.
  ASSERT_GT(ttf.size(), 10000u) << c.font;
  // The explicit length is needed because the tag starts with a zero byte: built from the bare
  // literal, the string would be empty.
  const std::string sfntTrueType("\x00\x01\x00\x00", 4);
  EXPECT_TRUE(ttf.compare(0, 4, sfntTrueType) == 0 || ttf.compare(0, 4, "true") == 0) << c.font;

  std::string lic = ReadFile(CommonDir() + c.licence, ok);
  ASSERT_TRUE(ok) << c.licence;
  // The search is case-sensitive, so a row must spell the family as its licence does, such as
  // "LIBERATION" in capitals.
  EXPECT_NE(lic.find(c.family), std::string::npos) << c.licence;
  EXPECT_NE(lic.find(c.fullText), std::string::npos) << c.licence;
}

// Test names come from the font file, so "RobotoCondensed-Bold.ttf" runs as RobotoCondensed_Bold.
// Two rows whose names reduce to the same text would clash in GoogleTest.
INSTANTIATE_TEST_SUITE_P(Common, ShippedFonts,
                         ::testing::Values(FontCase{"RobotoCondensed-Bold.ttf", "RobotoCondensed-LICENSE.txt", "Roboto",
                                                    "TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION"},
                                           FontCase{"LiberationSansNarrow-Bold.ttf", "LiberationSansNarrow-LICENSE.txt",
                                                    "LIBERATION",
                                                    "TERMS AND CONDITIONS FOR COPYING, DISTRIBUTION AND MODIFICATION"},
                                           FontCase{"DejaVuSansCondensed-Bold.ttf", "DejaVuSansCondensed-LICENSE.txt",
                                                    "DejaVu", "Permission is hereby granted, free of charge"}),
                         [](const auto& info) { return CaseName(info.param.font); });

}  // namespace

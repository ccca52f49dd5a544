// The shipped fonts against the boxes the layouts give them: every fixed text
// of the title's credits panel, the exit screen and the name entry's heading
// lies inside its panel or window, at the display sizes a player picks.
#include <algorithm>
#include <sstream>

#include "framework/framework.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "records/records.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shelltest;
using headless::DrawKind;
using headless::DrawRecord;

namespace {

struct Box {
  float x, y, w, h;
};

// Texts of the frame that stick out of the box, one line each; counts the texts looked at.
std::string Outside(const std::vector<DrawRecord>& draws, const Box& box,
                    const std::function<bool(const DrawRecord&)>& which, int& checked) {
  std::ostringstream out;
  for (const auto& d : draws) {
    if (d.kind != DrawKind::Text || !which(d)) continue;
    ++checked;
    if (d.font == 0) out << "\"" << d.text << "\" is drawn without a loaded font\n";
    SetImageFont(d.font);
    const float w = static_cast<float>(TextWidth(d.text)), h = static_cast<float>(TextHeight(d.text));
    if (d.x < box.x || d.y < box.y || d.x + w > box.x + box.w || d.y + h > box.y + box.h)
      out << "\"" << d.text << "\" spans x " << d.x << ".." << d.x + w << ", y " << d.y << ".." << d.y + h
          << "; its box x " << box.x << ".." << box.x + box.w << ", y " << box.y << ".." << box.y + box.h << "\n";
  }
  return out.str();
}

bool IsCredit(const DrawRecord& d) {
  for (int n = 1; n < credits; ++n)
    if (!Credit[n].empty() && d.text == Credit[n]) return true;
  return false;
}

struct Size {
  int width, height;
  friend void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
};

class TextFit : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override { FreshState(); }
  TempTree tree;
};

TEST_P(TextFit, FixedTextsStayInsideTheirBoxes) {
  const Size s = GetParam();
  WriteBytes(tree.Files() + "Setup.ini",
             "Width=" + std::to_string(s.width) + "\r\nHeight=" + std::to_string(s.height) + "\r\n");
  std::string title, heading, exitPage;
  int creditLines = 0, exitTexts = 0;
  Script script;
  script.onTitle = [&](int frame) {
    headless::AtFrame(frame + 40, [&] {
      ASSERT_EQ(MyScrw, s.width);
      const auto& draws = headless::LastFrameDraws();
      // the credits panel at rest: the black rectangle at alpha 0.6
      auto panel = std::find_if(draws.begin(), draws.end(), [](const DrawRecord& d) {
        return d.kind == DrawKind::Rect && d.red + d.green + d.blue == 0 && d.alpha == 0.6f;
      });
      ASSERT_NE(panel, draws.end());
      title = Outside(draws, {panel->x, panel->y, panel->x2, panel->y2}, IsCredit, creditLines);
      headless::PressKey(27);
    });
  };
  script.onExit = [&](int frame) {
    exitPage = Outside(
        headless::LastFrameDraws(), {0, 0, 640, 480}, [](const DrawRecord&) { return true; }, exitTexts);
    headless::AtFrame(frame, [] { headless::PressKey(65); });
  };
  EXPECT_EQ(RunScripted(tree, script), 0);

  // The name entry on a display of the same size, with the fonts of the run.
  Graphics(s.width, s.height, 0, 60, 0);
  SetVirtualResolution(static_cast<float>(VScrw), static_cast<float>(VScrh));
  int headings = 0;
  headless::OnFlip([&](int) {
    if (headings > 0 || !LastFrameHasText("Enter Your Name")) return;
    heading = Outside(
        headless::LastFrameDraws(), {0, 0, static_cast<float>(VScrw), static_cast<float>(VScrh)},
        [](const DrawRecord& d) { return d.text == "Enter Your Name"; }, headings);
    headless::PressKey(KEY_ENTER);
    headless::AtTime(headless::ClockNow() + 30, [] { headless::ReleaseKey(KEY_ENTER); });
  });
  GetPlayerName();
  EXPECT_EQ(headings, 1);
  EXPECT_EQ(creditLines, 16) << "the non-empty credit lines";
  EXPECT_EQ(exitTexts, 12) << "heading and shadow twice, the free line and seven lines of plea";
  EXPECT_EQ(title, "");
  EXPECT_EQ(heading, "");
  EXPECT_EQ(exitPage, "");
}

INSTANTIATE_TEST_SUITE_P(DisplaySizes, TextFit,
                         ::testing::Values(Size{800, 600}, Size{1024, 768}, Size{1280, 720}, Size{640, 480}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

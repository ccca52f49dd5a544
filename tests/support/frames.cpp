/*
 * Searches and filters lists of draw records, and turns a list into text that can be held against
 * a recording on disk. DrawLines makes one line per record and BesideSource builds a path in a
 * source file's folder. CompareWithRecording then either writes the text to its path or reports
 * the first line that differs, an empty result meaning success.
 */
#include "support/frames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/bytes.h"

namespace support {

const headless::DrawRecord* FindText(const std::vector<headless::DrawRecord>& draws, const std::string& text) {
  // The result points into draws, so it holds only while that vector lives unchanged.
  for (const auto& d : draws)
    if (d.kind == headless::DrawKind::Text && d.text == text) return &d;
  return nullptr;
}

const headless::DrawRecord* FindText(const std::string& text) { return FindText(headless::LastFrameDraws(), text); }

bool LastFrameHasText(const std::string& text) { return FindText(text) != nullptr; }

bool AnyTextSeen(const std::string& text) {
  const auto& all = headless::AllTexts();
  return std::find(all.begin(), all.end(), text) != all.end();
}

int CountKind(const std::vector<headless::DrawRecord>& draws, headless::DrawKind kind) {
  return static_cast<int>(
      std::count_if(draws.begin(), draws.end(), [kind](const headless::DrawRecord& d) { return d.kind == kind; }));
}

std::vector<headless::DrawRecord> OfKind(const std::vector<headless::DrawRecord>& draws, headless::DrawKind kind) {
  std::vector<headless::DrawRecord> out;
  for (const auto& d : draws)
    if (d.kind == kind) out.push_back(d);
  return out;
}

std::string DrawLines(const std::vector<headless::DrawRecord>& draws) {
  // Indexed by the numeric value of DrawKind, so the names must keep the enum's order.
  static const char* const kinds[] = {"cls", "rect", "line", "image", "text"};
  std::string out;
  char buf[512];
  for (const auto& d : draws) {
    // %.9g gives a float back exactly
    std::snprintf(buf, sizeof buf,
                  "%s img %d/%d at %.9g,%.9g %.9g,%.9g font %d rgb %d,%d,%d a %.9g rot %.9g scale %.9g,%.9g lw %.9g "
                  "blend %d",
                  kinds[static_cast<int>(d.kind)], d.image, d.frame, d.x, d.y, d.x2, d.y2, d.font, d.red, d.green,
                  d.blue, d.alpha, d.rotation, d.scaleX, d.scaleY, d.lineWidth, d.blend);
    out += buf;
    // Appended outside buf, so a long text is not cut at 512 bytes.
    if (d.kind == headless::DrawKind::Text) out += " \"" + d.text + "\"";
    out += '\n';
  }
  return out;
}

std::string BesideSource(const char* sourceFile, const std::string& name) {
  const std::string file = sourceFile;
  // Without a '/', rfind gives npos and npos + 1 wraps to 0, which leaves name alone.
  return file.substr(0, file.rfind('/') + 1) + name;
}

std::string CompareWithRecording(const std::string& path, const std::string& text) {
  // Recording mode returns "" without comparing, so the calling test sees a match.
  if (std::getenv("GAME_RECORD_DRAWS")) {
    WriteBytes(path, text);
    std::fprintf(stderr, "recorded %s\n", path.c_str());
    return "";
  }
  if (!Exists(path)) return "no recording at " + path;
  const std::string want = ReadBytes(path);
  if (want == text) return "";
  std::istringstream a(want), b(text);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la)), moreB = static_cast<bool>(std::getline(b, lb));
    // All lines matched although the bytes differ: only one text ends in a newline, as with "a\n"
    // against "a".
    if (!moreA && !moreB) return "the texts differ in their line ends";
    if (!moreA || !moreB || la != lb)
      return path + " line " + std::to_string(line) + ":\n  recorded: " + (moreA ? la : "(end)") +
             "\n  now:      " + (moreB ? lb : "(end)");
  }
}

}  // namespace support

#include "support/frames.h"

#include <algorithm>

namespace support {

const headless::DrawRecord* FindText(const std::vector<headless::DrawRecord>& draws, const std::string& text) {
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
  return static_cast<int>(std::count_if(draws.begin(), draws.end(),
                                        [kind](const headless::DrawRecord& d) { return d.kind == kind; }));
}

std::vector<headless::DrawRecord> OfKind(const std::vector<headless::DrawRecord>& draws,
                                         headless::DrawKind kind) {
  std::vector<headless::DrawRecord> out;
  for (const auto& d : draws)
    if (d.kind == kind) out.push_back(d);
  return out;
}

}  // namespace support

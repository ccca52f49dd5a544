// What the recorded frames of the headless backend show.
#pragma once
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace support {

// The first text draw of this text in the list, or nullptr.
const headless::DrawRecord* FindText(const std::vector<headless::DrawRecord>& draws, const std::string& text);
// The text draw of the frame the latest Flip presented, or nullptr.
const headless::DrawRecord* FindText(const std::string& text);
// True when the frame the latest Flip presented drew this text.
bool LastFrameHasText(const std::string& text);
// True when any frame since the last headless::Reset drew this text.
bool AnyTextSeen(const std::string& text);

int CountKind(const std::vector<headless::DrawRecord>& draws, headless::DrawKind kind);
std::vector<headless::DrawRecord> OfKind(const std::vector<headless::DrawRecord>& draws,
                                         headless::DrawKind kind);

}  // namespace support

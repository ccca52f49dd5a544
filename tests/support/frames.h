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
std::vector<headless::DrawRecord> OfKind(const std::vector<headless::DrawRecord>& draws, headless::DrawKind kind);

// One line per draw with every field of its record, floats to the bit.
std::string DrawLines(const std::vector<headless::DrawRecord>& draws);
// "" when text equals the recording in the file at path, else where they part.
// With GAME_RECORD_DRAWS set in the environment the file is written from text
// instead: for a change that means to draw differently, whose diff is then read.
std::string CompareWithRecording(const std::string& path, const std::string& text);
// The file name beside a source file (pass __FILE__).
std::string BesideSource(const char* sourceFile, const std::string& name);

}  // namespace support

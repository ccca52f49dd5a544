// Whole files as bytes and as lines, for checking what the game wrote.
#pragma once
#include <string>
#include <vector>

namespace support {

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Lines split at LF, CR dropped; a final line end gives no extra empty line.
std::vector<std::string> ReadLines(const std::string& path);
bool Exists(const std::string& path);

}  // namespace support

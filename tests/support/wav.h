// Small WAV files written by the tests themselves: 16-bit PCM mono.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace support {

// The bytes of a 16-bit PCM mono WAV file of these samples.
std::string WavBytes(const std::vector<std::int16_t>& samples, int rate);
// Writes WavBytes to path; returns path.
std::string WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate);
// A 440 Hz tone at half scale.
std::vector<std::int16_t> Tone(int milliseconds, int rate);

}  // namespace support

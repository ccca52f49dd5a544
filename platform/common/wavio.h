// WAV decoding shared by both backends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DecodedSound {
  int rate = 0;                // samples per second
  int channels = 0;            // 1 or 2
  std::vector<float> samples;  // interleaved, -1..1
};

// 8/16/24/32-bit PCM and 32-bit float; false when missing or malformed.
bool DecodeWAVFile(const std::string& path, DecodedSound& out);

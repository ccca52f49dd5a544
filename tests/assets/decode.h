// Independent readers for the generated files, so the tests do not trust
// the generator's own writers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Png {
  int w = 0, h = 0;
  int colourType = -1, bitDepth = 0;
  std::vector<std::uint8_t> rgba;  // w * h * 4, expanded to RGBA 8-bit
  const std::uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};
// Empty string on success, else what went wrong.
std::string ReadPng(const std::string& path, Png& out);

struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
  double seconds() const { return rate ? double(samples.size()) / rate : 0; }
};
std::string ReadWav(const std::string& path, Wav& out);

std::string ReadFile(const std::string& path, bool& ok);

inline std::string FilesDir() { return TEST_FILES_DIR; }
inline std::string CommonDir() { return FilesDir() + "/Common/"; }
inline std::string GameDir() { return FilesDir() + "/" GAME_SERIAL_DIR "/"; }

// A test-name-safe form of a file name ("music/d1-3.wav" -> "d1_3").
std::string CaseName(const std::string& path);

// PNG decoding/encoding shared by both backends (libpng).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
  int width = 0, height = 0;
  bool hadAlpha = false;           // the file carried an alpha channel (or tRNS)
  std::vector<std::uint8_t> rgba;  // width*height*4, rows top to bottom
};

// False when the file is missing, truncated or not a PNG.
bool DecodePNGFile(const std::string& path, DecodedImage& out);
// 8-bit RGBA at the given zlib level 0..9. False unless the whole file was written.
bool EncodePNGFile(const std::string& path, int width, int height, const std::uint8_t* rgba, int compression);

// A PNG image file. Inputs of odd length get every chunk's CRC recomputed
// first, so that changes to a chunk's contents reach the decoder instead of
// stopping at its checksum; those of even length are read as they are.
#include "platform/common/pngio.h"
#include "tests/fuzz/fuzz_support.h"

#include <zlib.h>

#include <cstdlib>
#include <vector>

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void FixCrcs(std::vector<std::uint8_t>& png) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint64_t length = Be32(&png[at]);
    if (length > png.size() - at - 12) return;
    const uLong crc = crc32(0, &png[at + 4], static_cast<uInt>(length + 4));
    std::uint8_t* out = &png[at + 8 + length];
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzz::Scratch() + "image.png";
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size % 2 == 1) FixCrcs(bytes);
  fuzz::Put(path, bytes.data(), bytes.size());
  DecodedImage img;
  const bool ok = DecodePNGFile(path, img);
  if (ok != (img.rgba.size() == static_cast<std::size_t>(img.width) * img.height * 4 && !img.rgba.empty()))
    std::abort();
  return 0;
}

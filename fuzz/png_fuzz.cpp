// A PNG image file.
#include "fuzz/fuzz_support.h"
#include "platform/common/pngio.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzz::Scratch() + "image.png";
  fuzz::Put(path, data, size);
  DecodedImage img;
  const bool ok = DecodePNGFile(path, img);
  // Decoding must succeed exactly when the pixels are non-empty and fill width * height * 4 bytes;
  // a mismatch either way aborts, which the fuzzer reports.
  if (ok != (img.rgba.size() == static_cast<std::size_t>(img.width) * img.height * 4 && !img.rgba.empty())) std::abort();
  return 0;
}

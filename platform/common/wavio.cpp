// WAV reading: RIFF chunks in any order, PCM 8/16/24/32 and 32-bit float.
// Every size in the file is checked against what is really there.
#include "wavio.h"

#include "platform/files.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr long kMaxFileBytes = 128L * 1024 * 1024;  // far above any sample the game ships

// Put together byte by byte as little-endian, so neither the host's byte order nor the alignment
// of p matters. Each byte is widened first because shifting a promoted int by 24 could reach its
// sign bit.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& data) {
  return ReadWholeFile(path, data, kMaxFileBytes);
}

// Reads bits / 8 bytes at p, which the caller must have checked are there, and scales them to
// -1..1.
float Sample(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float v;
    std::uint32_t u = U32(p);
    std::memcpy(&v, &u, 4);
    if (!(v == v)) return 0.0f;  // NaN
    // Float files may go beyond full scale, even to infinity, so the value is clamped here; the
    // integer formats cannot exceed the range.
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
  }
  switch (bits) {
    // 8-bit samples are unsigned with silence at 128, unlike the wider signed ones.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
      std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                          static_cast<std::uint32_t>(p[2]) << 16;
      // Copies the sign bit into the top byte: 0x800000 becomes 0xFF800000, which is -8388608 and
      // scales to -1.
      if (raw & 0x800000u) raw |= 0xFF000000u;
      return static_cast<float>(static_cast<std::int32_t>(raw)) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
  }
}

bool DecodeWAV(const std::string& path, DecodedSound& out) {
  out = DecodedSound{};
  std::vector<std::uint8_t> d;
  if (!ReadWhole(path, d) || d.size() < 12) return false;
  if (std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) return false;

  const std::uint8_t* fmt = nullptr;
  size_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // A whole chunk header must fit, which also keeps the subtraction for avail from wrapping.
  while (pos + 8 <= d.size()) {
    const std::uint8_t* id = d.data() + pos;
    size_t size = U32(id + 4);
    size_t avail = d.size() - (pos + 8);
    // The first chunk of each kind counts and later ones are skipped. A format chunk that is cut
    // off fails the file, since its fields could not be read in full.
    if (std::memcmp(id, "fmt ", 4) == 0 && !fmt) {
      if (size > avail) return false;
      fmt = id + 8;
      fmtSize = size;
    } else if (std::memcmp(id, "data", 4) == 0 && !data) {
      // A cut-off data chunk keeps the samples that are there.
      data = id + 8;
      dataSize = size > avail ? avail : size;
    }
    if (size > avail) break;
    // Chunks are padded to an even length, and the size field leaves the pad byte out: a size of 5
    // moves on by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  if (!fmt || !data || fmtSize < 16) return false;

  std::uint16_t tag = U16(fmt);
  int channels = U16(fmt + 2);
  std::uint32_t rate = U32(fmt + 4);
  int bits = U16(fmt + 14);
  if (tag == 0xFFFE) {  // extensible: the real format is the sub-format's first two bytes
    // The sub-format starts at byte 24, so reading its first two bytes needs 26.
    if (fmtSize < 26) return false;
    tag = U16(fmt + 24);
  }
  bool isFloat;
  if (tag == 1) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    isFloat = false;
  } else if (tag == 3) {
    if (bits != 32) return false;
    isFloat = true;
  } else {
    return false;
  }
  if (channels != 1 && channels != 2) return false;
  // The upper bound also keeps the cast to int below within range.
  if (rate == 0 || rate > 1000000) return false;

  size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
  // The checks above rule out a zero divisor. A partial frame at the end is dropped: 10 bytes of
  // 16-bit stereo give 2 frames, so 4 samples.
  size_t frames = dataSize / frameBytes;
  out.rate = static_cast<int>(rate);
  out.channels = channels;
  out.samples.resize(frames * static_cast<size_t>(channels));
  const size_t step = static_cast<size_t>(bits / 8);
  for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = Sample(data + i * step, bits, isFloat);
  return true;
}
}  // namespace

bool DecodeWAVFile(const std::string& path, DecodedSound& out) {
  if (DecodeWAV(path, out)) return true;
  out = DecodedSound{};
  ReportUnloadable(path, "a WAV sound");
  return false;
}

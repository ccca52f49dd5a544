/*
 * Builds a WAV file in memory as a 44-byte header followed by the samples, low byte first whatever
 * the host's byte order. WriteWav saves those bytes, and Tone makes samples to feed it.
 */
#include "support/wav.h"

#include <cmath>
#include <fstream>

namespace support {

namespace {

void Put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string WavBytes(const std::vector<std::int16_t>& samples, int rate) {
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  std::string b = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 100 samples give data 200, 236 here and a 244-byte
  // file.
  Put32(b, 36 + data);
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of two-byte samples.
  Put32(b, static_cast<std::uint32_t>(rate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  b += "data";
  Put32(b, data);
  for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
  return b;
}

std::string WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
  const std::string bytes = WavBytes(samples, rate);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<std::int16_t> Tone(int milliseconds, int rate) {
  // Widened before multiplying; the division rounds down, so 10 ms at 22050 gives 220 samples.
  std::vector<std::int16_t> out(static_cast<std::size_t>(rate) * milliseconds / 1000);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(0.5 * std::sin(2 * 3.14159265358979 * 440.0 * i / rate) * 32767);
  return out;
}

}  // namespace support

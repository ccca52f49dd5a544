#include "wav_fixture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

void Put32(std::vector<char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::vector<char>& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
void PutTag(std::vector<char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/realinput-audio-XXXXXX";
    const char* made = mkdtemp(tmpl);
    path = made ? std::string(made) + "/" : "/tmp/";
  }
  ~TempDir() {
    std::error_code ec;
    if (path != "/tmp/") std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

std::string TempAudioDir() {
  static TempDir dir;
  return dir.path;
}

std::string WriteToneWAV(const std::string& name, int milliseconds) {
  const int rate = 44100;
  const int frames = rate * milliseconds / 1000;
  std::vector<char> b;
  PutTag(b, "RIFF");
  Put32(b, 36 + frames * 2);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, rate);
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, frames * 2);
  for (int i = 0; i < frames; ++i) {
    double v = 0.5 * std::sin(2 * 3.14159265358979 * 440.0 * i / rate);
    Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
  }
  std::string path = TempAudioDir() + name;
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
  return path;
}

std::string WriteJunkFile(const std::string& name) {
  std::string path = TempAudioDir() + name;
  std::ofstream(path, std::ios::binary) << "this is not a sound";
  return path;
}

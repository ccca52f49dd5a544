/*
 * Writes throwaway sound files into one temporary folder and times a wait. The writers share a
 * folder made at the first request and deleted at process exit.
 */
#include "wav_fixture.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/wav.h"

namespace {

struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/realinput-audio-XXXXXX";
    const char* made = mkdtemp(tmpl);
    // When mkdtemp fails the files go straight into /tmp/, which the destructor must then leave
    // alone.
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
  return support::WriteWav(TempAudioDir() + name, support::Tone(milliseconds, 44100), 44100);
}

std::string WriteJunkFile(const std::string& name) {
  std::string path = TempAudioDir() + name;
  std::ofstream(path, std::ios::binary) << "this is not a sound";
  return path;
}

int MsUntil(const std::function<bool()>& pred, int limit) {
  Uint64 start = SDL_GetTicks64();
  // A limit of 0 returns -1 without asking pred even once.
  while (SDL_GetTicks64() - start < static_cast<Uint64>(limit)) {
    if (pred()) return static_cast<int>(SDL_GetTicks64() - start);
    SDL_Delay(2);
  }
  return -1;
}

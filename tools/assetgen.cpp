// assetgen <FilesDir>: draws every image and synthesises every sound the game
// loads, into <FilesDir>/Common/ and <FilesDir>/217/ (and its music/ folder).
// The output depends on nothing but this code and the shipped fonts.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "assets.h"

#ifndef GAME_SERIAL_DIR
#define GAME_SERIAL_DIR "217"
#endif

namespace gen {

void Output::png(const std::string& dir, const std::string& name, const Image& img) {
  if (!WritePNG(dir + name, img)) {
    std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), name.c_str());
    failures++;
  }
}

void Output::wav(const std::string& dir, const std::string& name, const Buf& b) {
  if (!WriteWAV(dir + name, b)) {
    std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), name.c_str());
    failures++;
  }
}

}  // namespace gen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen <FilesDir>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  fs::path root(argv[1]);
  gen::Output out;
  out.common = (root / "Common").string() + "/";
  out.game = (root / GAME_SERIAL_DIR).string() + "/";
  out.music = (root / GAME_SERIAL_DIR / "music").string() + "/";
  for (const std::string& d : {out.common, out.game, out.music}) {
    std::error_code ec;
    fs::create_directories(d, ec);
    if (ec) {
      std::fprintf(stderr, "assetgen: cannot create %s: %s\n", d.c_str(), ec.message().c_str());
      return 1;
    }
  }
  gen::MakeGameImages(out);
  gen::MakeIcons(out);
  gen::MakeBadges(out);
  gen::MakeLogos(out);
  gen::MakeEffects(out);
  gen::MakeMusicSamples(out);
  return out.failures == 0 ? 0 : 1;
}

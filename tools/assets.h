// What the asset generator writes, one maker per kind of asset.
#pragma once
#include <string>

#include "raster.h"
#include "synth.h"

namespace gen {

struct Output {
  std::string common;  // Files/Common/
  std::string game;    // Files/NNN/
  std::string music;   // Files/NNN/music/
  int failures = 0;
  void png(const std::string& dir, const std::string& name, const Image& img);
  void wav(const std::string& dir, const std::string& name, const Buf& b);
  std::string font(const std::string& file) const { return common + file; }
};

void MakeGameImages(Output& out);
void MakeIcons(Output& out);
void MakeBadges(Output& out);
void MakeLogos(Output& out);
void MakeEffects(Output& out);
void MakeMusicSamples(Output& out);

}  // namespace gen

// A fresh music player in a temporary game folder with an empty "music/".
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace musictest {

// A short 16-bit mono WAV of a saw tone.
void WriteWav(const std::string& path);

class MusicFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes "music/" + name + ".ini".
  void Song(const std::string& name, const std::string& text) const;
  // A WAV for every bank slot: d1-1..8, d2-1..8, bass1..8, lead1..8, accompany1..8.
  void AllSamples() const;
  std::string dir_, back_;
};

// A fresh process, with the start-up volumes of 50 %.
void FreshMusic();

// A fresh process in the build's own game folder, with its songs and samples.
class ShippedFiles : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string back_;
};

}  // namespace musictest

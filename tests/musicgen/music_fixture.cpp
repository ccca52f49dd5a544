/*
 * Puts the music player into a known state around each test and gives it a folder to read from:
 * the shipped game folder, or a temporary one that a test fills with song rules and samples. Both
 * set-ups reset state and volumes, then remember the working directory before changing it, because
 * songs and samples are found relative to it. Both tear-downs stop the music before going back.
 */
#include "music_fixture.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/settings.h"
#include "musicgen/musicgen.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "support/state.h"
#include "support/wav.h"

namespace musictest {

void WriteWav(const std::string& path) {
  std::vector<std::int16_t> samples(200);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 20) * 1000 - 10000);
  support::WriteWav(path, samples, 22050);
}

void FreshMusic() {
  support::FreshState();
  Options[OPT_MASTER_VOLUME] = Options[OPT_MUSIC_VOLUME] = 50;
}

void ShippedFiles::SetUp() {
  FreshMusic();
  back_ = CurrentDir();
  ASSERT_TRUE(ChangeDir(TEST_FILES_DIR "/" GAME_SERIAL_DIR));
}

void ShippedFiles::TearDown() {
  QelM_Stop();
  ChangeDir(back_);
}

void MusicFixture::SetUp() {
  FreshMusic();
  char tmpl[] = "/tmp/music_XXXXXX";
  // mkdtemp writes the folder's real name over the X's, so the template is a writable array.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir_ = tmpl;
  std::filesystem::create_directory(dir_ + "/music");
  back_ = CurrentDir();
  ASSERT_TRUE(ChangeDir(dir_));
}

void MusicFixture::TearDown() {
  QelM_Stop();
  ChangeDir(back_);
  std::filesystem::remove_all(dir_);
}

void MusicFixture::Song(const std::string& name, const std::string& text) const {
  std::ofstream(dir_ + "/music/" + name + ".ini", std::ios::binary) << text;
}

void MusicFixture::AllSamples() const {
  for (int n = 1; n <= 8; ++n)
    for (const char* part : {"d1-", "d2-", "bass", "lead", "accompany"})
      WriteWav(dir_ + "/music/" + part + std::to_string(n) + ".wav");
}

}  // namespace musictest

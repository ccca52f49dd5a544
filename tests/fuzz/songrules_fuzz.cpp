// A song-rule file: read, its first patterns drawn and two of them played
// row by row.
#include "musicgen/musicgen.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool inScratch = [] {
    std::filesystem::current_path(fuzz::Scratch());
    std::filesystem::create_directory("music");
    return true;
  }();
  (void)inScratch;
  headless::Reset();
  ResetProgram();
  fuzz::Put("music/song.ini", data, size);
  QelM_NewSong("song", static_cast<int>(size), 125);
  for (int row = 0; row < 128 && QelM_Playing; ++row) {
    headless::SetClock(QelM_BeatAt + 1);
    QelM_Play();
  }
  for (int k = 0; k < 3; ++k) QelM_NextPattern();
  return 0;
}

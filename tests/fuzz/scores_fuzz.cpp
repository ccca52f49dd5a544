// "scores.dat": read, saved back and read again.
#include "platform/headless/headless.h"
#include "records/records.h"
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initialiser runs once per process, so the working directory changes before the
  // first input only, and the relative "scores.dat" below lands in the scratch folder.
  static const bool inScratch = [] {
    std::filesystem::current_path(fuzz::Scratch());
    return true;
  }();
  (void)inScratch;
  headless::Reset();
  ResetProgram();
  fuzz::Put("scores.dat", data, size);
  LoadScores();
  SaveScores();
  ResetRecords();
  LoadScores();
  return 0;
}

// "Setup.ini" through the start-up's settings step, then the lines a save
// would write from what it read.
#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  headless::Reset();
  ResetProgram();
  headless::SetAudioDriverNames({"OpenAL Default", "FreeAudio Pulse Audio", "FreeAudio SDL", "Null"}, {});
  DefaultControls();
  DefaultSettings();
  FilesDir = fuzz::Scratch();
  fuzz::Put(FilesDir + "Setup.ini", data, size);
  LoadIni();
  IniLines();
  return 0;
}

// "Debug.txt": one line per event, CR LF, written through DebugFile.
#include "platform/files.h"
#include "shell/shell.h"

int Debug(const std::string& txt) {
  // With no log (Files/ missing or read-only) the program goes on silently.
  if (DebugFile != 0) WriteLine(DebugFile, txt);
  return 0;
}

// "Debug.txt": one line per event, CR LF, written through DebugFile.
#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/files.h"

int Debug(const std::string& txt) {
  // With no log (Files/ missing or read-only) the program goes on silently.
  // Each line reaches the file at once, so a crash leaves the log up to it.
  if (DebugFile != 0 && WriteLine(DebugFile, txt)) FlushStream(DebugFile);
  return 0;
}

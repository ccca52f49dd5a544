/*
 * Resets the headless platform first, then the program on top.
 */
#include "support/state.h"

#include "platform/headless/headless.h"
#include "shell/shell.h"

namespace support {

void FreshState() {
  headless::Reset();
  ResetProgram();
}

}  // namespace support

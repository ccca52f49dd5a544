// A fresh process for a test: the headless platform and every subsystem back
// to their start values, the program wired.
#pragma once

namespace support {

void FreshState();

}  // namespace support

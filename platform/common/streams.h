// Shared by the platform's own files: stream table control for a backend
// that starts the program over, and the opening of scratch files.
#pragma once
#include <string>

// Everything still open is flushed and closed (the headless Reset).
void CloseAllStreams();

// A scratch file of the program's own opened for writing, created or
// truncated, never through a symbolic link: a link in its place is removed
// first. A descriptor, or -1 with errno set.
int OpenScratchFd(const std::string& path);

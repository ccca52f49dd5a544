// Stream table control for a backend that starts the program over (the
// headless Reset): everything still open is flushed and closed.
#pragma once

void CloseAllStreams();

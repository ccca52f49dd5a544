#!/bin/sh
# Runs one test program against its own Xvfb server, with silent audio.
# Usage: xvfb-run.sh program [args...]
set -u
. "$(dirname "$0")/xvfb.sh"
xvfb_start || exit 1
SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER ALSOFT_DRIVERS
"$@"
status=$?
xvfb_stop
exit $status

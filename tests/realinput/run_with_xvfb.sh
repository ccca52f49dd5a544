#!/bin/sh
# Runs one test program against its own Xvfb server, with silent audio.
# Usage: run_with_xvfb.sh program [args...]
set -u
fdfile=$(mktemp)
# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
xpid=$!
n=0
while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do
  sleep 0.1
  n=$((n + 1))
done
display=$(head -n 1 "$fdfile")
rm -f "$fdfile"
if [ -z "$display" ]; then
  echo "Xvfb did not start" >&2
  kill "$xpid" 2>/dev/null
  exit 1
fi
export DISPLAY=":$display"
export SDL_AUDIODRIVER=dummy
export ALSOFT_DRIVERS=null
"$@"
status=$?
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
exit $status

#!/bin/sh
# Runs the sprite benchmark on its own Xvfb server.
# Usage: bench/run.sh [path/to/sprite_bench [N ...]]   (default: build/bench/sprite_bench)
# With counts after the path only our layer is timed, at those counts.
set -u
here=$(cd "$(dirname "$0")" && pwd)
prog=${1:-$here/../build/bench/sprite_bench}
[ $# -gt 0 ] && shift
if [ ! -x "$prog" ]; then
  echo "no benchmark at $prog; build first (cmake --build build)" >&2
  exit 1
fi
fdfile=$(mktemp)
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
DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$prog" "$@"
status=$?
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
exit $status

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
exec sh "$here/../tests/xvfb-run.sh" "$prog" "$@"

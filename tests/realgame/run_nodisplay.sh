#!/bin/bash
# Usage: run_nodisplay.sh <vorrelskorp executable> <Files tree of the build>
# With no display server to reach, the game must say so and end, not run on
# unseen through one of SDL's drivers that show nothing.
# (A TERM would send it to its exit screen, which waits for a key: KILL.)
set -u
. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2"
cp "$1" "$WORK/vorrelskorp"
cp -r "$2" "$WORK/Files"
status=0
(cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout -s KILL 60 ./vorrelskorp) \
  >"$WORK/game.log" 2>&1 || status=$?
[ "$status" = 137 ] && fail "the game ran on for a minute without a display: $(cat "$WORK/game.log")"
[ "$status" = 1 ] || fail "exit status $status: $(cat "$WORK/game.log")"
grep -q 'Cannot start the video system' "$WORK/game.log" || fail "no word of the missing display: $(cat "$WORK/game.log")"
echo "PASS: without a display the game ends with status 1 and says why"

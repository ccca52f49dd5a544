#!/bin/bash
# Usage: run_enginetest_starts.sh <vorrelskorp executable> <Files tree of the build> [starts]
# Starts the real game again and again, each time from a fresh copy on a
# private Xvfb display, and checks that the engine test ran to its last step
# every time: "Main sprites : 8000", no slow-machine fallback in Debug.txt and
# no "ESS" line in the Setup.ini written on the way out.
# Exits 77 (skipped) when the machine's one-minute load is above its core
# count: a starved host can stretch any frame and end the test early.
set -u
. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool
exe="$1"
files="$2"
starts="${3:-10}"

cores=$(nproc)
too_busy() {
  awk -v c="$cores" '{ exit !($1 > c) }' /proc/loadavg
}
if too_busy; then
  echo "SKIP: one-minute load $(cut -d' ' -f1 /proc/loadavg) is above the $cores cores; the engine test's frame times mean nothing on a starved host"
  exit 77
fi

xvfb_start || fail "Xvfb did not start"
for run in $(seq 1 "$starts"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  rm -rf "$WORK/run"
  mkdir -p "$WORK/run"
  game_start "$exe" "$files" "$WORK/run" || fail "start $run: the game opened no window: $(cat "$WORK/run/game.log")"
  log="$WORK/run/Files/Debug.txt"
  # The engine test ends with "Test Complete"; the display set-up logs its
  # closing separator once the game's assets are loaded after it.
  done_test=0
  for _ in $(seq 1 600); do
    if [ -f "$log" ] && grep -q 'Test Complete' "$log" &&
      [ "$(grep -c -- '^-=-=-=-=-=-=-=-=-=-=-=-=-=-' "$log")" -ge 2 ]; then
      done_test=1
      break
    fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "start $run: the game ended during loading: $(cat "$WORK/run/game.log")"
    sleep 0.1
  done
  [ "$done_test" = 1 ] || fail "start $run: the engine test did not finish within a minute"
  # A close request takes the game through its exit screen, which saves the settings.
  kill -TERM "$GAME_PID"
  saved=0
  for _ in $(seq 1 300); do
    grep -q 'Play again, soon!!' "$log" && saved=1 && break
    sleep 0.1
  done
  [ "$saved" = 1 ] || fail "start $run: no way out logged within 30 s of the close request"
  game_stop
  sprites=$(grep -a 'Main sprites : ' "$log" | tr -d '\r' | sed 's/.*Main sprites : //')
  steps_note="load $load at the start"
  [ "$sprites" = 8000 ] || fail "start $run ($steps_note): Main sprites : $sprites, not 8000"
  grep -q 'Settings Overwritten' "$log" && fail "start $run ($steps_note): the slow-machine fallback was taken"
  [ -f "$WORK/run/Files/Setup.ini" ] || fail "start $run: no Setup.ini written on the way out"
  grep -q '^ESS' "$WORK/run/Files/Setup.ini" && fail "start $run ($steps_note): Setup.ini asks for frame skip"
  echo "start $run: Main sprites : $sprites ($steps_note)"
done
echo "PASS: $starts starts, each with the engine test run to its last step"

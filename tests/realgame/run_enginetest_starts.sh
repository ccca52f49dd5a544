#!/bin/bash
# Usage: run_enginetest_starts.sh <vorrelskorp executable> <Files tree of the build> [starts]
# Starts the real game again and again, each time from a fresh copy on a
# private Xvfb display, and checks that the engine test ran to its last step
# every time: "Main sprites : 8000", no slow-machine fallback in Debug.txt and
# no "ESS" line in the Setup.ini written on the way out. Every start is run
# and printed with the one-minute load before and after it and the share of
# CPU time the host took meanwhile (steal, from /proc/stat); a start that
# ends early fails the script at the end.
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

# "steal total" of all CPUs, in ticks.
cpu_ticks() {
  awk '/^cpu / { t = 0; for (i = 2; i <= NF; ++i) t += $i; print $9, t; exit }' /proc/stat
}
steal_share() {
  echo "$1 $2" | awk '{ d = $4 - $2; printf "%.1f %%", (d > 0 ? 100 * ($3 - $1) / d : 0) }'
}

xvfb_start || fail "Xvfb did not start"
bad=0
for run in $(seq 1 "$starts"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  ticks=$(cpu_ticks)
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
  note="load $load before, $(cut -d' ' -f1 /proc/loadavg) after, steal $(steal_share "$ticks" "$(cpu_ticks)")"
  [ -f "$WORK/run/Files/Setup.ini" ] || fail "start $run: no Setup.ini written on the way out"
  sprites=$(grep -a 'Main sprites : ' "$log" | tr -d '\r' | sed 's/.*Main sprites : //')
  result="Main sprites : $sprites"
  grep -q 'Settings Overwritten' "$log" && result="$result, slow-machine fallback"
  grep -q '^ESS' "$WORK/run/Files/Setup.ini" && result="$result, ESS in Setup.ini"
  if [ "$result" = "Main sprites : 8000" ]; then
    echo "start $run: $result ($note)"
  else
    echo "start $run: EARLY END: $result ($note)"
    bad=$((bad + 1))
  fi
done
[ "$bad" = 0 ] || fail "$bad of $starts starts ended the engine test early"
echo "PASS: $starts starts, each with the engine test run to its last step"

#!/bin/bash
# Usage: run_playerfiles.sh <vorrelskorp executable> <Files tree of the build> <case>
# The real game on its own Xvfb with the player's files in a state that once
# lost them; afterwards the files are checked byte for byte.
#   unreadable  "Setup.ini" and "scores.dat" of mode 000, the game run by a
#               non-root user: both stay exactly as they were
#   readonly    both of mode 0444: both stay exactly as they were, a game
#               played to its end included
#   links       both symbolic links into another folder: the links stay, the
#               targets get this run's settings and record
#   foreignlinks  "Setup.ini", "scores.dat", "Debug.txt" and "crash.dat" links
#               to unrelated files of the player's: those files stay exactly as
#               they were, the two player's files keep their links
#   overcap     "Setup.ini" past its cap of 1 MiB, "scores.dat" past its cap
#               of 256 MiB: both stay exactly as they were, each named once
#               on standard error with its cap
#   twocopies   two copies of the game on one game folder each play a game:
#               both games reach "scores.dat", the old records stay
#   xdestroy    another program destroys the game window: the game saves
#               through its exit screen instead of dying
set -u
exe="$1"
files="$2"
case_="$3"

work=""
fail() {
  echo "FAIL ($case_): $*" >&2
  tail -n 40 "$work"/game-*.log >&2 2>/dev/null
  exit 1
}
[ -x "$exe" ] || fail "no executable $exe"
[ -d "$files" ] || fail "no Files tree $files"
for tool in Xvfb xdotool xwininfo import convert identify; do
  command -v "$tool" >/dev/null || fail "$tool not installed"
done

. "$(dirname "$0")/../xvfb.sh"
work=$(mktemp -d /tmp/playerfiles.XXXXXX)
serial=$(basename "$(find "$files" -mindepth 1 -maxdepth 1 -type d -name '[0-9][0-9][0-9]' | head -n 1)")
[ -n "$serial" ] || fail "no game folder in $files"
game="$work/Files/$serial"
pids=()
servers=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for s in "${servers[@]}"; do kill "$s" 2>/dev/null; done
  wait 2>/dev/null
  if [ "${KEEP_REALGAME:-0}" = 1 ]; then echo "kept $work"; else chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"; fi
}
trap cleanup EXIT

cp "$exe" "$work/vorrelskorp"
cp -r "$files" "$work/Files"
rm -f "$work/Files/Setup.ini" "$work/Files/Debug.txt" "$game/scores.dat" "$game/crash.dat" "$work"/Files/*.png

# Old settings and twenty old records, as the game writes them.
printf '[Graphics]\r\nFullscreen = False\r\nGFX Engine = OpenGL\r\nWidth=1024\r\nHeight=768\r\n\r\n[Audio]\r\nMaster = 77\r\nSound = 50\r\nMusic = 50\r\n' >"$work/setup.old"
zeros=0
for _ in $(seq 2 30); do zeros="$zeros|0"; done
: >"$work/scores.old"
for i in $(seq 20 -1 1); do
  printf '%d|Ann %d|0|%d|0|1|0|0\r\n%s\r\n' $((i * 100)) "$i" $((1000000 + i)) "$zeros" >>"$work/scores.old"
done
# The name of the newest record is the name of the next game's record.
record_re="^[0-9]+\|Ann 20\|[0-9]+\|[0-9]+\|0\|1\|0\|1"$'\r'"\$"
best_re="^$zeros"$'\r'"\$"

# start_copy NAME [prefix...]: starts a copy of the game on a fresh Xvfb and
# waits for its window; sets WIN_<NAME>, PID_<NAME>, DISP_<NAME>.
start_copy() {
  local name="$1"
  shift
  xvfb_start || fail "Xvfb did not start"
  servers+=("$XVFB_PID")
  XVFB_PID=""
  (cd "$work" && exec "$@" ./vorrelskorp) >"$work/game-$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  if ! game_window_wait "$pid" "$work/game-$name.log"; then
    kill -0 "$pid" 2>/dev/null && fail "copy $name opened no window"
    fail "copy $name ended at once: $(cat "$work/game-$name.log")"
  fi
  eval "WIN_$name=$GAME_WINDOW PID_$name=$pid DISP_$name=$DISPLAY"
}

use() {  # use NAME: later xdotool calls talk to that copy
  eval "DISPLAY=\$DISP_$1 WIN=\$WIN_$1 PID=\$PID_$1"
  export DISPLAY
}

probe="$work/probe.png"
# The title's pink start prompt at the centre (red holes can lie there too).
on_title() {
  ! in_game "$WIN" "$probe" && ! in_entry "$WIN" "$probe" &&
    above "$(share_of "$WIN" "$probe" 30 10 15 25 'rgb(255,150,150)')" 0.002
}
title_or_ended() { gone "$PID" || on_title; }

wait_title() {
  poll 120 title_or_ended || fail "the title screen never showed"
  gone "$PID" && fail "the game ended before the title screen: $(cat "$work"/game-*.log)"
  return 0
}

# One game from the title: the prompt starts it, Esc pauses it, "Quit" ends
# it (a game ended so is recorded); the name entry takes the name as it stands.
play_and_quit() {
  xdotool windowfocus "$WIN" 2>/dev/null
  grab_window "$WIN" "$probe"
  start_click "$WIN" "$probe" || fail "the game did not start"
  pause_quit "$WIN" "$probe" || fail "no pause menu with \"Quit\" chosen"
  # the game-over banner, then the name entry
  poll 60 in_entry "$WIN" "$probe" || fail "no name entry after quitting the game"
  xdotool key --delay 120 Return
  poll 60 on_title || fail "no title screen after quitting the game"
  sleep 2  # the title may flush keys as it starts
  on_title || fail "the title screen went after quitting the game"
}

# Esc on the title, a key on the 640 x 480 exit screen, exit status 0.
quit_copy() {
  xdotool windowfocus "$WIN" 2>/dev/null
  title_escape "$WIN" "$PID" 20
  finish_exit_screen
}
# exit_window SECONDS: sets EXITWIN to the 640 x 480 exit screen once it shows.
exit_window() {
  exit_screen_wait "$PID" "$1" && return 0
  kill -0 "$PID" 2>/dev/null || fail "the game ended without its exit screen: $(cat "$work"/game-*.log)"
  return 1
}
finish_exit_screen() {
  exit_window 60 || fail "no exit screen"
  sleep 0.5
  xdotool mousemove --window "$EXITWIN" 100 100
  xdotool windowfocus "$EXITWIN" 2>/dev/null
  xdotool key --delay 120 space
  exit_wait "$PID"
}

# One copy: a start, a game, a Tab to open and one to close the options
# overlay (each saves the settings too), the way out.
game_tabs_and_out() {
  start_copy A
  use A
  wait_title
  play_and_quit
  xdotool key Tab
  sleep 1
  xdotool key Tab
  sleep 1
  quit_copy
}

same() { cmp -s "$1" "$2" || fail "$3 changed: $(od -c "$1" | head -n 5)"; }

# new_records FILE N: the first 2N lines are N new game records (pause-menu
# quits under the newest old name) and the rest is the old file, byte for byte.
new_records() {
  local f="$1" n="$2"
  local k
  for k in $(seq 1 "$n"); do
    sed -n "$((2 * k - 1))p" "$f" | grep -Eq "$record_re" || fail "line $((2 * k - 1)) is no new record: $(sed -n "$((2 * k - 1))p" "$f")"
    sed -n "$((2 * k))p" "$f" | grep -Eq "$best_re" || fail "line $((2 * k)) is no best line"
  done
  tail -n +$((2 * n + 1)) "$f" | cmp -s - "$work/scores.old" || fail "the old records did not survive byte for byte"
}

case "$case_" in
  unreadable)
    cp "$work/setup.old" "$work/Files/Setup.ini"
    cp "$work/scores.old" "$game/scores.dat"
    chmod -R a+rwX "$work"
    chmod 000 "$work/Files/Setup.ini" "$game/scores.dat"
    runas=()
    if [ "$(id -u)" = 0 ]; then
      command -v setpriv >/dev/null || fail "setpriv not installed"
      runas=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    start_copy A "${runas[@]}"
    use A
    wait_title
    quit_copy
    chmod 600 "$work/Files/Setup.ini" "$game/scores.dat"
    same "$work/Files/Setup.ini" "$work/setup.old" "Setup.ini"
    same "$game/scores.dat" "$work/scores.old" "scores.dat"
    grep -q "Setup.ini: could not be read" "$work/game-A.log" || fail "nothing on standard error about Setup.ini"
    grep -q "scores.dat: could not be read" "$work/game-A.log" || fail "nothing on standard error about scores.dat"
    ;;
  readonly)
    cp "$work/setup.old" "$work/Files/Setup.ini"
    cp "$work/scores.old" "$game/scores.dat"
    chmod 444 "$work/Files/Setup.ini" "$game/scores.dat"
    game_tabs_and_out
    same "$work/Files/Setup.ini" "$work/setup.old" "Setup.ini"
    same "$game/scores.dat" "$work/scores.old" "scores.dat"
    [ "$(stat -c %a "$work/Files/Setup.ini") $(stat -c %a "$game/scores.dat")" = "444 444" ] || fail "modes changed"
    grep -q "read-only, left as it is" "$work/game-A.log" || fail "nothing on standard error about the read-only files"
    ;;
  links)
    mkdir -p "$work/keep"
    cp "$work/setup.old" "$work/keep/Setup.ini"
    cp "$work/scores.old" "$work/keep/scores.dat"
    ln -s ../keep/Setup.ini "$work/Files/Setup.ini"
    ln -s ../../keep/scores.dat "$game/scores.dat"
    start_copy A
    use A
    wait_title
    play_and_quit
    quit_copy
    [ -L "$work/Files/Setup.ini" ] && [ -L "$game/scores.dat" ] || fail "a link was replaced by a plain file"
    new_records "$work/keep/scores.dat" 1
    for line in 'Width=1024' 'Height=768' 'Master = 77'; do
      grep -q "^$line"$'\r'"\$" "$work/keep/Setup.ini" || fail "the settings target lacks $line"
    done
    head -c 12 "$work/keep/Setup.ini" | cmp -s - <(printf '[Graphics]\r\n') || fail "the settings target is not a settings file"
    [ -z "$(ls "$work/keep" "$work/Files" "$game" | grep '\.tmp$')" ] || fail "a temporary file was left behind"
    ;;
  foreignlinks)
    mkdir -p "$work/keep"
    printf 'export PATH=/usr/bin\n# mine | yours\n' >"$work/keep/profile"
    printf 'Width=640\nnotes of the player\n' >"$work/keep/notes.txt"
    printf 'name | phone\nAnn | 555 0199\n' >"$work/keep/table.txt"
    printf 'a letter\r\n' >"$work/keep/letter.txt"
    cp -a "$work/keep" "$work/keep.old"
    ln -s ../keep/notes.txt "$work/Files/Setup.ini"
    ln -s ../../keep/table.txt "$game/scores.dat"
    ln -s ../keep/profile "$work/Files/Debug.txt"
    ln -s ../../keep/letter.txt "$game/crash.dat"
    start_copy A
    use A
    wait_title
    play_and_quit
    quit_copy
    diff -r "$work/keep" "$work/keep.old" >/dev/null || fail "a file a link led to changed: $(diff -r "$work/keep" "$work/keep.old" | head -n 5)"
    [ -L "$work/Files/Setup.ini" ] && [ -L "$game/scores.dat" ] || fail "a link of the player's files was replaced"
    [ -f "$work/Files/Debug.txt" ] && [ ! -L "$work/Files/Debug.txt" ] || fail "Debug.txt is no file of its own"
    [ ! -L "$game/crash.dat" ] || fail "crash.dat is still a link"
    for f in Setup.ini scores.dat; do
      [ "$(grep -c "$f: a link to a file that is no" "$work/game-A.log")" = 1 ] || fail "standard error does not name the $f link once"
    done
    ;;
  overcap)
    { cat "$work/setup.old"; yes '; a comment line of the player'"'"'s, kept with the file' | head -c $((1 << 20)); } >"$work/Files/Setup.ini"
    { cat "$work/scores.old"; yes "7|Pad|0|5|0|0|0|0"$'\r' | head -c $((256 << 20)); } >"$game/scores.dat"
    cp "$work/Files/Setup.ini" "$work/setup.big"
    cp "$game/scores.dat" "$work/scores.big"
    game_tabs_and_out
    same "$work/Files/Setup.ini" "$work/setup.big" "Setup.ini"
    same "$game/scores.dat" "$work/scores.big" "scores.dat"
    [ "$(grep -c "Setup.ini: larger than its cap of 1 MiB" "$work/game-A.log")" = 1 ] || fail "standard error does not name the settings cap once"
    [ "$(grep -c "scores.dat: larger than its cap of 256 MiB" "$work/game-A.log")" = 1 ] || fail "standard error does not name the score cap once"
    ;;
  twocopies)
    cp "$work/setup.old" "$work/Files/Setup.ini"
    cp "$work/scores.old" "$game/scores.dat"
    start_copy A
    use A
    wait_title
    start_copy B
    use B
    wait_title
    use A
    play_and_quit
    use B
    play_and_quit
    use A
    quit_copy
    use B
    quit_copy
    new_records "$game/scores.dat" 2
    ;;
  xdestroy)
    cp "$work/setup.old" "$work/Files/Setup.ini"
    cp "$work/scores.old" "$game/scores.dat"
    start_copy A
    use A
    wait_title
    play_and_quit
    xdotool windowclose "$WIN"
    finish_exit_screen
    new_records "$game/scores.dat" 1
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "PASS ($case_)"

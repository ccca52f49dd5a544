#!/bin/bash
# Usage: run_realgame.sh <vorrelskorp executable> <Files tree of the build>
# Runs a copy of the game in a temporary folder on a private Xvfb display.
set -u
exe="$1"
files="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$exe" ] || fail "no executable $exe"
[ -d "$files" ] || fail "no Files tree $files"
for tool in Xvfb xdotool import convert identify; do
  command -v "$tool" >/dev/null || fail "$tool not installed"
done

work=$(mktemp -d /tmp/realgame.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ "${KEEP_REALGAME:-0}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Xvfb picks a free display number itself and reports it, so parallel runs
# never share a server.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display.txt" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display.txt" ] && break
  sleep 0.1
done
[ -s "$work/display.txt" ] || fail "Xvfb reported no display: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display.txt" | tr -d '[:space:]')"
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

# A fresh copy, so nothing is written into the build tree.
cp "$exe" "$work/vorrelskorp"
cp -r "$files" "$work/Files"
rm -f "$work/Files/Setup.ini" "$work/Files/Debug.txt" "$work"/Files/*/scores.dat "$work"/Files/*/crash.dat
rm -f "$work"/Files/*.png

export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
(cd "$work" && exec ./vorrelskorp) >"$work/game.log" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --name "Vorrel Skorp" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before opening a window: $(cat "$work/game.log")"
  sleep 0.1
done
[ -n "$window" ] || fail "no game window"
# Keep the pointer off the start prompt, which turns white under it.
xdotool mousemove 0 0

# The title screen is the only screen with the pink start prompt at the centre.
pink_share() {
  import -window "$1" "$work/probe.png" 2>/dev/null || { echo 0; return; }
  local w h
  read -r w h < <(identify -format '%w %h' "$work/probe.png")
  convert "$work/probe.png" -crop "$((w / 2))x$((h / 6))+$((w / 4))+$((h * 5 / 12))" +repage \
    -fuzz 12% -fill white -opaque 'rgb(255,150,150)' -fill black +opaque white \
    -format '%[fx:mean]' info: 2>/dev/null || echo 0
}
title=0
for _ in $(seq 1 180); do
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the title screen: $(cat "$work/game.log")"
  share=$(pink_share "$window")
  if awk -v s="$share" 'BEGIN { exit !(s > 0.002) }'; then title=1; break; fi
  sleep 0.5
done
[ "$title" = 1 ] || fail "the title screen never showed"
sleep 1  # let the slide-in settle

read -r win_w win_h < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --delay 120 F11
shot=""
for _ in $(seq 1 100); do
  shot=$(ls "$work"/Files/*.png 2>/dev/null | head -n 1)
  [ -n "$shot" ] && break
  sleep 0.1
done
[ -n "$shot" ] || fail "F11 wrote no screenshot in Files/"
sleep 1  # the encoder may still be writing
read -r shot_w shot_h < <(identify -format '%w %h' "$shot")
[ "$shot_w" = "$win_w" ] && [ "$shot_h" = "$win_h" ] ||
  fail "screenshot is ${shot_w}x${shot_h}, window is ${win_w}x${win_h}"
spread=$(convert "$shot" -colorspace gray -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "screenshot is blank (spread $spread)"
case "$(basename "$shot")" in
  "Vorrel Skorp (Screenshot_"*")".png) ;;
  *) fail "unexpected screenshot name $(basename "$shot")" ;;
esac

# Esc quits the title screen; the exit screen opens its own window and waits
# for a new key.
xdotool key --delay 120 Escape
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "the game ended without waiting on the exit screen"
exitwin=""
for _ in $(seq 1 50); do
  for id in $(xdotool search --onlyvisible --name "Vorrel Skorp" 2>/dev/null); do
    geom=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "$geom" = 640x480 ] && exitwin=$id
  done
  [ -n "$exitwin" ] && break
  sleep 0.1
done
[ -n "$exitwin" ] || fail "no 640x480 exit screen window"
xdotool windowfocus --sync "$exitwin" 2>/dev/null || xdotool windowfocus "$exitwin"
xdotool key --delay 120 space

for _ in $(seq 1 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after a key on the exit screen"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" = 0 ] || fail "exit status $status"

[ -f "$work/Files/Setup.ini" ] || fail "no Setup.ini written"
grep -q '^\[Graphics\]' "$work/Files/Setup.ini" || fail "Setup.ini lacks [Graphics]"
grep -q 'Saved Screenshot 1' "$work/Files/Debug.txt" || fail "Debug.txt does not log the saved screenshot"
tail -n 1 "$work/Files/Debug.txt" | grep -q 'Play again, soon!!' || fail "Debug.txt does not end with the exit lines"
echo "PASS: title, ${shot_w}x${shot_h} screenshot, exit screen, Setup.ini"

#!/bin/bash
# Usage: run_realgame.sh <vorrelskorp executable> <Files tree of the build>
# Runs a copy of the game in a temporary folder on a private Xvfb display.
set -u

. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool import convert identify
work=$WORK

realgame_open "$work"
window=$GAME_WINDOW
# Keep the pointer off the start prompt, which turns white under it.
xdotool mousemove 0 0

realgame_title "$work/probe.png"

read -r win_w win_h < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --delay 120 F11
# logged once the file is written
saved() { grep -q 'Saved Screenshot' "$work/Files/Debug.txt" 2>/dev/null; }
poll 60 saved || fail "F11 saved no screenshot"
shot=$(ls "$work"/Files/*.png 2>/dev/null | head -n 1)
[ -n "$shot" ] || fail "F11 wrote no screenshot in Files/"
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
exit_screen_wait "$GAME_PID" 60 || fail "no 640x480 exit screen window"
sleep 2
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended without waiting on the exit screen"
xdotool windowfocus --sync "$EXITWIN" 2>/dev/null || xdotool windowfocus "$EXITWIN"
xdotool key --delay 120 space

exit_wait "$GAME_PID"

[ -f "$work/Files/Setup.ini" ] || fail "no Setup.ini written"
grep -q '^\[Graphics\]' "$work/Files/Setup.ini" || fail "Setup.ini lacks [Graphics]"
grep -q 'Saved Screenshot 1' "$work/Files/Debug.txt" || fail "Debug.txt does not log the saved screenshot"
tail -n 1 "$work/Files/Debug.txt" | grep -q 'Play again, soon!!' || fail "Debug.txt does not end with the exit lines"
echo "PASS: title, ${shot_w}x${shot_h} screenshot, exit screen, Setup.ini"

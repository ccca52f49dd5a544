#!/bin/bash
# Usage: run_overlay.sh <vorrelskorp executable> <Files tree of the build> [shots folder]
# The options overlay and the pause menu in the real game under its own Xvfb:
# Tab drops the panel, a drag sets the master volume, frame skip is switched
# off, "Apply" re-opens the window at the next listed size, and Esc, Down,
# Space quit a game, which leaves a record with the quit flag. With a third
# argument, screenshots of the overlay and the pause menu are kept there.
set -u
shots="${3:-}"

. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool import convert xwininfo
work=$WORK

# the engine test's slow-machine fallback leaves this line
printf '[Graphics]\r\nWidth=800\r\nHeight=600\r\nESS=1 ; This is a slow system\r\n' >"$work/setup.ini"
realgame_open "$work/game" "$work/setup.ini"
ini="$work/game/Files/Setup.ini"
log="$work/game/Files/Debug.txt"
win=$GAME_WINDOW

size() { xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# The window's pixel at a virtual point (1280 x 960 units on a 4:3 window) as "r g b".
pixel() {
  local w h
  read -r w h < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  import -window "$win" "$work/probe.png" 2>/dev/null || { echo "0 0 0"; return; }
  convert "$work/probe.png" -format "%[fx:int(255*p{$(($1 * w / 1280)),$(($2 * h / 960))}.r)] \
%[fx:int(255*p{$(($1 * w / 1280)),$(($2 * h / 960))}.g)] %[fx:int(255*p{$(($1 * w / 1280)),$(($2 * h / 960))}.b)]" info:
}
# Moves the pointer to a virtual point of the window.
point() {
  local w h
  read -r w h < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  xdotool mousemove --window "$win" $(($1 * w / 1280)) $(($2 * h / 960))
}
shot() { [ -n "$shots" ] && import -window "$win" "$shots/$1.png" 2>/dev/null; return 0; }
# A signature of the window's picture in the virtual box X Y W H; it changes
# when the game draws something else there (a hover glow, a new label).
sig() {
  local w h
  read -r w h < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  import -window "$win" "$work/sig.png" 2>/dev/null || { echo none; return; }
  convert "$work/sig.png" -crop "$(($3 * w / 1280))x$(($4 * h / 960))+$(($1 * w / 1280))+$(($2 * h / 960))" +repage \
    -format '%#' info: 2>/dev/null || echo none
}
# changed BEFORE X Y W H: the box no longer shows the signature BEFORE.
changed() {
  local now
  now=$(sig "$2" "$3" "$4" "$5")
  [ "$now" != none ] && [ "$now" != "$1" ]
}
# point_over X Y BOX...: moves the pointer to X Y and waits until the game has
# drawn the box (X Y W H) differently, its hover look. Frames can take longer
# than any fixed pause on a loaded machine, and a click the game reads before
# it has seen the pointer's new place lands where the pointer was.
point_over() {
  local x=$1 y=$2 before
  shift 2
  before=$(sig "$@")
  point "$x" "$y"
  wait_for 30 changed "$before" "$@"
}
# click_until COMMAND...: clicks until the command succeeds, waiting 10 s
# after each of at most 5 clicks. The overlay reads the button early in a
# frame; a press that comes in while the frame is still drawn goes to the
# screen beneath, so on a slow machine a click can miss the panel.
click_until() {
  for _ in 1 2 3 4 5; do
    xdotool click 1
    wait_for 10 "$@" && return 0
  done
  return 1
}
loaded() { [ "$(grep -c 'Finished Loading' "$log" 2>/dev/null)" -ge "$1" ]; }
pale_green_edge_gone() { ! pale_green_edge; }
pale_green_edge() {
  local r g b
  read -r r g b < <(pixel 640 319)
  [ "$r" -ge 160 ] && [ "$r" -le 200 ] && [ "$g" -ge 240 ] && [ "$b" -ge 160 ] && [ "$b" -le 200 ]
}

wait_for 120 loaded 1 || fail "the game never finished loading"
sleep 2
[ "$(size)" = 800x600 ] || fail "window is $(size), not 800x600"
point 640 700
sleep 0.5

# Tab drops the panel; its bottom edge lies at optin + 298 = 318 once open
pale_green_edge && fail "the pale green edge shows before Tab"
xdotool key Tab
wait_for 60 pale_green_edge || fail "no pale green bottom edge at 318 after Tab (pixel $(pixel 640 319))"
shot overlay

# drag the master volume's knob (track from 998 to 1098 at y 90) to 80; each
# step waits for the slider's label to show a new value
label=$(sig 1000 110 240 24)
point 1010 98
xdotool mousedown 1
wait_for 30 changed "$label" 1000 110 240 24 || fail "the master volume's label did not change on the press"
label=$(sig 1000 110 240 24)
point 1078 98
wait_for 30 changed "$label" 1000 110 240 24 || fail "the master volume's label did not follow the drag"
xdotool mouseup 1
sleep 0.2
# frame skip off: its icon at (20, 166), its two-line label beside it
point_over 36 182 20 166 32 32 || fail "the frame skip icon did not light under the pointer"
label=$(sig 60 166 200 40)
click_until changed "$label" 60 166 200 40 || fail "the frame skip label did not change on the click"
xdotool key Tab
wait_for 30 pale_green_edge_gone || fail "the panel did not close on Tab"
master=$(sed -n 's/^Master = \([0-9]*\).*/\1/p' "$ini")
[ -n "$master" ] && [ "$master" -ge 75 ] && [ "$master" -le 85 ] || fail "Setup.ini has Master = '$master', not about 80"
grep -q '^ESS' "$ini" && fail "frame skip still in Setup.ini: $(grep '^ESS' "$ini")"

# the next listed size and "Apply"
xdotool key Tab
wait_for 60 pale_green_edge || fail "the panel did not open again"
point_over 100 106 20 90 32 32 || fail "the resolution icon did not light under the pointer"
label=$(sig 20 128 200 20)
xdotool key Right
wait_for 30 changed "$label" 20 128 200 20 || fail "the size shown did not change on Right"
point_over 40 288 18 278 70 24 || fail "Apply did not light under the pointer"
# Apply logs this in the frame of the click
applying() { [ "$(grep -c 'Applying Graphical Settings' "$log" 2>/dev/null)" -ge 2 ]; }
click_until applying || fail "Apply did not apply the settings on a click"
results() { [ "$(grep -c 'Engine Test Results' "$log" 2>/dev/null)" -ge 2 ]; }
wait_for 180 results || fail "Apply ran no second engine test"
chosen="$(sed -n 's/^Width=\([0-9]*\).*/\1/p' "$ini")x$(sed -n 's/^Height=\([0-9]*\).*/\1/p' "$ini")"
[ "$chosen" != 800x600 ] || fail "Setup.ini still holds 800x600 after Right and Apply"
[ "$(tr -d '\r' <"$log" | grep -c $'^\tResolution : '"$chosen"',0$')" = 1 ] ||
  fail "no display block for $chosen in Debug.txt: $(grep Resolution "$log")"
resized() {
  win=$(xdotool search --name "Vorrel Skorp" 2>/dev/null | head -n 1)
  [ -n "$win" ] && [ "$(size)" = "$chosen" ]
}
poll 60 resized || fail "window is $(size) after Apply, not $chosen"

# a game, Esc, Down, Space: quit; the name entry takes Enter
title_wait "$win" "$work/probe.png" || fail "no title screen after Apply"
start_click "$win" "$work/probe.png" || fail "no game started from the title after Apply"
pause_quit "$win" "$work/probe.png" || fail "no pause menu with \"Quit\" chosen: $(cat "$work/game/game.log")"
shot pause-quit
# the game-over banner, then the name entry
wait_for 60 in_entry "$win" "$work/probe.png" || fail "no name entry after quitting the game"
shot naming
xdotool key Return
title_wait "$win" "$work/probe.png" || fail "no title screen after the name entry"
title_escape "$win" "$GAME_PID" 20 || fail "no exit screen after Esc on the title"
xdotool mousemove --window "$EXITWIN" 100 100
sleep 0.3
xdotool key space
exit_wait "$GAME_PID"
scores="$work/game/Files/217/scores.dat"
[ -f "$scores" ] || fail "no scores.dat written"
head -n 1 "$scores" | tr -d '\r' | awk -F'|' '{ exit !($8 == 1) }' || fail "the record lacks the quit flag: $(head -n 1 "$scores")"
echo "PASS: panel edge, Master = $master, no ESS, Apply to $chosen, quit from the pause menu recorded"

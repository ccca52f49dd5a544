#!/bin/bash
# Usage: run_realrecords.sh <vorrelskorp executable> <Files tree of the build> [folder for pictures]
# Plays the real game on a private Xvfb display: start, give the game up with
# R held, type a name on the entry screen, look at the score panel, kill the
# game on the title screen and start it again.
set -u
keep="${3:-}"

. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool import convert identify
work=$WORK
keep_pictures() { [ -n "$keep" ] && cp "$work"/*.png "$keep"/ 2>/dev/null; }
trap 'keep_pictures; realgame_end' EXIT

grab() { import -window "$window" "$1" 2>/dev/null; }
# virtual 1280 x 960 (4:3) onto the window
vx() { echo $(( $1 * WIN_W / 1280 )); }
vy() { echo $(( $1 * WIN_H / 960 )); }
# a crop of virtual w x h at virtual x, y
vcrop() { echo "$(vx "$3")x$(vy "$4")+$(vx "$1")+$(vy "$2")"; }

realgame_open "$work"
window=$GAME_WINDOW
xdotool mousemove 0 0
realgame_title "$work/probe.png"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
start_click "$window" "$work/field.png" || fail "still on the title screen after clicking its prompt"

# R held gives each round up: three restarts, then the game is over. The
# entry screen is all purple to blue stripes with the green heading.
entry_shown() {
  grab "$work/entry.png" || return 1
  local g
  g=$(colour_share "$work/entry.png" "$(vcrop 340 300 600 120)" 'rgb(0,255,0)' 20%)
  above "$g" 0.03
}
# A round's restart waits for the balls in flight, so each R gets a few
# seconds to end the round before the next.
entry=0
for _ in $(seq 1 12); do
  xdotool keydown r
  sleep 0.6
  xdotool keyup r
  if poll 4 entry_shown; then entry=1; break; fi
done
[ "$entry" = 1 ] || poll 60 entry_shown || fail "no name entry after giving the game up"
# stripes: dark purple at the top left, blue towards the bottom right
tl=$(colour_share "$work/entry.png" "$(vcrop 0 0 60 60)" 'rgb(49,0,50)' 10%)
br=$(colour_share "$work/entry.png" "$(vcrop 1180 860 100 100)" 'rgb(20,0,80)' 15%)
above "$tl" 0.5 || fail "the entry screen's top left is not dark purple ($tl)"
above "$br" 0.5 || fail "the entry screen's bottom right is not blue ($br)"

# "Player" erased, a name typed, Return. The entry takes one Backspace a
# frame, and an R may have reached it: on a busy host letters of "Player" can
# stay, so the record's name is looked for as ending in the one typed.
xdotool key --delay 120 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 150 'Rita'
sleep 0.5
grab "$work/typed.png"
xdotool key --delay 120 Return
xdotool mousemove 0 0
title_wait "$window" "$work/probe.png" || fail "no title screen after the name entry"

# The panel: the one game's point on the base line at the right (a score of
# 0 is yellow there), the top table's first row in white.
panel_ok() {
  grab "$1" || return 1
  local p r
  p=$(colour_share "$1" "$(vcrop 1258 942 16 16)" 'rgb(255,255,80)' 25%)
  r=$(colour_share "$1" "$(vcrop 954 524 320 16)" 'rgb(255,255,255)' 20%)
  above "$p" 0.04 && above "$r" 0.05 || { echo "point $p row $r" >&2; return 1; }
}
# the panel slides in
poll 60 panel_ok "$work/panel.png" || fail "the panel does not show the new game"
grep -a -q -E '^[0-9]+\|[^|]*Rita\|' "$work/Files/217/scores.dat" 2>/dev/null || fail "scores.dat lacks the game before the exit screen"

# killed on the title screen: no exit screen runs
game_stop
grep -a -q -E '^[0-9]+\|[^|]*Rita\|' "$work/Files/217/scores.dat" || fail "scores.dat lost the game when the program was killed"

(cd "$work" && exec ./vorrelskorp) >"$work/game2.log" 2>&1 &
GAME_PID=$!
if ! game_window_wait "$GAME_PID" "$work/game2.log"; then
  kill -0 "$GAME_PID" 2>/dev/null && fail "the second start opened no window"
  fail "the second start ended: $(cat "$work/game2.log")"
fi
window=$GAME_WINDOW
xdotool mousemove 0 0
title_wait "$window" "$work/probe.png" || fail "the title screen never showed on the second start"
poll 60 panel_ok "$work/again.png" || fail "the panel lost the game after the restart"
game_stop
lines=$(grep -a -c -E '^[0-9]+\|[^|]*Rita\|0\|' "$work/Files/217/scores.dat")
[ "$lines" = 1 ] || fail "scores.dat holds the game $lines times"
echo "PASS: game given up, name typed, panel drawn, record kept through a kill"

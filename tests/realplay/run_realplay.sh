#!/bin/bash
# Usage: run_realplay.sh <vorrelskorp executable> <Files tree of the build> [screenshot to keep]
# Plays the real game in a real window on a private Xvfb display: a click on
# "Click Here to Start", shots dragged from the corner shooters, then a
# screenshot that must show holes, balls with their trails and the heads-up line.
set -u
keep="${3:-}"

. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool xwininfo import convert identify compare
work=$WORK

realgame_open "$work"
window=$GAME_WINDOW

grab() { import -window "$window" "$1" 2>/dev/null; }

realgame_title "$work/probe.png"
ww=$WIN_W wh=$WIN_H
# virtual 1280 x 960 (4:3) onto the window
vx() { echo $(( $1 * ww / 1280 )); }
vy() { echo $(( $1 * wh / 960 )); }

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
start_click "$window" "$work/field.png" ||
  { [ -n "$keep" ] && cp "$work/field.png" "$keep"; fail "still on the title screen after clicking its prompt"; }
sleep 4  # every hole has appeared
grab "$work/field.png" || fail "no picture of the field"
[ -n "$keep" ] && cp "$work/field.png" "${keep%.png}-field.png"

# drag from a shooter (virtual corner) towards a point, release
shoot() {
  xdotool mousemove --window "$window" "$(vx "$1")" "$(vy "$2")"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.15
  xdotool mousemove --window "$window" "$(vx "$3")" "$(vy "$4")"
  sleep 0.25
  xdotool mouseup 1
  sleep 0.1
}
# one shot per shooter: colour, then the drag (virtual units)
shots=(
  'rgb(255,80,80)    40   40 700 560'
  'rgb(80,255,80)  1240   40 560 600'
  'rgb(80,180,255)   40  920 760 300'
  'rgb(180,80,255) 1240  920 500 380'
)
# the four shooter colours away from the corners: each shot's ball and trail,
# seen after the shot, before the ball can burst the last hole of its colour
# or leave; a busy host draws it late, and slowly. On a loaded machine a drag
# can fall between two frames and fire nothing, so a colour that is missing
# gets its shot again, a few times.
field="$((ww * 8 / 10))x$((wh * 8 / 10))+$((ww / 10))+$((wh / 10))"
on_field() {
  grab "$work/play.png" || fail "no picture of the game"
  v=$(colour_share "$work/play.png" "$field" "$1")
  above "$v" 0.0005
}
for s in "${shots[@]}"; do
  read -r c x1 y1 x2 y2 <<<"$s"
  seen=0
  for _ in 1 2 3 4; do
    shoot "$x1" "$y1" "$x2" "$y2"
    if poll 3 on_field "$c"; then seen=1; break; fi
  done
  [ "$seen" = 1 ] || { [ -n "$keep" ] && cp "$work/play.png" "$keep"; fail "colour $c hardly on the field (share $v)"; }
done
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during play: $(cat "$work/game.log")"

# heads-up line: white text at the top centre
hud=$(colour_share "$work/play.png" "$((ww / 3))x$((wh / 30))+$((ww / 3))+0" 'rgb(255,255,255)')
above "$hud" 0.01 || fail "no heads-up line (white share $hud)"
[ -n "$keep" ] && cp "$work/play.png" "$keep"
# shots were taken: the first two digits of the line are no longer 10; the
# field in flight differs from the still field before the shots
diff=$(compare -metric AE -fuzz 10% "$work/field.png" "$work/play.png" null: 2>&1 | cut -d' ' -f1)
above "$diff" 2000 || fail "the field hardly changed after four shots ($diff pixels)"
echo "PASS: start click, four dragged shots, holes, balls, trails and the heads-up line on screen"

#!/bin/bash
# Usage: run_realrecords.sh <vorrelskorp executable> <Files tree of the build> [folder for pictures]
# Plays the real game on a private Xvfb display: start, give the game up with
# R held, type a name on the entry screen, look at the score panel, kill the
# game on the title screen and start it again.
set -u
exe="$1"
files="$2"
keep="${3:-}"

fail() {
  echo "FAIL: $*" >&2
  [ -n "$keep" ] && cp "$work"/*.png "$keep"/ 2>/dev/null
  exit 1
}
[ -x "$exe" ] || fail "no executable $exe"
[ -d "$files" ] || fail "no Files tree $files"
for tool in Xvfb xdotool xwininfo import convert identify; do
  command -v "$tool" >/dev/null || fail "$tool not installed"
done

. "$(dirname "$0")/../xvfb.sh"
work=$(mktemp -d /tmp/realrecords.XXXXXX)
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
  xvfb_stop
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

grab() { import -window "$window" "$1" 2>/dev/null; }
# share of the pixels of a crop (WxH+X+Y) within a fuzz of a colour
share() {
  convert "$1" -crop "$2" +repage -fuzz "${4:-12%}" -fill white -opaque "$3" -fill black +opaque white \
    -format '%[fx:mean]' info: 2>/dev/null || echo 0
}
above() { awk -v s="$1" -v t="$2" 'BEGIN { exit !(s > t) }'; }
# virtual 1280 x 960 (4:3) onto the window
vx() { echo $(( $1 * ww / 1280 )); }
vy() { echo $(( $1 * wh / 960 )); }
# a crop of virtual w x h at virtual x, y
vcrop() { echo "$(vx "$3")x$(vy "$4")+$(vx "$1")+$(vy "$2")"; }

# The title screen shows the pink start prompt at the centre.
wait_title() {
  for _ in $(seq 1 180); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the title screen: $(cat "$work/game.log")"
    if grab "$work/probe.png"; then
      read -r ww wh < <(identify -format '%w %h' "$work/probe.png")
      s=$(share "$work/probe.png" "$((ww / 2))x$((wh / 6))+$((ww / 4))+$((wh * 5 / 12))" 'rgb(255,150,150)')
      if above "$s" 0.002; then return 0; fi
    fi
    sleep 0.5
  done
  return 1
}

xvfb_start || fail "Xvfb did not start"
game_start "$exe" "$files" "$work" || fail "the game opened no window: $(cat "$work/game.log")"
window=$GAME_WINDOW
xdotool mousemove 0 0
wait_title || fail "the title screen never showed"
sleep 1.5  # the prompt slides in
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# click the prompt until the game has started: its heads-up line at the top
started=0
for _ in $(seq 1 15); do
  xdotool mousemove --window "$window" "$(vx 640)" "$(vy 480)"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  xdotool mousemove --window "$window" "$(vx 640)" "$(vy 200)"
  sleep 1
  grab "$work/field.png" || continue
  s=$(share "$work/field.png" "$((ww / 3))x$((wh / 30))+$((ww / 3))+0" 'rgb(255,255,255)')
  if above "$s" 0.01; then started=1; break; fi
done
[ "$started" = 1 ] || fail "still on the title screen after clicking its prompt"

# R held gives each round up: three restarts, then the game is over. The
# entry screen is all purple to blue stripes with the green heading.
entry_shown() {
  grab "$work/entry.png" || return 1
  local g
  g=$(share "$work/entry.png" "$(vcrop 340 300 600 120)" 'rgb(0,255,0)' 20%)
  above "$g" 0.03
}
entry=0
for _ in $(seq 1 12); do
  xdotool keydown r
  sleep 0.6
  xdotool keyup r
  sleep 0.8
  if entry_shown; then entry=1; break; fi
done
if [ "$entry" = 0 ]; then
  for _ in $(seq 1 20); do
    if entry_shown; then entry=1; break; fi
    sleep 0.5
  done
fi
[ "$entry" = 1 ] || fail "no name entry after giving the game up"
# stripes: dark purple at the top left, blue towards the bottom right
tl=$(share "$work/entry.png" "$(vcrop 0 0 60 60)" 'rgb(49,0,50)' 10%)
br=$(share "$work/entry.png" "$(vcrop 1180 860 100 100)" 'rgb(20,0,80)' 15%)
above "$tl" 0.5 || fail "the entry screen's top left is not dark purple ($tl)"
above "$br" 0.5 || fail "the entry screen's bottom right is not blue ($br)"
[ -n "$keep" ] && cp "$work/entry.png" "$keep/entry.png"

# "Player" erased, a name typed, Return
xdotool key --delay 120 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 150 'Rita'
sleep 0.5
grab "$work/typed.png"
[ -n "$keep" ] && cp "$work/typed.png" "$keep/typed.png"
xdotool key --delay 120 Return
xdotool mousemove 0 0
wait_title || fail "no title screen after the name entry"
sleep 1.5  # the panel slides in

# The panel: the one game's point on the base line at the right (a score of
# 0 is yellow there), the top table's first row in white.
panel_ok() {
  grab "$1" || return 1
  local p r
  p=$(share "$1" "$(vcrop 1258 942 16 16)" 'rgb(255,255,80)' 25%)
  r=$(share "$1" "$(vcrop 954 524 320 16)" 'rgb(255,255,255)' 20%)
  above "$p" 0.04 && above "$r" 0.05 || { echo "point $p row $r" >&2; return 1; }
}
panel_ok "$work/panel.png" || fail "the panel does not show the new game"
[ -n "$keep" ] && cp "$work/panel.png" "$keep/panel.png"
grep -a -q '|Rita|' "$work/Files/217/scores.dat" 2>/dev/null || fail "scores.dat lacks the game before the exit screen"

# killed on the title screen: no exit screen runs
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
grep -a -q '|Rita|' "$work/Files/217/scores.dat" || fail "scores.dat lost the game when the program was killed"

(cd "$work" && exec ./vorrelskorp) >"$work/game2.log" 2>&1 &
GAME_PID=$!
window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --name "Vorrel Skorp" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the second start ended: $(cat "$work/game2.log")"
  sleep 0.1
done
[ -n "$window" ] || fail "the second start opened no window"
xdotool mousemove 0 0
wait_title || fail "the title screen never showed on the second start"
sleep 1.5
panel_ok "$work/again.png" || fail "the panel lost the game after the restart"
[ -n "$keep" ] && cp "$work/again.png" "$keep/again.png"
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
lines=$(grep -a -c '|Rita|0|' "$work/Files/217/scores.dat")
[ "$lines" = 1 ] || fail "scores.dat holds the game $lines times"
echo "PASS: game given up, name typed, panel drawn, record kept through a kill"

#!/bin/bash
# Usage: run_fullscreen.sh <vorrelskorp executable> <Files tree of the build>
# "Fullscreen = True" at several sizes on Xvfb screens of several sizes. A
# size the screen has as a mode opens full screen; any other falls back to a
# window of that size. Either way the picture the X server holds is the whole
# title screen: its stripe background in all four corners of the window, the
# yellow Tab hint at the top left and the white title words near the centre.
set -u
exe="$1"
files="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$exe" ] || fail "no executable $exe"
[ -d "$files" ] || fail "no Files tree $files"
for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || fail "$tool not installed"
done

. "$(dirname "$0")/../xvfb.sh"
work=$(mktemp -d /tmp/fullscreen.XXXXXX)
GAME_PID=""
cleanup() {
  game_stop
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

# mean red, green and blue (0 to 255) of a crop (WxH+X+Y) of an image
rgb_of() {
  convert "$1" -crop "$2" +repage -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]' info:
}
# share of the pixels of a crop within 15% of a colour
share() {
  convert "$1" -crop "$2" +repage -fuzz 15% -fill white -opaque "$3" -fill black +opaque white \
    -format '%[fx:mean]' info: 2>/dev/null || echo 0
}
above() { awk -v s="$1" -v t="$2" 'BEGIN { exit !(s > t) }'; }

# screen size, requested size, depth the resolution line must end with
cases="1280x1024 800x600 0
1280x1024 1280x720 0
1280x960 1280x960 32
1280x720 1280x720 32"

while read -r screen size depth; do
  w=${size%x*}
  h=${size#*x}
  xvfb_start "$screen" || fail "Xvfb did not start"
  printf '[Graphics]\r\nFullscreen = True\r\nWidth=%s\r\nHeight=%s\r\n' "$w" "$h" >"$work/Setup.ini"
  rm -rf "$work/game"
  mkdir -p "$work/game"
  game_start "$exe" "$files" "$work/game" "$work/Setup.ini" ||
    fail "$size on $screen: the game opened no window: $(cat "$work/game/game.log")"
  log="$work/game/Files/Debug.txt"
  # The title screen follows the engine test; its prompt is pink at the centre.
  shown=0
  for _ in $(seq 1 120); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "$size on $screen: the game ended: $(cat "$work/game/game.log")"
    if grep -q 'Test Complete' "$log" 2>/dev/null && import -window root "$work/root.png" 2>/dev/null; then
      read -r wx wy ww wh < <(xwininfo -id "$GAME_WINDOW" |
        awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
      convert "$work/root.png" -crop "${ww}x${wh}+${wx}+${wy}" +repage "$work/window.png"
      s=$(share "$work/window.png" "$((ww / 2))x$((wh / 6))+$((ww / 4))+$((wh * 5 / 12))" 'rgb(255,150,150)')
      if above "$s" 0.002; then shown=1; break; fi
    fi
    sleep 0.5
  done
  [ "$shown" = 1 ] || fail "$size on $screen: the title screen never showed in the window"
  sleep 1.5  # the title slides in
  import -window root "$work/root.png" || fail "$size on $screen: no picture from the X server"
  convert "$work/root.png" -crop "${ww}x${wh}+${wx}+${wy}" +repage "$work/window.png"

  line=$(grep -a $'^\tResolution : ' "$log" | tr -d '\r\t' | head -n 1)
  [ "$line" = "Resolution : ${w}x${h},$depth" ] || fail "$size on $screen: \"$line\", not ${w}x${h},$depth"
  [ "${ww}x${wh}" = "$size" ] || fail "$size on $screen: the window is ${ww}x${wh}"
  if [ "$depth" != 0 ]; then
    [ "$wx,$wy" = "0,0" ] || fail "$size on $screen: full screen window at $wx,$wy"
  fi
  for corner in "+2+2" "+$((ww - 6))+2" "+2+$((wh - 6))" "+$((ww - 6))+$((wh - 6))"; do
    read -r r g b < <(rgb_of "$work/window.png" "4x4$corner")
    [ "$r" -le 12 ] && [ "$g" -le 12 ] && [ "$b" -ge 40 ] && [ "$b" -le 110 ] ||
      fail "$size on $screen: corner $corner is ($r,$g,$b), not the stripe background"
  done
  s=$(share "$work/window.png" "$((ww / 4))x$((wh / 20))+0+0" 'rgb(255,255,0)')
  above "$s" 0.01 || fail "$size on $screen: no Tab hint at the top left (share $s)"
  s=$(share "$work/window.png" "$((ww / 3))x$((wh / 6))+$((ww / 3))+$((wh / 6))" 'rgb(255,255,255)')
  above "$s" 0.05 || fail "$size on $screen: no title words near the centre (share $s)"
  echo "$size on $screen: ${line}, window ${ww}x${wh} at $wx,$wy, whole title screen shown"
  game_stop
  xvfb_stop
done <<<"$cases"
echo "PASS: full screen where the screen has the size, a window where not, the whole picture each time"

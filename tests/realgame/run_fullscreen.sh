#!/bin/bash
# Usage: run_fullscreen.sh <vorrelskorp executable> <Files tree of the build>
# "Fullscreen = True" at several sizes on Xvfb screens of several sizes. A
# size the screen has as a mode opens full screen; any other falls back to a
# window of that size. Either way the picture the X server holds is the whole
# title screen: its stripe background in all four corners of the window, the
# yellow Tab hint at the top left and the white title words near the centre.
set -u
. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool xwininfo import convert identify
exe="$1"
files="$2"

# mean red, green and blue (0 to 255) of a crop (WxH+X+Y) of an image
rgb_of() {
  convert "$1" -crop "$2" +repage -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]' info:
}

# screen size, requested size, depth the resolution line must end with
cases="1280x1024 800x600 0
1280x1024 1280x720 0
1280x960 1280x960 32
1280x720 1280x720 32"

while read -r screen size depth; do
  w=${size%x*}
  h=${size#*x}
  xvfb_start "$screen" || fail "Xvfb did not start"
  printf '[Graphics]\r\nFullscreen = True\r\nWidth=%s\r\nHeight=%s\r\n' "$w" "$h" >"$WORK/Setup.ini"
  rm -rf "$WORK/game"
  mkdir -p "$WORK/game"
  game_start "$exe" "$files" "$WORK/game" "$WORK/Setup.ini" ||
    fail "$size on $screen: the game opened no window: $(cat "$WORK/game/game.log")"
  log="$WORK/game/Files/Debug.txt"
  title_wait "$GAME_WINDOW" "$WORK/window.png" ||
    fail "$size on $screen: the title screen never showed: $(cat "$WORK/game/game.log")"
  sleep 1.5  # the title slides in
  import -window "$GAME_WINDOW" "$WORK/window.png" || fail "$size on $screen: no picture from the X server"
  read -r wx wy ww wh < <(xwininfo -id "$GAME_WINDOW" |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')

  line=$(grep -a $'^\tResolution : ' "$log" | tr -d '\r\t' | head -n 1)
  [ "$line" = "Resolution : ${w}x${h},$depth" ] || fail "$size on $screen: \"$line\", not ${w}x${h},$depth"
  [ "${ww}x${wh}" = "$size" ] || fail "$size on $screen: the window is ${ww}x${wh}"
  if [ "$depth" != 0 ]; then
    [ "$wx,$wy" = "0,0" ] || fail "$size on $screen: full screen window at $wx,$wy"
  fi
  for corner in "+2+2" "+$((ww - 6))+2" "+2+$((wh - 6))" "+$((ww - 6))+$((wh - 6))"; do
    read -r r g b < <(rgb_of "$WORK/window.png" "4x4$corner")
    [ "$r" -le 12 ] && [ "$g" -le 12 ] && [ "$b" -ge 40 ] && [ "$b" -le 110 ] ||
      fail "$size on $screen: corner $corner is ($r,$g,$b), not the stripe background"
  done
  s=$(colour_share "$WORK/window.png" "$((ww / 4))x$((wh / 20))+0+0" 'rgb(255,255,0)' 15%)
  above "$s" 0.01 || fail "$size on $screen: no Tab hint at the top left (share $s)"
  s=$(colour_share "$WORK/window.png" "$((ww / 3))x$((wh / 6))+$((ww / 3))+$((wh / 6))" 'rgb(255,255,255)' 15%)
  above "$s" 0.05 || fail "$size on $screen: no title words near the centre (share $s)"
  echo "$size on $screen: ${line}, window ${ww}x${wh} at $wx,$wy, whole title screen shown"
  game_stop
  xvfb_stop
done <<<"$cases"
echo "PASS: full screen where the screen has the size, a window where not, the whole picture each time"

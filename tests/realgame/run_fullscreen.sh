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

# picture_wrong FILE W H: prints what the picture lacks of the whole title
# screen (and fails), or nothing: the stripe background in the four corners,
# the yellow Tab hint at the top left, the white title words near the centre.
picture_wrong() {
  local w=$2 h=$3 corner r g b s
  for corner in "+2+2" "+$((w - 6))+2" "+2+$((h - 6))" "+$((w - 6))+$((h - 6))"; do
    read -r r g b < <(rgb_of "$1" "4x4$corner")
    if ! { [ "$r" -le 12 ] && [ "$g" -le 12 ] && [ "$b" -ge 40 ] && [ "$b" -le 110 ]; }; then
      echo "corner $corner is ($r,$g,$b), not the stripe background"
      return 0
    fi
  done
  s=$(colour_share "$1" "$((w / 4))x$((h / 20))+0+0" 'rgb(255,255,0)' 15%)
  above "$s" 0.01 || { echo "no Tab hint at the top left (share $s)"; return 0; }
  s=$(colour_share "$1" "$((w / 3))x$((h / 6))+$((w / 3))+$((h / 6))" 'rgb(255,255,255)' 15%)
  above "$s" 0.05 || { echo "no title words near the centre (share $s)"; return 0; }
  return 1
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
  read -r wx wy ww wh < <(xwininfo -id "$GAME_WINDOW" |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  line=$(grep -a $'^\tResolution : ' "$log" | tr -d '\r\t' | head -n 1)
  [ "$line" = "Resolution : ${w}x${h},$depth" ] || fail "$size on $screen: \"$line\", not ${w}x${h},$depth"
  [ "${ww}x${wh}" = "$size" ] || fail "$size on $screen: the window is ${ww}x${wh}"
  if [ "$depth" != 0 ]; then
    [ "$wx,$wy" = "0,0" ] || fail "$size on $screen: full screen window at $wx,$wy"
  fi
  # The title slides in, and the fallback's comment line lies over the lower
  # left corner for its 180 frames, however long a busy host takes for them.
  wrong="no picture from the X server"
  whole() {
    import -window "$GAME_WINDOW" "$WORK/window.png" || return 1
    wrong=$(picture_wrong "$WORK/window.png" "$ww" "$wh") && return 1
    wrong=""
  }
  poll 120 whole || fail "$size on $screen: $wrong"
  echo "$size on $screen: ${line}, window ${ww}x${wh} at $wx,$wy, whole title screen shown"
  game_stop
  xvfb_stop
done <<<"$cases"
echo "PASS: full screen where the screen has the size, a window where not, the whole picture each time"

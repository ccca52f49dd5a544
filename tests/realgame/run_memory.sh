#!/bin/bash
# Usage: run_memory.sh <vorrelskorp executable> <Files tree of the build> <bare_window executable>
# Resident memory of the real game in a 1280 x 960 window on a private Xvfb:
# at the title, after a game, and after each of six "Apply"s of the options
# overlay (the same size again), beside a bare SDL2 + OpenGL window of the
# same size, which is the floor on this GL driver. Prints each figure split
# by kind of mapping (kB) with the load; fails when the five Applies after the
# first add more than 20 MB, or when the title takes more than the floor, the
# game's assets as they lie in memory and 30 MB.
set -u
. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool xwininfo import convert identify
bare=$3
[ -x "$bare" ] || fail "no executable $bare"
# AddressSanitizer's shadow and quarantine swamp what this measures
if ldd "$EXE" 2>/dev/null | grep -q libasan; then
  echo "skipped: the game is built with AddressSanitizer"
  exit 77
fi
work=$WORK
margin_kb=$((20 * 1024))
title_margin_kb=$((30 * 1024))

# The assets in memory (kB): the images as RGBA, the sounds as the 16-bit
# samples of their files, and the glyphs of the fonts the game loads at a
# byte a texel (5.2 MB, rasterised in full; not all of them are ever drawn).
images_kb=$(find "$FILES" -name '*.png' -print0 | xargs -0 -r identify -format '%w %h\n' 2>/dev/null |
  awk '{ s += $1 * $2 * 4 } END { printf "%d", s / 1024 }')
sounds_kb=$(find "$FILES" -name '*.wav' -print0 | xargs -0 -r stat -c %s | awk '{ s += $1 } END { printf "%d", s / 1024 }')
glyphs_kb=$((5200 * 1000 / 1024))
[ "$images_kb" -gt 0 ] && [ "$sounds_kb" -gt 0 ] || fail "no images or sounds found in $FILES"
assets_kb=$((images_kb + sounds_kb + glyphs_kb))

# Rss of /proc/PID/smaps by kind of mapping: the heap, other anonymous memory
# (thread arenas, large blocks, the GL driver's textures), the GL driver's
# files, the other files (libraries), shared memory with the X server.
rss_of() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
      name = $6
      if (name == "[heap]") k = "heap"
      else if (name == "" || name ~ /^\[/) k = "anon"
      else if (name ~ /SYSV|memfd|\/dev\/shm/) k = "shared"
      else if (name ~ /dri|gallium|LLVM|libGL|libglapi/) k = "gl-files"
      else k = "files"
      next
    }
    /^Rss:/ { s[k] += $2; t += $2 }
    END { printf "total %d heap %d anon %d gl-files %d files %d shared %d\n", t, s["heap"], s["anon"], s["gl-files"], s["files"], s["shared"] }
  ' "/proc/$1/smaps"
}
total_of() { echo "${1#total }" | cut -d' ' -f1; }
steal() { awk '/^cpu / { print $9, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat; }
read -r steal0 all0 < <(steal)
echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)"

xvfb_start 1600x1200 || fail "Xvfb did not start"

# the floor
"$bare" 1280 960 >"$work/bare.out" 2>&1 &
bare_pid=$!
for _ in $(seq 1 300); do
  grep -q ready "$work/bare.out" && break
  kill -0 "$bare_pid" 2>/dev/null || fail "the bare window ended: $(cat "$work/bare.out")"
  sleep 0.1
done
grep -q ready "$work/bare.out" || fail "the bare window showed no frames"
sleep 2
floor=$(rss_of "$bare_pid")
kill "$bare_pid"
wait "$bare_pid" 2>/dev/null
echo "floor (bare window): $floor"

printf '[Graphics]\r\nWidth=1280\r\nHeight=960\r\n' >"$work/setup.ini"
mkdir -p "$work/game"
game_start "$EXE" "$FILES" "$work/game" "$work/setup.ini" || fail "the game opened no window: $(cat "$GAME_LOG")"
log="$work/game/Files/Debug.txt"
win=$GAME_WINDOW

count() {
  local c
  c=$(grep -c "$1" "$log" 2>/dev/null)
  echo "${c:-0}"
}
at_least() { [ "$(count "$1")" -ge "$2" ]; }
# the options panel's pale green bottom edge at y 319 (a 1280 x 960 window shows the virtual screen 1:1)
panel_open() {
  import -window "$win" "$work/probe.png" 2>/dev/null || return 1
  local r g b
  read -r r g b < <(convert "$work/probe.png" -format '%[fx:int(255*p{640,319}.r)] %[fx:int(255*p{640,319}.g)] %[fx:int(255*p{640,319}.b)]' info:)
  [ "$r" -ge 160 ] && [ "$r" -le 200 ] && [ "$g" -ge 240 ] && [ "$b" -ge 160 ] && [ "$b" -le 200 ]
}
panel_closed() { ! panel_open; }
focus() {
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win" 2>/dev/null
  return 0
}

wait_for 180 at_least 'Finished Loading' 1 || fail "the game never finished loading"
title_wait "$win" "$work/title.png" || fail "the title screen never showed"
sleep 3
title=$(rss_of "$GAME_PID")
echo "title: $title"

# a game: the start prompt, then Esc, Down, Space quit it; Enter takes the name
focus
xdotool mousemove --window "$win" 640 480
sleep 0.3
start_click "$win" "$work/field.png" || fail "no game started on a click of the prompt"
sleep 2
hold_key Escape
sleep 1.5
hold_key Down
sleep 0.5
hold_key space
sleep 6
xdotool key Return
title_wait "$win" "$work/title.png" || fail "no title after the game"
sleep 3
game=$(rss_of "$GAME_PID")
echo "after a game: $game"

applies=6
declare -a after
for i in $(seq 1 "$applies"); do
  focus
  xdotool mousemove --window "$win" 640 700
  sleep 0.3
  opened=0
  for _ in 1 2 3; do
    xdotool key Tab
    if wait_for 15 panel_open; then opened=1; break; fi
  done
  [ "$opened" = 1 ] || fail "Apply $i: the options panel did not open"
  xdotool mousemove --window "$win" 44 290
  sleep 0.5
  k=$(count 'Applying Graphical Settings')
  applied=0
  for _ in 1 2 3 4 5; do
    xdotool click 1
    if wait_for 10 at_least 'Applying Graphical Settings' $((k + 1)); then applied=1; break; fi
  done
  [ "$applied" = 1 ] || fail "Apply $i: no click reached the Apply button"
  wait_for 180 at_least 'Engine Test Results' $((k + 1)) || fail "Apply $i: no engine test after it"
  new=""
  for _ in $(seq 1 100); do
    new=$(xdotool search --pid "$GAME_PID" --onlyvisible --name "Vorrel Skorp" 2>/dev/null | head -n 1)
    [ -n "$new" ] && break
    sleep 0.1
  done
  [ -n "$new" ] || fail "Apply $i: no window afterwards"
  win=$new
  wait_for 30 panel_closed || fail "Apply $i: the panel did not close"
  sleep 3
  after[$i]=$(rss_of "$GAME_PID")
  echo "after Apply $i: ${after[$i]}"
done

read -r steal1 all1 < <(steal)
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg); host steal $(awk -v a="$((steal1 - steal0))" -v b="$((all1 - all0))" 'BEGIN { printf "%.1f", (b > 0 ? 100 * a / b : 0) }') %"
first=$(total_of "${after[1]}")
last=$(total_of "${after[$applies]}")
added=$((last - first))
echo "title $(($(total_of "$title") / 1024)) MB, after a game $(($(total_of "$game") / 1024)) MB," \
  "after Apply 1 $((first / 1024)) MB, after Apply $applies $((last / 1024)) MB, floor $(($(total_of "$floor") / 1024)) MB"
floor_kb=$(total_of "$floor")
title_kb=$(total_of "$title")
echo "title $(((title_kb - floor_kb) / 1024)) MB above the floor; assets $((assets_kb / 1024)) MB" \
  "(images $images_kb kB, sounds $sounds_kb kB, glyphs $glyphs_kb kB)"
[ "$title_kb" -le $((floor_kb + assets_kb + title_margin_kb)) ] ||
  fail "the title took $(((title_kb - floor_kb - assets_kb) / 1024)) MB beyond the floor and the assets (at most $((title_margin_kb / 1024)))"
[ "$added" -le "$margin_kb" ] || fail "Applies 2 to $applies added $((added / 1024)) MB (at most $((margin_kb / 1024)))"
echo "PASS: Applies 2 to $applies added $((added / 1024)) MB of resident memory (at most $((margin_kb / 1024)));" \
  "the title took $(((title_kb - floor_kb - assets_kb) / 1024)) MB beyond the floor and the assets (at most $((title_margin_kb / 1024)))"

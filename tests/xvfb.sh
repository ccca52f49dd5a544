# Shared by the real-window test scripts (source it from sh or bash).
# xvfb_start [WxH]: starts a private Xvfb (screen 1280x1024 unless given) on a
# display number it picks itself, so parallel runs never share a server; sets
# DISPLAY and XVFB_PID.
# It listens on the abstract socket only. The socket files in /tmp/.X11-unix
# are shared with servers that may not see ours: one started there later
# takes over the file of the same number, and a client that went by the file
# would reach that server instead of this one (a game running on its title
# screen while its display showed no window at all).
# xvfb_stop: ends it.
# Waits here go by what the programs show or write, however slowly a busy host
# runs them; their bounds are seconds of the clock and there for a fault only.
#
# poll SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; 1 when
# SECONDS pass first.
poll() {
  _poll_until=$(($(date +%s) + $1))
  shift
  while :; do
    "$@" && return 0
    [ "$(date +%s)" -lt "$_poll_until" ] || return 1
    sleep 0.2
  done
}

xvfb_start() {
  _xvfb_fd=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -nolisten unix 3>"$_xvfb_fd" >/dev/null 2>&1 &
  XVFB_PID=$!
  poll 60 test -s "$_xvfb_fd"
  _display=$(head -n 1 "$_xvfb_fd" | tr -d '[:space:]')
  rm -f "$_xvfb_fd"
  if [ -z "$_display" ]; then
    echo "Xvfb did not start" >&2
    xvfb_stop
    return 1
  fi
  DISPLAY=":$_display"
  export DISPLAY
  return 0
}

xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  fi
}

# game_start EXE FILES WORK [SETUP]: runs a fresh copy of the game in WORK
# (nothing is written into the build tree), with the file SETUP as its
# "Setup.ini" when given, and waits for its window; sets GAME_PID, GAME_LOG
# (its output) and GAME_WINDOW. Returns 1 when the game ended or opened no window.
# Audio is silent unless the caller chose ALSOFT_DRIVERS, or GAME_AUDIODRIVER
# for SDL (dummy when unset).
game_start() {
  cp "$1" "$3/vorrelskorp"
  cp -r "$2" "$3/Files"
  rm -f "$3/Files/Setup.ini" "$3/Files/Debug.txt" "$3"/Files/*/scores.dat "$3"/Files/*/crash.dat "$3"/Files/*.png
  [ -n "${4:-}" ] && cp "$4" "$3/Files/Setup.ini"
  SDL_AUDIODRIVER=${GAME_AUDIODRIVER:-dummy} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
  export SDL_AUDIODRIVER ALSOFT_DRIVERS
  GAME_LOG="$3/game.log"
  (cd "$3" && exec ./vorrelskorp) >"$GAME_LOG" 2>&1 &
  GAME_PID=$!
  game_window_wait "$GAME_PID" "$3/game.log"
}

# game_window_wait PID LOG: sets GAME_WINDOW to the window of the game PID on
# $DISPLAY. 1 when the game ends first, or shows none within 90 s; in that
# case LOG gets where things stand, for the failure report.
game_window_wait() {
  GAME_WINDOW=""
  # The window normally shows within a second; the bound is in seconds of the
  # clock, however slowly a loaded machine runs the polls.
  _until=$(($(date +%s) + 90))
  while [ "$(date +%s)" -lt "$_until" ]; do
    GAME_WINDOW=$(xdotool search --all --pid "$1" --name "Vorrel Skorp" 2>/dev/null | head -n 1)
    [ -n "$GAME_WINDOW" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  {
    if kill -0 "${XVFB_PID:-0}" 2>/dev/null; then _alive=running; else _alive=gone; fi
    echo "no window after 90 s; Xvfb ${XVFB_PID:-} of $DISPLAY is $_alive; the game's sockets:"
    ss -xp 2>/dev/null | grep "pid=$1," | head -n 5
    echo "the windows of $DISPLAY:"
    xwininfo -root -tree 2>&1 | head -n 20
    if command -v gdb >/dev/null; then
      gdb -p "$1" -batch -ex "thread apply all bt 12" 2>&1 | grep -E '^(Thread|#)'
    fi
  } >>"$2" 2>&1
  return 1
}

# game_stop: ends the game of game_start at once. A TERM would be a close
# request, after which the game waits on its exit screen for a key.
game_stop() {
  if [ -n "${GAME_PID:-}" ]; then
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
  fi
}

# realgame_begin EXE FILES TOOL...: the opening of a real-game script. Defines
# fail, checks the executable, the Files tree and the tools, sets EXE and
# FILES, makes the scratch folder WORK and, on exit, runs realgame_end.
realgame_begin() {
  fail() { echo "FAIL: $*" >&2; exit 1; }
  [ -x "$1" ] || fail "no executable $1"
  [ -d "$2" ] || fail "no Files tree $2"
  EXE=$1
  FILES=$2
  shift 2
  for _tool in "$@"; do
    command -v "$_tool" >/dev/null || fail "$_tool not installed"
  done
  WORK=$(mktemp -d /tmp/realgame.XXXXXX)
  GAME_PID=""
  trap realgame_end EXIT
}

# realgame_end: ends the game and Xvfb and removes WORK (kept, and named,
# when KEEP_REALGAME=1). A script with more to do on exit traps that and
# then calls this.
realgame_end() {
  game_stop
  xvfb_stop
  wait 2>/dev/null
  if [ "${KEEP_REALGAME:-0}" = 1 ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}

# alive: fails the script of realgame_begin when the game of game_start ended.
alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$GAME_LOG")"; }
# wait_for SECONDS COMMAND...: polls until the command succeeds, failing the
# script when the game ends meanwhile; 1 when the time runs out.
wait_for() {
  _n=$(($1 * 10))
  shift
  for _ in $(seq 1 "$_n"); do
    "$@" && return 0
    alive
    sleep 0.1
  done
  return 1
}

# realgame_open DIR [SETUP]: starts Xvfb and game_start's fresh copy of EXE
# and FILES in DIR (made when missing), with SETUP as its "Setup.ini" when
# given. Fails the script when either does not come up.
realgame_open() {
  xvfb_start || fail "Xvfb did not start"
  mkdir -p "$1"
  game_start "$EXE" "$FILES" "$1" "${2:-}" ||
    fail "the game opened no window: $(cat "$1/game.log" 2>/dev/null)"
  _game_dir=$1
}

# realgame_title FILE: title_wait for the game of realgame_open, grabbing
# into FILE; fails the script when the title never shows.
realgame_title() {
  title_wait "$GAME_WINDOW" "$1" || fail "the title screen never showed: $(cat "$_game_dir/game.log")"
}

# exit_wait PID: after the key on the exit screen, waits up to 60 s for the
# game PID to end (GAME_PID is cleared when it is that one). Fails the script
# when the game runs on or ends with a status other than 0.
exit_wait() {
  poll 60 gone "$1" || fail "the game did not end after a key on the exit screen"
  wait "$1"
  _status=$?
  [ "$1" = "${GAME_PID:-}" ] && GAME_PID=""
  [ "$_status" = 0 ] || fail "exit status $_status"
}

# gone PID: the process PID has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }

# exit_screen_wait PID SECONDS: sets EXITWIN to the game's 640 x 480 exit
# screen once it shows; 1 when it does not within SECONDS, or the game ends first.
exit_screen_wait() {
  EXITWIN=""
  _exit_pid=$1
  poll "$2" exit_screen_shown && [ -n "$EXITWIN" ]
}
exit_screen_shown() {
  kill -0 "$_exit_pid" 2>/dev/null || return 0
  for id in $(xdotool search --onlyvisible --name "Vorrel Skorp" 2>/dev/null); do
    [ "$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')" = 640x480 ] &&
      EXITWIN=$id
  done
  [ -n "$EXITWIN" ]
}

# title_escape WINDOW PID SECONDS: Esc on the title screen in WINDOW until the
# exit screen of the game PID shows; sets EXITWIN. The title can drop a key as
# it starts, so Esc goes again after SECONDS, but only while the title's
# window is there: one that reached the exit screen would end the game.
title_escape() {
  for _ in 1 2 3 4 5; do
    xwininfo -id "$1" >/dev/null 2>&1 || break
    xdotool key --delay 120 Escape
    exit_screen_wait "$2" "$3" && return 0
    kill -0 "$2" 2>/dev/null || return 1
  done
  exit_screen_wait "$2" 60
}

# Pictures of the game's window, for the scripts that play it.
# colour_share FILE CROP COLOUR [FUZZ]: the share (0 to 1) of the pixels of
# the crop WxH+X+Y within FUZZ (12% by default) of the colour.
colour_share() {
  convert "$1" -crop "$2" +repage -fuzz "${4:-12%}" -fill white -opaque "$3" -fill black +opaque white \
    -format '%[fx:mean]' info: 2>/dev/null || echo 0
}
above() { awk -v s="$1" -v t="$2" 'BEGIN { exit !(s > t) }'; }

# grab_window WINDOW FILE: a picture of the window into FILE; sets WIN_W and WIN_H.
grab_window() {
  import -window "$1" "$2" 2>/dev/null || return 1
  _size=$(identify -format '%w %h' "$2") || return 1
  WIN_W=${_size% *}
  WIN_H=${_size#* }
}

# title_wait WINDOW FILE: waits up to 120 s for the title screen (the only one
# with the pink start prompt at the centre), grabbing into FILE; sets WIN_W
# and WIN_H. Returns 1 when the game ended or the title never showed.
title_wait() {
  poll 120 title_or_gone "$1" "$2" && kill -0 "$GAME_PID" 2>/dev/null
}
title_or_gone() {
  gone "$GAME_PID" && return 0
  grab_window "$1" "$2" &&
    above "$(colour_share "$2" "$((WIN_W / 2))x$((WIN_H / 6))+$((WIN_W / 4))+$((WIN_H * 5 / 12))" \
      'rgb(255,150,150)')" 0.002
}

# share_of WINDOW FILE W H X Y COLOUR [FUZZ]: grabs the window into FILE and
# gives colour_share of the crop W x H at X, Y, all in 60ths of the window.
share_of() {
  grab_window "$1" "$2" || { echo 0; return; }
  colour_share "$2" "$(($3 * WIN_W / 60))x$(($4 * WIN_H / 60))+$(($5 * WIN_W / 60))+$(($6 * WIN_H / 60))" "$7" "${8:-12%}"
}
# The game's heads-up line: white text at the top centre, never on the title.
in_game() { above "$(share_of "$1" "$2" 20 2 20 0 'rgb(255,255,255)')" 0.01; }
# The name entry: dark purple stripes from the top left corner.
in_entry() { above "$(share_of "$1" "$2" 3 3 0 0 'rgb(49,0,50)' 10%)" 0.5; }

# hold_key KEY: holds KEY a while; menus read keys as held over frames.
hold_key() {
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
}
# pause_item WINDOW FILE N: item N (0 "Continue", 1 "Quit") of the pause menu
# is highlighted: yellow text in its row, at virtual (150, 420 + 58 N) of a
# 4:3 window. White counts as any colour in colour_share, so this reads the
# channels.
pause_item() {
  grab_window "$1" "$2" || return 1
  above "$(convert "$2" -crop "$((150 * WIN_W / 1280))x$((45 * WIN_H / 960))+$((150 * WIN_W / 1280))+$(((420 + 58 * $3) * WIN_H / 960))" \
    +repage -fx '(r>0.8&&g>0.8&&b<0.3)?1:0' -format '%[fx:mean]' info: 2>/dev/null || echo 0)" 0.03
}
# pause_quit WINDOW FILE: Esc pauses the game (again when no menu shows for
# a while), Down goes to "Quit" and Space takes it, each key once the menu
# shows what the one before did. 1 when the menu does not.
pause_quit() {
  for _ in 1 2 3; do
    hold_key Escape
    poll 20 pause_item "$1" "$2" 0 && break
  done
  pause_item "$1" "$2" 0 || return 1
  hold_key Down
  poll 60 pause_item "$1" "$2" 1 || return 1
  hold_key space
}

# start_click WINDOW FILE: clicks the start prompt of a 4:3 title screen of
# WIN_W x WIN_H until the game's heads-up line (white text at the top centre)
# shows in FILE, giving each click 10 s; the pointer is left at virtual
# (900, 700). 1 when it never did.
start_click() {
  for _ in $(seq 1 10); do
    xdotool mousemove --window "$1" $((640 * WIN_W / 1280)) $((480 * WIN_H / 960))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    # off the cancel square while the holes appear
    xdotool mousemove --window "$1" $((900 * WIN_W / 1280)) $((700 * WIN_H / 960))
    # the prompt's colour is no test: red holes can lie where it stood
    poll 10 in_game "$1" "$2" && return 0
  done
  return 1
}

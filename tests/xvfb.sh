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
xvfb_start() {
  _xvfb_fd=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -nolisten unix 3>"$_xvfb_fd" >/dev/null 2>&1 &
  XVFB_PID=$!
  _n=0
  while [ ! -s "$_xvfb_fd" ] && [ $_n -lt 100 ]; do
    sleep 0.1
    _n=$((_n + 1))
  done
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

# exit_wait PID: after the key on the exit screen, waits up to 10 s for the
# game PID to end (GAME_PID is cleared when it is that one). Fails the script
# when the game runs on or ends with a status other than 0.
exit_wait() {
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "the game did not end after a key on the exit screen"
  wait "$1"
  _status=$?
  [ "$1" = "${GAME_PID:-}" ] && GAME_PID=""
  [ "$_status" = 0 ] || fail "exit status $_status"
}

# exit_screen_wait PID TRIES: sets EXITWIN to the game's 640 x 480 exit screen
# once it shows, looking every 0.2 s; 1 when it does not, or the game ends first.
exit_screen_wait() {
  EXITWIN=""
  for _ in $(seq 1 "$2"); do
    kill -0 "$1" 2>/dev/null || return 1
    for id in $(xdotool search --onlyvisible --name "Vorrel Skorp" 2>/dev/null); do
      [ "$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')" = 640x480 ] &&
        EXITWIN=$id
    done
    [ -n "$EXITWIN" ] && return 0
    sleep 0.2
  done
  return 1
}

# Pictures of the game's window, for the scripts that play it.
# colour_share FILE CROP COLOUR [FUZZ]: the share (0 to 1) of the pixels of
# the crop WxH+X+Y within FUZZ (12% by default) of the colour.
colour_share() {
  convert "$1" -crop "$2" +repage -fuzz "${4:-12%}" -fill white -opaque "$3" -fill black +opaque white \
    -format '%[fx:mean]' info: 2>/dev/null || echo 0
}
above() { awk -v s="$1" -v t="$2" 'BEGIN { exit !(s > t) }'; }

# title_wait WINDOW FILE: waits up to 90 s for the title screen (the only one
# with the pink start prompt at the centre), grabbing into FILE; sets WIN_W
# and WIN_H. Returns 1 when the game ended or the title never showed.
title_wait() {
  for _ in $(seq 1 180); do
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    if import -window "$1" "$2" 2>/dev/null; then
      _size=$(identify -format '%w %h' "$2")
      WIN_W=${_size% *}
      WIN_H=${_size#* }
      above "$(colour_share "$2" "$((WIN_W / 2))x$((WIN_H / 6))+$((WIN_W / 4))+$((WIN_H * 5 / 12))" \
        'rgb(255,150,150)')" 0.002 && return 0
    fi
    sleep 0.5
  done
  return 1
}

# start_click WINDOW FILE: clicks the start prompt of a 4:3 title screen of
# WIN_W x WIN_H until the game's heads-up line (white text at the top centre)
# shows in FILE; the pointer is left at virtual (900, 700). 1 when it never did.
start_click() {
  for _ in $(seq 1 15); do
    xdotool mousemove --window "$1" $((640 * WIN_W / 1280)) $((480 * WIN_H / 960))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    # off the cancel square while the holes appear
    xdotool mousemove --window "$1" $((900 * WIN_W / 1280)) $((700 * WIN_H / 960))
    sleep 1
    import -window "$1" "$2" 2>/dev/null || continue
    # the prompt's colour is no test: red holes can lie where it stood
    above "$(colour_share "$2" "$((WIN_W / 3))x$((WIN_H / 30))+$((WIN_W / 3))+0" 'rgb(255,255,255)')" 0.01 &&
      return 0
  done
  return 1
}

#!/bin/bash
# Usage: run_music.sh <vorrelskorp executable> <Files tree of the build> <music_signal>
# The real game on SDL's disk audio driver: M on the title screen starts
# "QelPlat", N then "Dorvo"; music_signal checks what was written.
set -u
signal="$3"

. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool import convert identify
work=$WORK

# The mixer with SDL's shorter buffer, written to a file as it plays.
printf 'AudioDriver = FreeAudio SDL\r\n' >"$work/setup.ini"
export GAME_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
size() { stat -c %s "$work/audio.raw" 2>/dev/null || echo 0; }

realgame_open "$work/game" "$work/setup.ini"
xdotool mousemove 0 0
realgame_title "$work/probe.png"
sleep 2  # past the start-up jingle
xdotool windowfocus --sync "$GAME_WINDOW" 2>/dev/null || xdotool windowfocus "$GAME_WINDOW"

a=$(size)
xdotool key m
sleep 7
b=$(size)
xdotool key n
sleep 7
c=$(size)
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing: $(cat "$work/game/game.log")"
"$signal" "$work/audio.raw" "$a" "$b" "$c" || fail "recorded $a, $b, $c bytes"
echo "PASS: M and N play their songs"

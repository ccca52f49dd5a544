#!/bin/bash
# Usage: run_music.sh <vorrelskorp executable> <Files tree of the build> <music_signal> [rhythm]
# The real game at Master, Sound and Music 100 on SDL's disk audio driver;
# music_signal checks what was written, timed by the driver's own samples.
# By default M on the title screen starts "QelPlat", N then "Dorvo", and a
# click starts a game, whose round begins with a swell from every hole.
# "rhythm": "QelPlat" alone, for its onsets on the row grid; that reads how
# the host kept time, so it skips (77) when the one-minute load is above the
# core count.
set -u
signal="$3"
mode=${4:-check}

. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool import convert identify
work=$WORK
if [ "$mode" = rhythm ]; then
  load=$(cut -d' ' -f1 /proc/loadavg)
  if above "$load" "$(nproc)"; then
    echo "SKIP: one-minute load $load above $(nproc) cores"
    exit 77
  fi
fi

# The mixer with SDL's shorter buffer, written to a file as it plays.
printf 'Master = 100\r\nSound = 100\r\nMusic = 100\r\nAudioDriver = FreeAudio SDL\r\n' >"$work/setup.ini"
export GAME_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
size() { stat -c %s "$work/audio.raw" 2>/dev/null || echo 0; }

realgame_open "$work/game" "$work/setup.ini"
xdotool mousemove 0 0
realgame_title "$work/probe.png"
sleep 2  # past the start-up jingle
xdotool windowfocus --sync "$GAME_WINDOW" 2>/dev/null || xdotool windowfocus "$GAME_WINDOW"

a=$(size)
xdotool key m
if [ "$mode" = rhythm ]; then
  sleep 12
  b=$(size)
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing: $(cat "$work/game/game.log")"
  "$signal" rhythm "$work/audio.raw" "$a" "$b" || fail "recorded $a, $b bytes"
  echo "PASS: the song's onsets keep to its row grid"
  exit 0
fi
sleep 7
b=$(size)
xdotool key n
sleep 7
c=$(size)
start_click "$GAME_WINDOW" "$work/field.png" || fail "still on the title screen after clicking its prompt"
sleep 4  # the holes' swells
d=$(size)
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing: $(cat "$work/game/game.log")"
"$signal" "$work/audio.raw" "$a" "$b" "$c" "$d" || fail "recorded $a, $b, $c, $d bytes"
echo "PASS: M and N play their songs, and with a round's start nothing reaches full scale"

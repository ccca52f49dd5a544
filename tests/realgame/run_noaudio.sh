#!/bin/bash
# Usage: run_noaudio.sh <vorrelskorp executable> <Files tree of the build>
# No sound device opens (SDL and OpenAL Soft go through an ALSA whose
# configuration file is missing, on any machine): the game reaches its title
# screen and standard error holds one line, the game's own.
set -u
. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$1" "$2" Xvfb xdotool import convert identify
work=$WORK

export GAME_AUDIODRIVER=alsa ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH="$work/absent.conf"
realgame_open "$work/game"
realgame_title "$work/probe.png"
sleep 1
log=$(cat "$work/game/game.log")
[ "$log" = "no audio device opened: playing silently" ] ||
  fail "standard error and output held: $log"
echo "PASS: one line of the game's own and silence"

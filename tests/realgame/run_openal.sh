#!/bin/bash
# Usage: run_openal.sh <vorrelskorp executable> <Files tree of the build>
# "AudioDriver = OpenAL Default" in Setup.ini makes the real game play through
# OpenAL Soft: its wave backend records what the device plays into a file,
# and the start-up jingle must show up there.
set -u
exe="$1"
files="$2"

. "$(dirname "$0")/../xvfb.sh"
realgame_begin "$exe" "$files" Xvfb xdotool
work=$WORK

printf 'AudioDriver = OpenAL Default\r\n' >"$work/setup.ini"
printf '[wave]\nfile=%s/out.wav\n' "$work" >"$work/alsoft.conf"
export ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/alsoft.conf"

# The bytes after the float WAV's 68-byte header that are not zero.
sounding() { tail -c +69 "$work/out.wav" 2>/dev/null | tr -d '\000' | wc -c; }

xvfb_start || fail "Xvfb did not start"
mkdir "$work/game"
game_start "$exe" "$files" "$work/game" "$work/setup.ini" ||
  fail "the game opened no window: $(cat "$work/game/game.log" 2>/dev/null)"
heard=0
for _ in $(seq 1 600); do
  [ "$(sounding)" -gt 1000 ] && { heard=1; break; }
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$work/game/game.log")"
  sleep 0.1
done
[ "$heard" = 1 ] || fail "nothing was played through OpenAL (recorded $(sounding) non-zero bytes)"
grep -q '^Set Audio Driver' "$work/game/Files/Debug.txt" || fail "Debug.txt lacks the driver lines"
echo "PASS: the jingle played through OpenAL Soft ($(sounding) non-zero bytes recorded)"

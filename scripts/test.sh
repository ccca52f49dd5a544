#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (real-window tests start
# their own Xvfb): first the build in build/, then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, where any
# report fails the test that made it; then, when clang is there, each fuzz
# target of tests/fuzz/ runs for 30 s, built in build-fuzz/.
#   scripts/test.sh             all three
#   scripts/test.sh --plain     only the build in build/
#   scripts/test.sh --sanitize  only the sanitizer build
#   scripts/test.sh --fuzz      only the fuzz runs
# The plain and sanitizer runs hold on a busy machine. Tests labelled "timing" read wall-clock
# timing (the frame pacing's wake-ups, the engine test at every start) and are
# left out of the plain and sanitizer runs; on a quiet machine, after a build,
#   SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ctest --test-dir build -L timing
# runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-all}"
case "$mode" in
  all | --plain | --sanitize | --fuzz) ;;
  *)
    echo "usage: scripts/test.sh [--plain | --sanitize | --fuzz]" >&2
    exit 2
    ;;
esac
bash scripts/deps.sh
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
if [ "$mode" = all ] || [ "$mode" = --plain ]; then
  bash scripts/build.sh
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 -LE timing
fi
if [ "$mode" = all ] || [ "$mode" = --sanitize ]; then
  # GCC warns of uninitialised std::function members inside <regex> only when
  # instrumenting; the plain build keeps the warning.
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized"
  # The only suppression: a leak inside libdbus at window start-up.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build build-asan -j "$(nproc)"
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900 -LE timing
fi
if [ "$mode" = all ] || [ "$mode" = --fuzz ]; then
  cc=$(command -v clang || true)
  cxx=$(command -v clang++ || true)
  if [ -n "$cc" ] && [ -n "$cxx" ]; then
    CC=$cc CXX=$cxx cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$(nproc)" --target fuzz
    ctest --test-dir build-fuzz --output-on-failure -j 6 -L fuzz
  else
    echo "clang not found: the fuzz runs are left out" >&2
  fi
fi

#!/usr/bin/env bash
# Configures and builds into build/ (the game runs from there: build/vorrelskorp beside build/Files).
#   scripts/build.sh            everything: the game, its files, the tests and the benchmark
#   scripts/build.sh TARGET...  only the targets named and what they need
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$(nproc)" "${targets[@]}"

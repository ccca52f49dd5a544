#!/usr/bin/env bash
# Installs what is missing, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The game and its files only; the test command builds the rest.
bash scripts/build.sh vorrelskorp
exec ./build/vorrelskorp
